/*
 * LabelTTF keeps its own copy of font name, size, box, alignments, fill colour, shadow and stroke,
 * and draws through a child Label that holds the text itself (getString reads it back from there).
 * Each setter stores its field and calls restyle, which pushes every field onto the child and
 * copies the child's content size. The factories build with nothrow new, run an init and hand back
 * an autoreleased label, or null after deleting it. When asked, restyle also counts texture
 * updates in _textureUpdates.
 */
#include "2d/CCLabelTTF.h"

#include "2d/CCLabel.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

namespace {
// Ownership goes to the autorelease pool only when both the allocation and the init succeeded;
// otherwise the label is deleted (a null one too, which does nothing), so a caller never holds a
// half-built label.
LabelTTF* autoreleased(LabelTTF* label, bool ok) {
    if (label && ok) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}
// A float as an int in [lo, hi] (NaN as lo): script values reach here unchecked.
int clamped(float v, int lo, int hi) {
    // Written as a negated comparison so that NaN, for which every comparison is false, lands on
    // lo; the upper test runs before the cast so the int conversion cannot overflow. For example,
    // 300.7 in [0, 255] gives 255, and 12.9 gives 12 by truncation.
    if (!(v > float(lo))) return lo;
    if (v >= float(hi)) return hi;
    return int(v);
}
} // namespace

LabelTTF* LabelTTF::create() {
    auto* ret = new (std::nothrow) LabelTTF();
    return autoreleased(ret, ret && ret->init());
}

LabelTTF* LabelTTF::create(const std::string& string, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* ret = new (std::nothrow) LabelTTF();
    return autoreleased(ret,
                        ret && ret->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

LabelTTF* LabelTTF::createWithFontDefinition(const std::string& string, FontDefinition& textDefinition) {
    auto* ret = new (std::nothrow) LabelTTF();
    return autoreleased(ret, ret && ret->initWithStringAndTextDefinition(string, textDefinition));
}

// The child is anchored at (0, 0) so it fills the parent from its origin while the parent centres
// on its own anchor; restyle(false) without text gives the child the default fields before any
// init, with no texture update counted.
LabelTTF::LabelTTF() {
    _label = new Label();
    _label->setAnchorPoint(Vec2(0, 0));
    addChild(_label);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    restyle(false);
}

// Drops the reference the constructor took with new Label().
LabelTTF::~LabelTTF() { _label->release(); }

bool LabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool LabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Node::init();
    _fontName = fontName;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    // Handing the text to restyle sets it after the font, box and alignment, so it is laid out
    // once, in its final font.
    restyle(true, &string);
    return true;
}

bool LabelTTF::initWithStringAndTextDefinition(const std::string& string, FontDefinition& textDefinition) {
    Node::init();
    takeDefinition(textDefinition);
    restyle(true, &string);
    return true;
}

void LabelTTF::setTextDefinition(const FontDefinition& d) {
    takeDefinition(d);
    restyle();
}

// Only copies fields; each caller runs restyle afterwards.
void LabelTTF::takeDefinition(const FontDefinition& d) {
    _fontName = d._fontName;
    _fontSize = float(d._fontSize);
    _hAlignment = d._alignment;
    _vAlignment = d._vertAlignment;
    _dimensions = d._dimensions;
    _fontFillColor = d._fontFillColor;
    _shadow = d._shadow;
    _stroke = d._stroke;
}

FontDefinition LabelTTF::getTextDefinition() const {
    FontDefinition d;
    d._fontName = _fontName;
    // The definition holds an int size: 12.7 becomes 12, and NaN becomes -2^30.
    d._fontSize = clamped(_fontSize, -(1 << 30), 1 << 30);
    d._alignment = _hAlignment;
    d._vertAlignment = _vAlignment;
    d._dimensions = _dimensions;
    d._fontFillColor = _fontFillColor;
    d._shadow = _shadow;
    d._stroke = _stroke;
    return d;
}

void LabelTTF::enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture) {
    _shadow._shadowEnabled = true;
    _shadow._shadowOffset = shadowOffset;
    _shadow._shadowOpacity = shadowOpacity;
    _shadow._shadowBlur = shadowBlur;
    restyle(mustUpdateTexture);
}

void LabelTTF::disableShadow(bool mustUpdateTexture) {
    _shadow._shadowEnabled = false;
    restyle(mustUpdateTexture);
}

void LabelTTF::enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture) {
    _stroke._strokeEnabled = true;
    _stroke._strokeColor = strokeColor;
    _stroke._strokeSize = strokeSize;
    restyle(mustUpdateTexture);
}

void LabelTTF::disableStroke(bool mustUpdateTexture) {
    _stroke._strokeEnabled = false;
    restyle(mustUpdateTexture);
}

void LabelTTF::setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture) {
    _fontFillColor = tintColor;
    restyle(mustUpdateTexture);
}

// Passing the text makes restyle set it and always count a texture update.
void LabelTTF::setString(const std::string& label) { restyle(true, &label); }

const std::string& LabelTTF::getString() const { return _label->getString(); }

void LabelTTF::setFontName(const std::string& fontName) {
    _fontName = fontName;
    restyle();
}

void LabelTTF::setFontSize(float fontSize) {
    _fontSize = fontSize;
    restyle();
}

void LabelTTF::setDimensions(const Size& dim) {
    _dimensions = dim;
    restyle();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
    restyle();
}

void LabelTTF::setVerticalAlignment(TextVAlignment verticalAlignment) {
    _vAlignment = verticalAlignment;
    restyle();
}

void LabelTTF::restyle(bool mustUpdateTexture, const std::string* text) {
    // The font, box and alignment go first and only when they changed, then
    // the text: a label is laid out in its own font alone (not first in the
    // one it had, whose glyphs would be rasterised for nothing), and a text
    // set again is not laid out afresh.
    _label->setSystemFont(_fontName, _fontSize);
    const Size& box = _label->getDimensions();
    if (box.width != _dimensions.width || box.height != _dimensions.height)
        _label->setDimensions(_dimensions.width, _dimensions.height);
    if (_label->getHorizontalAlignment() != _hAlignment || _label->getVerticalAlignment() != _vAlignment)
        _label->setAlignment(_hAlignment, _vAlignment);
    if (text) _label->setString(*text);
    _label->setTextColor(Color4B(_fontFillColor));
    // An opacity of 0.5 gives 127.5, truncated to alpha 127; blur and stroke size are held to [0,
    // 2^20].
    if (_shadow._shadowEnabled)
        _label->enableShadow(Color4B(0, 0, 0, GLubyte(clamped(_shadow._shadowOpacity * 255, 0, 255))), _shadow._shadowOffset,
                             clamped(_shadow._shadowBlur, 0, 1 << 20));
    if (_stroke._strokeEnabled)
        _label->enableOutline(Color4B(_stroke._strokeColor), clamped(_stroke._strokeSize, 0, 1 << 20));
    // The effects are cleared only when both the shadow and the stroke are off.
    if (!_shadow._shadowEnabled && !_stroke._strokeEnabled) _label->disableEffect();
    // Copied after every change, so the parent's centred anchor follows the child's laid-out size.
    setContentSize(_label->getContentSize());
    if (mustUpdateTexture) ++_textureUpdates;
}

} // namespace cocos2d
