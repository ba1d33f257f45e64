#pragma once
// The edit box: a widget with a stretchable background (nine-slice sprites
// for its normal, pressed and disabled looks) and a one-line text node. A
// touch that ends inside begins editing: the text node is attached to the
// input method, and what the input method types changes the text (cut to the
// maximum length); a line feed is the return key and ends editing. Each step
// is reported to the box's delegate.
#include <string>

#include "ui/UICCTextField.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

class EditBox;

// What an edit box tells of its editing.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() {}
    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    virtual void editBoxEditingDidEnd(EditBox* editBox) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

class EditBox : public Widget {
public:
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO };
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INTIAL_CAPS_ALL_CHARACTERS };

    EditBox();
    ~EditBox() override;
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType texType = TextureResType::LOCAL);
    // Null sprites are allowed: that look has no background.
    static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                           Scale9Sprite* disabledSprite = nullptr);
    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                         TextureResType texType = TextureResType::LOCAL);
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite);
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                                         Scale9Sprite* disabledSprite);

    // A delegate that is also an engine object is retained while it is set
    // (and across each of its calls), so the box never calls a freed one.
    void setDelegate(EditBoxDelegate* delegate);
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // The text; null before any was set on a box never initialised.
    void setText(const char* text);
    const char* getText() const;
    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return _fontColor; }
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const;
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    // 0 or less: no limit.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return _maxLength; }

    // Editing: begun by a touch ended inside or by this call.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _editing; }

    Node* getVirtualRenderer() override;
    void setEnabled(bool enabled) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    // A touch that begins outside the box ends editing.
    bool onTouchBegan(Touch* touch, Event* event) override;

    const std::string& getFontName() const { return _fontName; }
    int getFontSize() const { return _fontSize; }
    const std::string& getPlaceholderFontName() const { return _placeholderFontName; }
    int getPlaceholderFontSize() const { return _placeholderFontSize; }
    const Color3B& getPlaceholderFontColor() const { return _placeholderFontColor; }
    // The background sprites (null where none was given).
    Scale9Sprite* getBackgroundSprite(int state) const;

protected:
    Widget* createCloneInstance() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onInput(UICCTextField::Event e);
    template <class F>
    void tellDelegate(F tell);
    void setBackgrounds(Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled);
    void showBackground(int state);

    UICCTextField* _textRenderer{nullptr};
    Scale9Sprite* _backgrounds[3]{nullptr, nullptr, nullptr};  // normal, pressed, disabled; retained
    EditBoxDelegate* _delegate{nullptr};
    bool _hasText{false};
    bool _hasPlaceHolder{false};
    bool _editing{false};
    std::string _fontName;
    int _fontSize{-1};
    Color3B _fontColor{255, 255, 255};
    std::string _placeholderFontName;
    int _placeholderFontSize{-1};
    Color3B _placeholderFontColor{127, 127, 127};
    InputMode _inputMode{InputMode::SINGLE_LINE};
    InputFlag _inputFlag{InputFlag::INTIAL_CAPS_ALL_CHARACTERS};
    KeyboardReturnType _returnType{KeyboardReturnType::DEFAULT};
    int _maxLength{-1};
};

} // namespace ui
} // namespace cocos2d
