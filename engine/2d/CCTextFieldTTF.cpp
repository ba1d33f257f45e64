// Text fields: a label that shows the entered text, or its placeholder, seen
// through a box that keeps the end of the text in view. The box clips
// sideways; up and down it clips only between lines of text, so glyphs are
// never cut across. Relies on the label's layout for where the text ends and
// on the scissor stack (CCClipRect.h) for the box.
#include "2d/CCTextFieldTTF.h"
#include "base/ccUTF8.h"
#include "base/lv_core_shells.h"
#include "renderer/CCClipRect.h"
#include "renderer/CCRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace cocos2d {

namespace {
int utf8Count(const char* text, size_t bytes) {
    int n = 0;
    for (size_t i = 0; i < bytes; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}
int utf8Count(const std::string& text) { return utf8Count(text.data(), text.size()); }
} // namespace

TextFieldTTF::~TextFieldTTF() {
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    auto* ret = new (std::nothrow) TextFieldTTF();
    if (ret && ret->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    auto* ret = new (std::nothrow) TextFieldTTF();
    if (ret && ret->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!init()) return false;
    _placeHolder = placeholder;
    setSystemFont(fontName, fontSize);
    _inputText.clear();
    _charCount = 0;
    refresh();
    return true;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    if (!initWithPlaceHolder(placeholder, fontName, fontSize)) return false;
    setDimensions(dimensions.width, dimensions.height);
    setHorizontalAlignment(alignment);
    return true;
}

void TextFieldTTF::setString(const std::string& text) {
    // Whatever the bytes, the field holds UTF-8 (a script reads it back as a
    // string; the label draws it).
    _inputText = StringUtils::validUTF8(text.data(), text.size());
    _charCount = utf8Count(_inputText);
    refresh();
}

void TextFieldTTF::appendInput(const std::string& text) {
    _inputText += text;
    _charCount += utf8Count(text);
    refresh();
}

void TextFieldTTF::cutInput(size_t bytes) {
    if (bytes >= _inputText.size()) return;
    _charCount -= utf8Count(_inputText.data() + bytes, _inputText.size() - bytes);
    _inputText.resize(bytes);
    refresh();
}

void TextFieldTTF::refresh() {
    if (_inputText.empty()) {
        Label::setString(_placeHolder);
    } else if (_secureTextEntry) {
        std::string bullets;
        for (int i = 0; i < _charCount; ++i) bullets += "\xe2\x80\xa2";
        Label::setString(bullets);
    } else {
        Label::setString(_inputText);
    }
}

void TextFieldTTF::setTextView(const Rect& areaInParent) {
    _textViewInParent = areaInParent;
    _hasTextView = true;
}

bool TextFieldTTF::textViewBox(Rect* box) const {
    if (_hasTextView) {
        // The parent's box as the field's own space sees it (the bounds of
        // its corners, should the field be turned).
        const Mat4& toField = getParentToNodeTransform();
        const Rect& area = _textViewInParent;
        const float xs[2] = {area.getMinX(), area.getMaxX()};
        const float ys[2] = {area.getMinY(), area.getMaxY()};
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (float x : xs) {
            for (float y : ys) {
                Vec3 p(x, y, 0);
                toField.transformPoint(&p);
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
        // A field scaled to nothing has no inverse worth clipping to.
        if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
            return false;
        *box = Rect(minX, minY, maxX - minX, maxY - minY);
        return true;
    }
    // Dimensions with a width: their box. A height alone wraps nothing and
    // gives no width to keep the text in.
    if (_labelWidth > 0) {
        *box = Rect(Vec2::ZERO, getContentSize());
        return true;
    }
    return false;
}

int TextFieldTTF::caretLine() const { return _inputText.empty() ? 0 : _layout.lineCount() - 1; }

Vec2 TextFieldTTF::getTextScroll() const {
    Rect view;
    if (!textViewBox(&view) || _layout.lineCount() == 0) return Vec2::ZERO;
    // Typing goes on at the end of the last line; while the place holder
    // shows, at the start of the first.
    const int line = caretLine();
    float caret = lineOrigin(line).x;
    if (!_inputText.empty()) caret += _layout.lineWidths[size_t(line)];
    const float top = lineTop(line);
    const float bottom = top - _layout.lineHeight;
    Vec2 scroll;
    if (caret > view.getMaxX())
        scroll.x = view.getMaxX() - caret;
    else if (caret < view.getMinX())
        scroll.x = view.getMinX() - caret;
    // A line taller than the box stays where the alignment puts it, or, one
    // of several, has its middle on the box's.
    if (_layout.lineHeight <= view.size.height) {
        if (bottom < view.getMinY())
            scroll.y = view.getMinY() - bottom;
        else if (top > view.getMaxY())
            scroll.y = view.getMaxY() - top;
    } else if (_layout.lineCount() > 1) {
        scroll.y = view.getMidY() - (top + bottom) / 2;
    }
    if (!std::isfinite(scroll.x) || !std::isfinite(scroll.y)) return Vec2::ZERO;
    return scroll;
}

void TextFieldTTF::draw(Renderer* renderer, const Mat4& transform, unsigned int flags) {
    Rect view;
    if (!renderer || !textViewBox(&view)) {
        Label::draw(renderer, transform, flags);
        return;
    }
    const Vec2 scroll = getTextScroll();
    // Sideways the box clips. Up and down it holds the line being typed
    // whole, and past the first or the last line it reaches far enough for
    // any glyph, outline or shadow of it: only lines of a text taller than
    // the box are cut at its edges.
    if (_layout.lineCount() > 0) {
        const int line = caretLine();
        const float top = lineTop(line) + scroll.y;
        const float bottom = top - _layout.lineHeight;
        const float reach = _layout.lineHeight + effectWidth() + std::fabs(_shadowOffset.height);
        float low = std::min(view.getMinY(), bottom), high = std::max(view.getMaxY(), top);
        if (line == 0) high = std::max(high, top + reach);
        if (line == _layout.lineCount() - 1) low = std::min(low, bottom - reach);
        if (std::isfinite(low) && std::isfinite(high)) view = Rect(view.getMinX(), low, view.size.width, high - low);
    }
    // The label's glyphs are queued between the two clip commands at the
    // label's own depth, so the box clips them and nothing else.
    CustomCommand clipOn;
    clipOn.init(_globalZOrder, transform);
    clipOn.func = [view]() { ClipRect::push(view); };
    renderer->addCommand(clipOn);
    Mat4 moved = transform;
    moved.translate(scroll.x, scroll.y, 0);
    // The box clips here; the label's own clip margin would measure the
    // moved text against where it stood before the move and drop the end.
    const bool clipMargin = _clipEnabled;
    _clipEnabled = false;
    Label::draw(renderer, moved, flags);
    _clipEnabled = clipMargin;
    CustomCommand clipOff;
    clipOff.init(_globalZOrder, transform);
    clipOff.func = []() { ClipRect::pop(); };
    renderer->addCommand(clipOff);
}

bool TextFieldTTF::attachWithIME() {
    // The field detached for this one may run script that drops this one.
    retain();
    bool attached = IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
    _attached = attached;
    release();
    return attached;
}

bool TextFieldTTF::detachWithIME() {
    _attached = false;
    IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
    return true;
}

std::string TextFieldTTF::takenText(const char* text, size_t len, bool* endsInput) {
    std::string valid = StringUtils::validUTF8(text, len, true);
    size_t lineFeed = valid.find('\n');
    *endsInput = lineFeed != std::string::npos;
    if (*endsInput) valid.resize(lineFeed);
    // A paste is mostly text to take as it is: a large one is not copied a
    // character at a time when nothing in it goes.
    auto goes = [](unsigned char c, unsigned char next) {
        return c == '\t' || c < 0x20 || c == 0x7F || (c == 0xC2 && next < 0xA0);
    };
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(valid.data());
    size_t first = 0;
    while (first < valid.size() &&
           !goes(bytes[first], first + 1 < valid.size() ? bytes[first + 1] : 0xFF))
        ++first;
    if (first == valid.size()) return valid;
    std::string taken;
    taken.reserve(valid.size());
    taken.append(valid, 0, first);
    for (size_t i = first; i < valid.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(valid[i]);
        if (c == '\t') {
            taken += ' ';
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        } else if (c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0) {
            ++i;  // U+0080..U+009F, the C1 controls
        } else {
            taken += char(c);
        }
    }
    return taken;
}

void TextFieldTTF::insertText(const char* text, size_t len) {
    if (!text) return;
    bool endsInput = false;
    std::string insert = takenText(text, len, &endsInput);
    if (!insert.empty()) appendInput(insert);
    if (endsInput) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (_inputText.empty()) return;
    size_t end = _inputText.size();
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(_inputText[start]) & 0xC0) == 0x80) --start;
    cutInput(start);
}

} // namespace cocos2d
