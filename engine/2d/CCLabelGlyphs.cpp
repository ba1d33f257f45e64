// The glyphs a label draws, from its laid-out text: TrueType and system fonts
// from a FreeType atlas (2d/CCFontAtlas.h), each glyph at its pen position on
// the line's baseline, with the outline or glow from an atlas of that effect
// under them; bitmap fonts from their .fnt pages; character maps from
// fixed-size items of one image. Textures come from the director's texture
// cache when there is one.
// The glyphs are kept from frame to frame, placed relative to their lines:
// a change of the text gathers again only the glyphs of the letters it laid
// out again, and alignment, the box and the number of lines move glyphs only
// as they are drawn. A frame draws the chunks of glyphs that can be seen
// through the projection, so a label costs what it shows, not its text.
// Glyphs are placed in doubles all the way to the view (the label's
// transform applied here, not by the renderer): a glyph tens of millions of
// pixels along a line that is scrolled into view lands where it should, not
// on the nearest few pixels a float holds there.
#include <algorithm>
#include <cmath>

#include "2d/CCDrawQuads.h"
#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCGLProgramCache.h"
#include "renderer/CCGLProgramState.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

namespace {
// A glyph's box as placed (doubles: far along a line a float would round
// it), y up, and the part of its texture it shows (pixels, y down).
struct PlacedBox {
    double x0, y0, x1, y1;
    Rect src;
};

// Cuts a glyph to a box, taking the same share off its source.
bool clipBox(PlacedBox& q, const Rect& box) {
    double x0 = std::max(q.x0, double(box.getMinX())), x1 = std::min(q.x1, double(box.getMaxX()));
    double y0 = std::max(q.y0, double(box.getMinY())), y1 = std::min(q.y1, double(box.getMaxY()));
    if (x1 <= x0 || y1 <= y0) return false;
    double sx = q.src.size.width / (q.x1 - q.x0), sy = q.src.size.height / (q.y1 - q.y0);
    // The source runs down (y down) while the destination runs up.
    q.src = Rect(float(q.src.origin.x + (x0 - q.x0) * sx), float(q.src.origin.y + (q.y1 - y1) * sy),
                 float((x1 - x0) * sx), float((y1 - y0) * sy));
    q.x0 = x0;
    q.y0 = y0;
    q.x1 = x1;
    q.y1 = y1;
    return true;
}

// Whether a rectangle of a node's space (at z 0) can show through the
// node's transform, then the view's (the projection and model-view) to clip
// space: not when all its corners lie beyond one side of the view (each side
// is a plane in clip space, so the rectangle between the corners lies beyond
// it too). In doubles, each transform on its own: a product made in floats
// first would round a corner far along a line by pixels.
bool canBeSeen(const Mat4& transform, const Mat4& view, double x0, double y0, double x1, double y1) {
    const float* t = transform.m;
    const float* m = view.m;
    const double xs[2] = {x0, x1}, ys[2] = {y0, y1};
    int left = 0, right = 0, below = 0, above = 0;
    for (double px : xs) {
        for (double py : ys) {
            const double x = t[0] * px + t[4] * py + t[12], y = t[1] * px + t[5] * py + t[13];
            const double z = t[2] * px + t[6] * py + t[14], w = t[3] * px + t[7] * py + t[15];
            double cx = m[0] * x + m[4] * y + m[8] * z + m[12] * w;
            double cy = m[1] * x + m[5] * y + m[9] * z + m[13] * w;
            double cw = m[3] * x + m[7] * y + m[11] * z + m[15] * w;
            left += cx < -cw;
            right += cx > cw;
            below += cy < -cw;
            above += cy > cw;
        }
    }
    return left < 4 && right < 4 && below < 4 && above < 4;
}

bool overlaps(double x0, double y0, double x1, double y1, const Rect& b) {
    return x0 < b.getMaxX() && b.getMinX() < x1 && y0 < b.getMaxY() && b.getMinY() < y1;
}

// A point of the label's space taken through its transform, in doubles.
Vec3 transformed(const Mat4& t, double x, double y) {
    const float* m = t.m;
    return Vec3(float(m[0] * x + m[4] * y + m[12]), float(m[1] * x + m[5] * y + m[13]),
                float(m[2] * x + m[6] * y + m[14]));
}
} // namespace

