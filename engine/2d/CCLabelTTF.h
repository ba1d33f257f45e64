#pragma once
// A label drawn in a named font, with fill colour, shadow and stroke: a
// cc.Label in that system font, kept as the node's only child, whose size the
// node takes. The whole style reads and writes as one font definition.
#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

namespace cocos2d {

class Label;

class LabelTTF : public Node {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& string, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::CENTER,
                            TextVAlignment vAlignment = TextVAlignment::TOP);
    static LabelTTF* createWithFontDefinition(const std::string& string, FontDefinition& textDefinition);
    LabelTTF();
    ~LabelTTF() override;

    bool init() override;
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithStringAndTextDefinition(const std::string& string, FontDefinition& textDefinition);

    // The style as one definition (a copy; changing it changes nothing here).
    void setTextDefinition(const FontDefinition& theDefinition);
    FontDefinition getTextDefinition() const;

    void enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    void enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    void setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture = true);
    const Color3B& getFontFillColor() const { return _fontFillColor; }

    virtual void setString(const std::string& label);
    virtual const std::string& getString() const;
    const std::string& getFontName() const { return _fontName; }
    void setFontName(const std::string& fontName);
    float getFontSize() const { return _fontSize; }
    void setFontSize(float fontSize);
    const Size& getDimensions() const { return _dimensions; }
    void setDimensions(const Size& dim);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setVerticalAlignment(TextVAlignment verticalAlignment);
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setBlendFunc(const BlendFunc& value) { _blendFunc = value; }
    void setFlippedX(bool flippedX) { _flippedX = flippedX; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY) { _flippedY = flippedY; }
    bool isFlippedY() const { return _flippedY; }
    // The number of times the text was drawn again after a style change.
    unsigned int getTextureUpdates() const { return _textureUpdates; }
    Label* getRenderLabel() const { return _label; }

protected:
    // Hands the style (then the text, when given) to the label and takes its
    // size; counts a redraw when asked.
    void restyle(bool mustUpdateTexture = true, const std::string* text = nullptr);
    // The style of a definition, not yet handed to the label.
    void takeDefinition(const FontDefinition& d);

    Label* _label{nullptr};  // retained; the only child
    std::string _fontName{"Helvetica"};
    float _fontSize{12};
    Size _dimensions;
    TextHAlignment _hAlignment{TextHAlignment::CENTER};
    TextVAlignment _vAlignment{TextVAlignment::TOP};
    Color3B _fontFillColor{Color3B::WHITE};
    FontShadow _shadow;
    FontStroke _stroke;
    BlendFunc _blendFunc{BlendFunc::ALPHA_PREMULTIPLIED};
    bool _flippedX{false};
    bool _flippedY{false};
    unsigned int _textureUpdates{0};
};

} // namespace cocos2d
