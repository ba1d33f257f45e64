// Rich text and its elements (see UIRichText.h). Relies on Label for texts
// (their widths decide the wrapping) and on Sprite for images.
#include "ui/UIRichText.h"

#include <algorithm>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCRefHold.h"
#include "ui/UICCTextField.h"

namespace cocos2d {
namespace ui {

namespace {
template <class T, class F>
T* make(F init) {
    auto* t = new (std::nothrow) T();
    if (t && init(t)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}
} // namespace

// --- elements

bool RichElement::init(int tag, const Color3B& color, GLubyte opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const Color3B& color, GLubyte opacity, const std::string& text,
                                         const std::string& fontName, float fontSize) {
    return make<RichElementText>(
        [&](RichElementText* e) { return e->init(tag, color, opacity, text, fontName, fontSize); });
}

bool RichElementText::init(int tag, const Color3B& color, GLubyte opacity, const std::string& text,
                           const std::string& fontName, float fontSize) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, GLubyte opacity,
                                           const std::string& filePath) {
    return make<RichElementImage>([&](RichElementImage* e) { return e->init(tag, color, opacity, filePath); });
}

bool RichElementImage::init(int tag, const Color3B& color, GLubyte opacity, const std::string& filePath) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _filePath = filePath;
    return true;
}

RichElementCustomNode::~RichElementCustomNode() {
    if (_customNode) _customNode->release();
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, GLubyte opacity,
                                                     Node* customNode) {
    return make<RichElementCustomNode>(
        [&](RichElementCustomNode* e) { return e->init(tag, color, opacity, customNode); });
}

bool RichElementCustomNode::init(int tag, const Color3B& color, GLubyte opacity, Node* customNode) {
    if (!RichElement::init(tag, color, opacity)) return false;
    if (customNode) customNode->retain();
    if (_customNode) _customNode->release();
    _customNode = customNode;
    return true;
}

// --- the widget

// The container exists from construction on: a script may construct rich
// text without initialising it.
RichText::RichText() {
    _ignoreSize = true;
    _elementRenderersContainer = Node::create();
    if (_elementRenderersContainer) {
        _elementRenderersContainer->retain();
        _elementRenderersContainer->setAnchorPoint(Vec2(0.5f, 0.5f));
        addProtectedChild(_elementRenderersContainer, 0, -1);
    }
}

RichText::~RichText() {
    if (_elementRenderersContainer) _elementRenderersContainer->release();
}

RichText* RichText::create() {
    return make<RichText>([](RichText* r) { return r->init(); });
}

Widget* RichText::createCloneInstance() { return create(); }

bool RichText::init() { return Widget::init(); }

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    int at = std::max(0, std::min(index, int(_richElements.size())));
    _richElements.insert(at, element);
    _formatTextDirty = true;
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    _richElements.pushBack(element);
    _formatTextDirty = true;
}

void RichText::removeElement(int index) {
    if (index < 0 || index >= int(_richElements.size())) return;
    _richElements.erase(index);
    _formatTextDirty = true;
}

void RichText::removeElement(RichElement* element) {
    if (!element || !_richElements.contains(element)) return;
    _richElements.eraseObject(element);
    _formatTextDirty = true;
}

void RichText::setVerticalSpace(float space) {
    _verticalSpace = space;
    _formatTextDirty = true;
}

void RichText::setAnchorPoint(const Vec2& pt) {
    Widget::setAnchorPoint(pt);
    if (_elementRenderersContainer) _elementRenderersContainer->setAnchorPoint(pt);
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (_ignoreSize != ignore) _formatTextDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::onSizeChanged() {
    Widget::onSizeChanged();
    if (!_ignoreSize) _formatTextDirty = true;
}

Size RichText::getVirtualRendererSize() const {
    return _elementRenderersContainer ? _elementRenderersContainer->getContentSize() : Size::ZERO;
}

const Vector<Node*>& RichText::getLine(ssize_t index) const {
    static const Vector<Node*> none;
    if (index < 0 || index >= ssize_t(_lines.size())) return none;
    return _lines[size_t(index)];
}

void RichText::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    if (_formatTextDirty) formatText();
    Widget::visit(renderer, parentTransform, parentFlags);
}