// --- the kept glyphs

void Label::GlyphSet::clear() {
    glyphs.clear();
    pages.clear();
    uses.clear();
    textures.clear();
    chunks.clear();
    blocks.clear();
    hold.clear();
    atlas.reset();
    bmFont.reset();
}

void Label::GlyphSet::cut(size_t letter) {
    size_t keep = size_t(std::partition_point(glyphs.begin(), glyphs.end(),
                                              [&](const PlacedGlyph& g) { return size_t(g.letter) < letter; }) -
                         glyphs.begin());
    for (size_t k = keep; k < glyphs.size(); ++k) --uses[size_t(glyphs[k].texture)];
    glyphs.resize(keep);
    // The chunks wholly within what is kept stay.
    if (chunks.size() > keep / kGlyphsPerChunk) chunks.resize(keep / kGlyphsPerChunk);
    if (blocks.size() > chunks.size() / kChunksPerBlock) blocks.resize(chunks.size() / kChunksPerBlock);
}

void Label::GlyphSet::reserveFor(size_t more) { fitRoom(glyphs, glyphs.size() + more); }

namespace {
template <class T, class A>
size_t roomBytes(const std::vector<T, A>& v) {
    return v.capacity() * sizeof(T);
}
} // namespace

size_t Label::GlyphSet::bytes() const {
    return roomBytes(glyphs) + roomBytes(pages) + roomBytes(uses) + roomBytes(textures) + roomBytes(chunks) +
           roomBytes(blocks);
}

size_t Label::textBytes() const {
    return _originalUTF8String.capacity() + roomBytes(_layout.letters) + roomBytes(_layout.lineWidths) +
           _glyphSet.bytes() + _effectSet.bytes();
}

int Label::GlyphSet::textureOf(int page) {
    // Few pages per label: a short search beats a map.
    auto at = std::find(pages.begin(), pages.end(), page);
    if (at != pages.end()) return int(at - pages.begin());
    pages.push_back(page);
    uses.push_back(0);
    textures.push_back(nullptr);
    return int(pages.size() - 1);
}

Label::PlacedGlyph& Label::GlyphSet::add(uint32_t letter, int page) {
    PlacedGlyph q;
    q.source.font = nullptr;
    q.letter = letter;
    q.texture = textureOf(page);
    ++uses[size_t(q.texture)];
    glyphs.push_back(q);
    return glyphs.back();
}

void Label::GlyphSet::rechunk(const Label& label) {
    const GlyphPlacing placing = label.glyphPlacing();
    const LabelLetters& letters = label._layout.letters;
    const size_t wholeChunks = glyphs.size() / kGlyphsPerChunk;
    fitRoom(chunks, (glyphs.size() + kGlyphsPerChunk - 1) / kGlyphsPerChunk);
    fitRoom(blocks, wholeChunks / kChunksPerBlock);
    for (size_t first = chunks.size() * kGlyphsPerChunk; first < glyphs.size(); first += kGlyphsPerChunk) {
        const size_t end = std::min(glyphs.size(), first + kGlyphsPerChunk);
        const double anchor = letters[glyphs[first].letter].x;
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (size_t k = first; k < end; ++k) {
            Rect d, src;
            if (!label.placedGlyph(glyphs[k], placing, &d, &src)) continue;
            const double pen = letters[glyphs[k].letter].x - anchor;
            x0 = std::min(x0, pen + d.getMinX());
            y0 = std::min(y0, double(d.getMinY()));
            x1 = std::max(x1, pen + d.getMaxX());
            y1 = std::max(y1, double(d.getMaxY()));
        }
        GlyphChunk chunk{letters[glyphs[first].letter].line, letters[glyphs[end - 1].letter].line, anchor, 0, 0, 0, 0};
        if (x0 <= x1) {
            chunk.x0 = x0;
            chunk.y0 = y0;
            chunk.x1 = x1;
            chunk.y1 = y1;
        }
        chunks.push_back(chunk);
    }
    // Blocks of whole chunks only: a chunk still filling up moves its box.
    for (size_t b = blocks.size(); (b + 1) * kChunksPerBlock <= wholeChunks; ++b) {
        const size_t first = b * kChunksPerBlock, end = first + kChunksPerBlock;
        GlyphChunk block{chunks[first].firstLine, chunks[end - 1].lastLine, 0, INFINITY, INFINITY, -INFINITY,
                         -INFINITY};
        for (size_t c = first; c < end; ++c) {
            const GlyphChunk& chunk = chunks[c];
            block.x0 = std::min(block.x0, chunk.x + chunk.x0);
            block.x1 = std::max(block.x1, chunk.x + chunk.x1);
            block.y0 = std::min(block.y0, chunk.y0);
            block.y1 = std::max(block.y1, chunk.y1);
        }
        blocks.push_back(block);
    }
}

