#pragma once
// The text field widget: a widget around a UI text node (UICCTextField) that
// a touch attaches to the input method, with a placeholder, a maximum length,
// a password mode and a touch area of its own size when that is enabled.
// The node's input-method events (attached, detached, text inserted,
// character deleted) are reported to the widget's listeners as they happen.
#include <functional>
#include <string>

#include "ui/UICCTextField.h"
#include "ui/UIEventSlot.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

// The older listener form's event values (the engine's own spelling).
enum class TextFiledEventType {
    TEXTFIELD_EVENT_ATTACH_WITH_IME,
    TEXTFIELD_EVENT_DETACH_WITH_IME,
    TEXTFIELD_EVENT_INSERT_TEXT,
    TEXTFIELD_EVENT_DELETE_BACKWARD
};
typedef void (Ref::*SEL_TextFieldEvent)(Ref*, int);

class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    typedef std::function<void(Ref*, EventType)> ccTextFieldCallback;

    TextField();
    ~TextField() override;
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);
    static Ref* createInstance();
    bool init() override;

    void setTouchSize(const Size& size);
    Size getTouchSize() const { return _touchSize; }
    void setTouchAreaEnabled(bool enable);
    bool isTouchAreaEnabled() const { return _useTouchArea; }
    bool hitTest(const Vec2& pt) override;

    void setPlaceHolder(const std::string& value);
    const std::string& getPlaceHolder() const;
    const Color4B& getPlaceHolderColor() const;
    void setPlaceHolderColor(const Color3B& color);
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& textColor);
    const Color4B& getTextColor() const;
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    virtual void didNotSelectSelf();

    void setString(const std::string& text);
    const std::string& getString() const;
    // Characters (not bytes) of the text.
    int getStringLength() const;

    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled() const;
    void setMaxLength(int length);
    int getMaxLength() const;
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const;

    void attachWithIME();
    bool getAttachWithIME() const;
    void setAttachWithIME(bool attach);
    bool getDetachWithIME() const;
    void setDetachWithIME(bool detach);
    bool getInsertText() const;
    void setInsertText(bool insertText);
    bool getDeleteBackward() const;
    void setDeleteBackward(bool deleteBackward);

    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    virtual Size getAutoRenderSize();
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    // A size set from outside is the field's own: with content adapting to
    // it, the text shows within its width.
    void setContentSize(const Size& contentSize) override;

    void addEventListenerTextField(Ref* target, SEL_TextFieldEvent selector);
    void addEventListener(const ccTextFieldCallback& callback);

    bool onTouchBegan(Touch* touch, Event* event) override;

protected:
    TextField(const std::string& placeholder, const std::string& fontName, int fontSize);
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void onRendererEvent(UICCTextField::Event e);
    void fitToText();
    void fitSize(const Size& size);

    UICCTextField* _textFieldRenderer{nullptr};
    Size _touchSize;
    bool _useTouchArea{false};
    bool _sizeGiven{false};  // a size was set from outside, not fitted to the text
    bool _fitting{false};
    int _fontSize{10};
    std::string _fontName;
    Color4B _textColor{255, 255, 255, 255};
    EventSlot<EventType> _textEvents;
};

} // namespace ui
} // namespace cocos2d