void RichText::addNewLine() {
    _lines.emplace_back();
    _linePieces.emplace_back();
    _lineLeft = _customSize.width;
}

void RichText::addToLine(Node* renderer, float advance, bool inked) {
    _lines.back().pushBack(renderer);
    _linePieces.back().push_back(LinePiece{advance, inked});
    _lineLeft -= advance;
}

namespace {
// The byte where each code point of a UTF-8 text starts (as the labels read
// it: a malformed byte is a character of its own), and the text's end.
std::vector<size_t> codePointStarts(const std::string& text) {
    std::vector<size_t> starts;
    size_t i = 0, n = text.size();
    while (i < n) {
        starts.push_back(i);
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k)
            ok = i + size_t(k) < n && (static_cast<unsigned char>(text[i + size_t(k)]) & 0xC0) == 0x80;
        i += ok ? size_t(extra) + 1 : 1;
    }
    starts.push_back(n);
    return starts;
}

// How far a text's label moves the pen along its line: a label is as wide
// as its ink, and the spaces that end its text come on top (the next
// element on the line is set after them).
float penAdvance(Label* label) {
    float width = label->getContentSize().width;
    const LabelLetters& letters = label->getTextLayout().letters;
    if (!letters.empty() && letters.back().code != '\n')
        width = std::max(width, float(letters.back().x + double(letters.back().width)));
    return width;
}

// A label of spaces only (or of nothing) is as wide as no ink.
bool inked(Label* label) { return label->getContentSize().width > 0.0f; }
} // namespace

// The text is measured once, in one label; lines are cut where the
// measured advances reach the room left, so wrapping takes time in
// proportion to the text. Spaces need no room: those at a cut stay at the
// end of the line they follow (a label does not draw them there), so no
// wrapped line starts with the space it was cut at.
void RichText::handleText(RichElementText* element) {
    bool wrap = !_ignoreSize && _customSize.width > 0;
    const std::string text = element->getText();
    auto dress = [&](Label* label) {
        if (label) {
            label->setColor(element->getColor());
            label->setOpacity(element->getOpacity());
        }
        return label;
    };
    Label* whole = dress(Label::createWithSystemFont(text, element->getFontName(), element->getFontSize()));
    if (!whole) return;
    // Each line's label is set in the font the whole text was measured in.
    RefHold<Label> measured(whole);
    auto labelOf = [&](const std::string& part) { return dress(Label::createWithSystemFontOf(*whole, part)); };
    if (!wrap || whole->getContentSize().width <= _lineLeft) {
        addToLine(whole, penAdvance(whole), inked(whole));
        return;
    }
    // Advances as measured (kerning included), summed from the start.
    const LabelLetters& letters = whole->getTextLayout().letters;
    std::vector<size_t> starts = codePointStarts(text);
    const size_t count = std::min(letters.size(), starts.size() - 1);
    std::vector<double> reach(count + 1, 0.0);
    for (size_t i = 0; i < count; ++i) reach[i + 1] = reach[i] + double(letters[i].width);
    size_t from = 0;
    while (from < count) {
        size_t to = from;
        while (to < count && (letters[to].code == ' ' || reach[to + 1] - reach[from] <= double(_lineLeft))) ++to;
        // At least one character on an empty line, so every line makes
        // progress (with the spaces after it).
        if (to == from && _lines.back().empty()) {
            to = from + 1;
            while (to < count && letters[to].code == ' ') ++to;
        }
        if (to > from) {
            Label* part = to == count && from == 0 ? whole : labelOf(text.substr(starts[from], starts[to] - starts[from]));
            if (part) addToLine(part, penAdvance(part), inked(part));
            from = to;
            if (from >= count) return;
        }
        addNewLine();
    }
}