void Label::dropPageTextures() {
    _glyphSet.clear();
    _effectSet.clear();
    for (Texture2D* t : _pageTextures)
        if (t) t->release();
    _pageTextures.clear();
    if (_fontAtlas) _previousFontAtlas = std::move(_fontAtlas);
    _fontAtlas.reset();
    _effectAtlas.reset();
    glyphsStaleFrom(0);
}

Texture2D* Label::pageTexture(size_t page) {
    if (page < _pageTextures.size() && _pageTextures[page]) return _pageTextures[page];
    Texture2D* texture = nullptr;
    if (_currentLabelType == LabelType::CHARMAP)
        texture = _charMapTexture ? _charMapTexture : textureOfImageFile(_charMapFile);
    else if (_currentLabelType == LabelType::BMFONT && _bmFont && page < _bmFont->getPagePaths().size())
        texture = textureOfImageFile(_bmFont->getPagePaths()[page]);
    if (!texture) return nullptr;
    if (_pageTextures.size() <= page) _pageTextures.resize(page + 1, nullptr);
    texture->retain();
    _pageTextures[page] = texture;
    return texture;
}

Vec2 Label::lineOrigin(int line) const {
    const Size& box = getContentSize();
    float x = 0;
    if (_hAlignment != TextHAlignment::LEFT) {
        float lineWidth = _layout.lineWidths[size_t(line)];
        x = _hAlignment == TextHAlignment::CENTER ? (box.width - lineWidth) / 2.0f : box.width - lineWidth;
    }
    return Vec2(x, lineTop(line));
}

void Label::alignmentShifts(int first, int last, float* least, float* most) const {
    *least = *most = 0;
    if (_hAlignment == TextHAlignment::LEFT) return;
    float narrowest = _layout.lineWidths[size_t(first)], widest = narrowest;
    for (int line = first + 1; line <= last; ++line) {
        narrowest = std::min(narrowest, _layout.lineWidths[size_t(line)]);
        widest = std::max(widest, _layout.lineWidths[size_t(line)]);
    }
    const float width = getContentSize().width;
    const float share = _hAlignment == TextHAlignment::CENTER ? 0.5f : 1.0f;
    *least = (width - widest) * share;
    *most = (width - narrowest) * share;
}

Label::GlyphPlacing Label::glyphPlacing() const {
    GlyphPlacing placing{0, 0};
    if (_currentLabelType != LabelType::TTF && _currentLabelType != LabelType::STRING_TEXTURE) return placing;
    FontAtlas* font = textFont();
    placing.scale = textFontScale();
    if (!font || !(placing.scale > 0)) return placing;
    // The font's line sits in the middle of the label's line (a pixel's
    // difference, or a line height that was set), on a whole pixel so that
    // glyphs stay sharp.
    const float ascender = font->ascender() * placing.scale;
    const float fontHeight = (font->ascender() + font->descender()) * placing.scale;
    placing.baseline = -std::round((_layout.lineHeight - fontHeight) / 2.0f) - ascender;
    return placing;
}

