#pragma once
// A label drawn from a bitmap font: a cc.Label in that font, kept as the
// node's only child, whose size the node takes.
#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

namespace cocos2d {

class Label;

class LabelBMFont : public Node {
public:
    static LabelBMFont* create();
    // Null when the font file cannot be read.
    static LabelBMFont* create(const std::string& str, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);
    LabelBMFont();
    ~LabelBMFont() override;

    bool initWithString(const std::string& str, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);
    virtual void setString(const std::string& newString);
    virtual const std::string& getString() const;
    // A font that cannot be read leaves the label as it was.
    void setFntFile(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getFntFile() const { return _fntFile; }
    void setAlignment(TextHAlignment alignment);
    // The width at which lines wrap (0: no wrapping).
    void setWidth(float width);
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setBlendFunc(const BlendFunc& value) { _blendFunc = value; }
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() const override;
    virtual Sprite* getLetter(int letterIndex);
    Label* getRenderLabel() const { return _label; }

protected:
    void takeLabelSize();

    Label* _label{nullptr};  // retained; the only child
    std::string _fntFile;
    BlendFunc _blendFunc{BlendFunc::ALPHA_PREMULTIPLIED};
};

} // namespace cocos2d