void RichText::formatText() {
    // A layout that runs script (a custom node's onEnter or onExit) and
    // formats again only marks the text for another pass: the lines being
    // built stay whole.
    if (_formatting) {
        _formatTextDirty = true;
        return;
    }
    _formatTextDirty = false;
    if (!_elementRenderersContainer) return;
    RefHold<RichText> self(this);
    RefHold<Node> container(_elementRenderersContainer);
    _formatting = true;
    _elementRenderersContainer->removeAllChildren();
    _lines.clear();
    _linePieces.clear();
    addNewLine();
    bool wrap = !_ignoreSize && _customSize.width > 0;
    // Elements are kept for the whole pass: a node's removal may run script.
    Vector<RichElement*> elements(_richElements);
    for (RichElement* element : elements) {
        Node* renderer = nullptr;
        switch (element->getType()) {
        case RichElement::Type::TEXT:
            handleText(static_cast<RichElementText*>(element));
            continue;
        case RichElement::Type::IMAGE: {
            Sprite* sprite = Sprite::create(static_cast<RichElementImage*>(element)->getFilePath());
            if (sprite) {
                sprite->setColor(element->getColor());
                sprite->setOpacity(element->getOpacity());
            }
            renderer = sprite;
            break;
        }
        case RichElement::Type::CUSTOM: {
            Node* node = static_cast<RichElementCustomNode*>(element)->getCustomNode();
            // A node shown elsewhere stays there.
            if (node && !node->getParent()) {
                node->setColor(element->getColor());
                node->setOpacity(element->getOpacity());
                renderer = node;
            }
            break;
        }
        }
        if (!renderer) continue;
        float width = renderer->getContentSize().width * renderer->getScaleX();
        if (wrap && width > _lineLeft && !_lines.back().empty()) addNewLine();
        addToLine(renderer, width);
    }
    placeLines();
    _formatting = false;
}

// Each element of a line is set where the one before moved the pen; a line
// is as wide as its inked elements reach: the spaces that end it do not
// count, however its pieces split them (at the end of a piece, or in pieces
// of their own).
void RichText::placeLines() {
    float height = 0, widest = 0;
    std::vector<float> lineHeights;
    for (size_t i = 0; i < _lines.size(); ++i) {
        float h = 0, x = 0, w = 0;
        for (size_t k = 0; k < _linePieces[i].size(); ++k) {
            Node* n = _lines[i].at(ssize_t(k));
            h = std::max(h, n->getContentSize().height * n->getScaleY());
            if (_linePieces[i][k].inked) w = std::max(w, x + n->getContentSize().width * n->getScaleX());
            x += _linePieces[i][k].advance;
        }
        lineHeights.push_back(h);
        height += h;
        widest = std::max(widest, w);
    }
    if (_lines.size() > 1) height += _verticalSpace * float(_lines.size() - 1);
    Size size = _ignoreSize ? Size(widest, height) : _customSize;
    // Lines from the top down, each node on the line's baseline.
    float top = _ignoreSize ? height : std::max(height, size.height);
    float y = top;
    // Adding a node runs its onEnter, which may run script: the lines walked
    // are a copy (holding their nodes), and a node that script put elsewhere
    // in the meantime stays there.
    const std::vector<Vector<Node*>> lines(_lines);
    const std::vector<std::vector<LinePiece>> pieces(_linePieces);
    for (size_t i = 0; i < lines.size(); ++i) {
        y -= lineHeights[i];
        float x = 0;
        for (size_t k = 0; k < pieces[i].size(); ++k) {
            Node* n = lines[i].at(ssize_t(k));
            n->setAnchorPoint(Vec2::ZERO);
            n->setPosition(Vec2(x, y));
            if (!n->getParent()) _elementRenderersContainer->addChild(n);
            x += pieces[i][k].advance;
        }
        y -= _verticalSpace;
    }
    _elementRenderersContainer->setContentSize(Size(size.width, top));
    if (_ignoreSize) setContentSize(size);
    const Vec2& a = getAnchorPoint();
    _elementRenderersContainer->setPosition(Vec2(a.x * _contentSize.width, a.y * _contentSize.height));
}

void RichText::copySpecialProperties(Widget* model) {
    Widget::copySpecialProperties(model);
    auto* other = dynamic_cast<RichText*>(model);
    if (!other) return;
    for (RichElement* e : other->_richElements) pushBackElement(e);
    setVerticalSpace(other->_verticalSpace);
}

} // namespace ui
} // namespace cocos2d