bool Label::glyphInLabel(const PlacedGlyph& g, const GlyphPlacing& placing, double& x0, double& y0, double& x1,
                         double& y1, Rect* src) const {
    Rect d;
    if (!placedGlyph(g, placing, &d, src)) return false;
    const LabelLetter& letter = _layout.letters[g.letter];
    const Vec2 origin = lineOrigin(letter.line);
    x0 = double(origin.x) + letter.x + double(d.getMinX());
    y0 = double(origin.y) + double(d.getMinY());
    x1 = x0 + double(d.size.width);
    y1 = y0 + double(d.size.height);
    return true;
}

bool Label::placedGlyph(const PlacedGlyph& g, const GlyphPlacing& placing, Rect* dest, Rect* src) const {
    const LabelLetter& letter = _layout.letters[g.letter];
    switch (_currentLabelType) {
    case LabelType::TTF:
    case LabelType::STRING_TEXTURE: {
        const FontGlyph* f = g.source.font;
        const float scale = placing.scale;
        *dest = Rect(f->bearingX * scale, placing.baseline + (f->bearingY - f->inkHeight) * scale,
                     f->inkWidth * scale, f->inkHeight * scale);
        *src = f->texRect;
        return true;
    }
    case LabelType::BMFONT: {
        const BMFontChar* ch = g.source.bitmap;
        *dest = Rect(ch->xOffset, -ch->yOffset - ch->rect.size.height, ch->rect.size.width,
                     ch->rect.size.height);
        *src = Rect(ch->rect.origin + _bmImageOffset, ch->rect.size);
        return true;
    }
    case LabelType::CHARMAP: {
        Texture2D* texture = _pageTextures.empty() ? nullptr : _pageTextures[0];
        if (!texture) return false;
        int columns = texture->getPixelsWide() / std::max(1, _charMapItemWidth);
        long index = long(letter.code) - long(_charMapStartChar);
        if (columns <= 0 || index < 0) return false;
        const float w = float(_charMapItemWidth), h = float(_charMapItemHeight);
        *dest = Rect(0, -h, w, h);
        *src = Rect(float(index % columns) * w, float(index / columns) * h, w, h);
        return true;
    }
    }
    return false;
}

void Label::gatherFontGlyphs(FontAtlas& atlas, GlyphSet& set, size_t fromLetter) {
    if (!(textFontScale() > 0)) {
        set.cut(0);
        set.hold.clear();
        return;
    }
    const LabelLetters& letters = _layout.letters;
    set.reserveFor(letters.size() - std::min(fromLetter, letters.size()));
    // ASCII glyphs are looked up once each (the atlas keeps a glyph where it
    // is once made): a long text is mostly made of them.
    const FontGlyph* ascii[128];
    bool known[128] = {};
    for (size_t i = fromLetter; i < letters.size(); ++i) {
        const LabelLetter& letter = letters[i];
        if (letter.code == '\n' || letter.code == ' ') continue;
        const FontGlyph* g;
        if (letter.code < 128) {
            if (!known[letter.code]) {
                ascii[letter.code] = atlas.glyph(letter.code);
                known[letter.code] = true;
            }
            g = ascii[letter.code];
        } else {
            g = atlas.glyph(letter.code);
        }
        if (!g || g->page < 0 || g->texRect.size.width <= 0 || g->texRect.size.height <= 0) continue;
        set.add(uint32_t(i), g->page, g);
    }
    // The textures of the pages in use (a page that gained glyphs is uploaded
    // again), then those pages held for the label: while they are, their
    // glyphs stay where they are.
    std::vector<int> used;
    for (size_t t = 0; t < set.pages.size(); ++t) {
        set.textures[t] = set.uses[t] ? atlas.texture(set.pages[t]) : nullptr;
        if (set.uses[t]) used.push_back(set.pages[t]);
    }
    set.hold.set(set.atlas, used);
    set.rechunk(*this);
}

