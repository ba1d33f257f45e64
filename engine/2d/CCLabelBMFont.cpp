/*
 * Wraps a Label set to a bitmap font and kept as this node's child. Each setter passes its value
 * to the child, then copies the child's content size onto this node, so the wrapper's size follows
 * the laid-out text. The constructor creates and attaches the child before any initializer runs,
 * and the destructor releases it.
 */
#include "2d/CCLabelBMFont.h"

#include "2d/CCLabel.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

LabelBMFont* LabelBMFont::create() {
    auto* ret = new (std::nothrow) LabelBMFont();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

LabelBMFont* LabelBMFont::create(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    auto* ret = new (std::nothrow) LabelBMFont();
    if (ret && ret->initWithString(str, fntFile, width, alignment, imageOffset)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

LabelBMFont::LabelBMFont() {
    // Made in the constructor, so the child exists before any initializer or setter uses it. Its
    // bottom-left anchor lines it up with this node's box starting at the origin.
    _label = new Label();
    _label->setAnchorPoint(Vec2(0, 0));
    addChild(_label);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelBMFont::~LabelBMFont() { _label->release(); }

bool LabelBMFont::initWithString(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    // A font the child cannot load fails here, before the file name, width or alignment change.
    if (!_label->setBMFontFilePath(fntFile, imageOffset)) return false;
    _fntFile = fntFile;
    _label->setMaxLineWidth(width);
    _label->setAlignment(alignment);
    setString(str);
    return true;
}

void LabelBMFont::takeLabelSize() { setContentSize(_label->getContentSize()); }

void LabelBMFont::setString(const std::string& newString) {
    _label->setString(newString);
    takeLabelSize();
}

const std::string& LabelBMFont::getString() const { return _label->getString(); }

void LabelBMFont::setFntFile(const std::string& fntFile, const Vec2& imageOffset) {
    // The same file name returns at once, so a new image offset alone is not applied.
    if (fntFile == _fntFile) return;
    if (!_label->setBMFontFilePath(fntFile, imageOffset)) return;
    _fntFile = fntFile;
    takeLabelSize();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    _label->setAlignment(alignment);
    takeLabelSize();
}

void LabelBMFont::setWidth(float width) {
    _label->setMaxLineWidth(width);
    takeLabelSize();
}

void LabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _label->setLineBreakWithoutSpace(breakWithoutSpace);
    takeLabelSize();
}

void LabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    // The flag is set both on this node and on the child, and the getter reads it back from the
    // child.
    Node::setOpacityModifyRGB(isOpacityModifyRGB);
    _label->setOpacityModifyRGB(isOpacityModifyRGB);
}

bool LabelBMFont::isOpacityModifyRGB() const { return _label->isOpacityModifyRGB(); }

Sprite* LabelBMFont::getLetter(int letterIndex) { return _label->getLetter(letterIndex); }

} // namespace cocos2d
