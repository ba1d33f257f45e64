/*
 * A text widget built on one label, created at init and reused by every setter. Each setter stores
 * its value in a field and passes it to the label, so getters and copies read the fields rather
 * than the label. Changes to the text, font or area remeasure the label, and the widget takes the
 * label's size. An area side left at 0 lets that side follow the text. Effects are recorded by
 * name, colour, offset and size for inspection. Touch scaling enlarges the label while it is
 * pressed.
 */
#pragma once
// A text widget: a label (system or TTF font) with its text, font, colour,
// area, alignment and effects; optionally grows while touched.
#include <string>
#include <sys/types.h>

#include "ui/UIWidget.h"
#include "base/ccTypes.h"

namespace cocos2d {

class Label;

namespace ui {

class Text : public Widget {
public:
    enum class Type { SYSTEM, TTF };

    Text() {}
    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, int fontSize);
    static Ref* createInstance();
    bool init() override;
    virtual bool init(const std::string& textContent, const std::string& fontName, int fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // In UTF-8 characters.
    ssize_t getStringLength() const;
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    Type getType() const { return _type; }
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }
    virtual Size getAutoRenderSize();
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _textAreaSize; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _hAlignment; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _vAlignment; }
    void setTextColor(Color4B color);
    const Color4B& getTextColor() const { return _textColor; }
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();

    // The effect last switched on, for inspection: "none", "shadow",
    // "outline" or "glow", with its colour, offset and size.
    const std::string& getEffect() const { return _effect; }
    const Color4B& getEffectColor() const { return _effectColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getEffectSize() const { return _effectSize; }

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void labelScaleChangedWithSize();
    Label* renderer();

    Label* _labelRenderer{nullptr};
    std::string _text;
    // A system font name is used until setFontName is called.
    std::string _fontName{"Thonburi"};
    int _fontSize{10};
    Type _type{Type::SYSTEM};
    bool _touchScaleChangeEnabled{false};
    // Starts at zero, so both sides follow the text.
    Size _textAreaSize;
    TextHAlignment _hAlignment{TextHAlignment::LEFT};
    TextVAlignment _vAlignment{TextVAlignment::TOP};
    Color4B _textColor{255, 255, 255, 255};
    std::string _effect{"none"};
    // The colour of the last effect switched on, which is the shadow, outline or glow colour.
    Color4B _effectColor;
    Size _shadowOffset;
    // Blur radius after enableShadow, outline width after enableOutline; glow leaves it unchanged.
    int _effectSize{0};
};

} // namespace ui
} // namespace cocos2d