void Label::gatherEffectGlyphs(size_t fromLetter) {
    FontAtlas* font = textFont();
    float scale = textFontScale();
    if ((_currLabelEffect != LabelEffect::OUTLINE && _currLabelEffect != LabelEffect::GLOW) || !font || !(scale > 0)) {
        _effectSet.clear();
        return;
    }
    FontAtlas::Layer layer = _currLabelEffect == LabelEffect::OUTLINE ? FontAtlas::Layer::OUTLINE : FontAtlas::Layer::GLOW;
    int width = int(std::lround(std::min(float(FontAtlas::kMaxEffectWidth), effectWidth() / scale)));
    if (!_effectAtlas || _effectAtlas->layer() != layer || _effectAtlas->effectWidth() != std::max(1, width) ||
        _effectAtlas->fontPath() != font->fontPath() || _effectAtlas->pixelSize() != font->pixelSize()) {
        bool ttf = _currentLabelType == LabelType::TTF;
        _effectAtlas = FontAtlas::get(ttf ? _ttfConfig.fontFilePath : _systemFont,
                                      ttf ? _ttfConfig.fontSize : _systemFontSize, layer, width);
    }
    std::shared_ptr<FontAtlas> atlas = _effectAtlas;
    if (_effectSet.atlas != atlas) {
        _effectSet.clear();
        fromLetter = 0;
    }
    _effectSet.atlas = atlas;
    // Pages no label holds go first; none go while the glyphs are gathered.
    atlas->trim();
    _effectSet.cut(fromLetter);
    gatherFontGlyphs(*atlas, _effectSet, fromLetter);
}

void Label::gatherPageGlyphs(size_t fromLetter) {
    GlyphSet& set = _glyphSet;
    const LabelLetters& letters = _layout.letters;
    set.reserveFor(letters.size() - std::min(fromLetter, letters.size()));
    Texture2D* map = _currentLabelType == LabelType::CHARMAP ? pageTexture(0) : nullptr;
    if (_currentLabelType == LabelType::BMFONT && _bmFont) {
        set.bmFont = _bmFont;
        for (size_t i = fromLetter; i < letters.size(); ++i) {
            const BMFontChar* ch = _bmFont->character(letters[i].code);
            if (!ch || ch->rect.size.width <= 0 || ch->rect.size.height <= 0) continue;
            if (!pageTexture(size_t(ch->page))) continue;
            set.add(uint32_t(i), ch->page, ch);
        }
    } else if (map) {
        int columns = map->getPixelsWide() / std::max(1, _charMapItemWidth);
        int rows = map->getPixelsHigh() / std::max(1, _charMapItemHeight);
        for (size_t i = fromLetter; i < letters.size(); ++i) {
            if (letters[i].code == '\n') continue;
            long index = long(letters[i].code) - long(_charMapStartChar);
            if (index < 0 || columns <= 0 || index >= long(columns) * long(rows)) continue;
            set.add(uint32_t(i), 0);
        }
    }
    for (size_t t = 0; t < set.pages.size(); ++t) {
        size_t page = size_t(set.pages[t]);
        set.textures[t] = set.uses[t] && page < _pageTextures.size() ? _pageTextures[page] : nullptr;
    }
    set.rechunk(*this);
}

void Label::refreshGlyphs() {
    size_t from = _staleGlyphsFrom;
    if (from == SIZE_MAX) return;
    _staleGlyphsFrom = SIZE_MAX;
    switch (_currentLabelType) {
    case LabelType::TTF:
    case LabelType::STRING_TEXTURE: {
        if (!textFont()) {
            _glyphSet.clear();
            _effectSet.clear();
            break;
        }
        std::shared_ptr<FontAtlas> atlas = _fontAtlas;
        size_t glyphsFrom = from;
        if (_glyphSet.atlas != atlas) {
            _glyphSet.clear();
            glyphsFrom = 0;
        }
        _glyphSet.atlas = atlas;
        // Pages no label holds go first; none go while the glyphs are gathered.
        atlas->trim();
        _glyphSet.cut(glyphsFrom);
        gatherFontGlyphs(*atlas, _glyphSet, glyphsFrom);
        gatherEffectGlyphs(from);
        break;
    }
    case LabelType::BMFONT:
    case LabelType::CHARMAP:
        _effectSet.clear();
        if (_glyphSet.atlas || (_currentLabelType == LabelType::BMFONT && _glyphSet.bmFont != _bmFont)) {
            _glyphSet.clear();
            from = 0;
        }
        _glyphSet.cut(from);
        gatherPageGlyphs(from);
        break;
    }
}

void Label::quadsOf(const GlyphSet& set, std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures) const {
    quads.clear();
    textures.clear();
    // The textures in use, in the order of the set, without gaps.
    std::vector<int> index(set.textures.size(), -1);
    for (size_t t = 0; t < set.textures.size(); ++t) {
        if (!set.textures[t]) continue;
        index[t] = int(textures.size());
        textures.push_back(set.textures[t]);
    }
    const Rect box(Vec2::ZERO, getContentSize());
    const GlyphPlacing placing = glyphPlacing();
    for (const PlacedGlyph& g : set.glyphs) {
        PlacedBox placed;
        if (index[size_t(g.texture)] < 0 ||
            !glyphInLabel(g, placing, placed.x0, placed.y0, placed.x1, placed.y1, &placed.src))
            continue;
        if (_clipEnabled && !clipBox(placed, box)) continue;
        GlyphQuad q;
        q.dest =
            Rect(float(placed.x0), float(placed.y0), float(placed.x1 - placed.x0), float(placed.y1 - placed.y0));
        q.src = placed.src;
        q.texture = index[size_t(g.texture)];
        quads.push_back(q);
    }
}

void Label::collectGlyphs(std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures) {
    refreshGlyphs();
    quadsOf(_glyphSet, quads, textures);
}

void Label::collectEffectGlyphs(std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures) {
    refreshGlyphs();
    quadsOf(_effectSet, quads, textures);
}

void Label::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    if (!renderer) return;
    refreshGlyphs();
    if (_glyphSet.glyphs.empty()) return;
    // What the view shows: the projection, the model-view the queue is drawn
    // with, then this node's transform take the label's space to clip space.
    // Without a GL context nothing is shown, and a program of the game's may
    // move vertices anywhere: every glyph is drawn then.
    bool cull = GL::contextReady();
    if (cull && _glProgramState) {
        GLProgram* plain = GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR);
        cull = _glProgramState->getGLProgram() == plain;
    }
    Mat4 toView;
    if (cull) {
        Director* director = Director::getInstance();
        toView = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                 director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    }
    const Rect box(Vec2::ZERO, getContentSize());
    const BlendFunc& blend = getBlendFunc();
    const GlyphPlacing placing = glyphPlacing();
    auto emitLayer = [&](const GlyphSet& set, const Vec2& offset, const Color4B& color) {
        std::vector<std::vector<V3F_C4B_T2F_Quad>> quads(set.textures.size());
        for (size_t c = 0; c < set.chunks.size(); ++c) {
            const GlyphChunk& chunk = set.chunks[c];
            if ((cull || _clipEnabled) && c % kChunksPerBlock == 0 && c / kChunksPerBlock < set.blocks.size()) {
                // A block's box holds its chunks' boxes, whatever their lines'
                // alignment: one out of view has all of them out of view.
                const GlyphChunk& block = set.blocks[c / kChunksPerBlock];
                float least = 0, most = 0;
                if (_hAlignment != TextHAlignment::LEFT) {
                    const float width = getContentSize().width;
                    const float share = _hAlignment == TextHAlignment::CENTER ? 0.5f : 1.0f;
                    least = (width - _layout.width) * share;
                    most = width * share;
                }
                float top = lineTop(block.firstLine), bottom = lineTop(block.lastLine);
                double y0 = double(std::min(top, bottom)) + block.y0, y1 = double(std::max(top, bottom)) + block.y1;
                double x0 = block.x0 + least, x1 = block.x1 + most;
                if ((_clipEnabled && !overlaps(x0, y0, x1, y1, box)) ||
                    (cull && !canBeSeen(transform, toView, x0 + offset.x, y0 + offset.y, x1 + offset.x, y1 + offset.y))) {
                    c += kChunksPerBlock - 1;
                    continue;
                }
            }
            if (cull || _clipEnabled) {
                float least = 0, most = 0;
                alignmentShifts(chunk.firstLine, chunk.lastLine, &least, &most);
                float top = lineTop(chunk.firstLine), bottom = lineTop(chunk.lastLine);
                double y0 = double(std::min(top, bottom)) + chunk.y0, y1 = double(std::max(top, bottom)) + chunk.y1;
                double x0 = chunk.x + chunk.x0 + least, x1 = chunk.x + chunk.x1 + most;
                if (_clipEnabled && !overlaps(x0, y0, x1, y1, box)) continue;
                if (cull && !canBeSeen(transform, toView, x0 + offset.x, y0 + offset.y, x1 + offset.x, y1 + offset.y))
                    continue;
            }
            const size_t end = std::min(set.glyphs.size(), (c + 1) * kGlyphsPerChunk);
            for (size_t k = c * kGlyphsPerChunk; k < end; ++k) {
                const PlacedGlyph& g = set.glyphs[k];
                Texture2D* texture = set.textures[size_t(g.texture)];
                PlacedBox q;
                if (!texture || !glyphInLabel(g, placing, q.x0, q.y0, q.x1, q.y1, &q.src)) continue;
                if (_clipEnabled && !clipBox(q, box)) continue;
                V3F_C4B_T2F_Quad quad = texturedQuad(Rect::ZERO, q.src, texture, color);
                const double x0 = q.x0 + offset.x, y0 = q.y0 + offset.y, x1 = q.x1 + offset.x, y1 = q.y1 + offset.y;
                quad.bl.vertices = transformed(transform, x0, y0);
                quad.br.vertices = transformed(transform, x1, y0);
                quad.tl.vertices = transformed(transform, x0, y1);
                quad.tr.vertices = transformed(transform, x1, y1);
                quads[size_t(g.texture)].push_back(quad);
            }
        }
        for (size_t t = 0; t < quads.size(); ++t) {
            if (quads[t].empty()) continue;
            GLuint name = set.textures[t]->prepareGLTexture();
            if (!name) continue;
            // The quads are in the view's space already.
            QuadCommand command;
            command.init(_globalZOrder, name, _glProgramState, blend, quads[t].data(), ssize_t(quads[t].size()),
                         Mat4::IDENTITY);
            renderer->addCommand(command);
        }
    };
    const float opacity = float(_displayedOpacity) / 255.0f;
    if (_shadowEnabled) {
        emitLayer(_glyphSet, Vec2(_shadowOffset.width, _shadowOffset.height),
                  drawnColor(Color3B(_shadowColor.r, _shadowColor.g, _shadowColor.b), float(_shadowColor.a) * opacity,
                             blend));
    }
    if (!_effectSet.glyphs.empty()) {
        emitLayer(_effectSet, Vec2::ZERO,
                  drawnColor(Color3B(_effectColor.r, _effectColor.g, _effectColor.b), float(_effectColor.a) * opacity,
                             blend));
    }
    Color3B tint(GLubyte(_textColor.r * _displayedColor.r / 255), GLubyte(_textColor.g * _displayedColor.g / 255),
                 GLubyte(_textColor.b * _displayedColor.b / 255));
    emitLayer(_glyphSet, Vec2::ZERO, drawnColor(tint, float(_textColor.a) * opacity, blend));
}

} // namespace cocos2d
