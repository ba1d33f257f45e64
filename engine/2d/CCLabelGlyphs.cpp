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
// Cuts a quad to a box, taking the same share off its source.
bool clipQuad(Label::GlyphQuad& q, const Rect& box) {
    float x0 = std::max(q.dest.getMinX(), box.getMinX()), x1 = std::min(q.dest.getMaxX(), box.getMaxX());
    float y0 = std::max(q.dest.getMinY(), box.getMinY()), y1 = std::min(q.dest.getMaxY(), box.getMaxY());
    if (x1 <= x0 || y1 <= y0) return false;
    float sx = q.src.size.width / q.dest.size.width, sy = q.src.size.height / q.dest.size.height;
    // The source runs down (y down) while the destination runs up.
    Rect src(q.src.origin.x + (x0 - q.dest.getMinX()) * sx, q.src.origin.y + (q.dest.getMaxY() - y1) * sy,
             (x1 - x0) * sx, (y1 - y0) * sy);
    q.dest = Rect(x0, y0, x1 - x0, y1 - y0);
    q.src = src;
    return true;
}

// Whether a rectangle of a node's space (at z 0) can show through a
// transform to clip space: not when all its corners lie beyond one side of
// the view (each side is a plane in clip space, so the rectangle between
// the corners lies beyond it too).
bool canBeSeen(const Mat4& toClip, const Rect& r) {
    const float* m = toClip.m;
    const float xs[2] = {r.getMinX(), r.getMaxX()}, ys[2] = {r.getMinY(), r.getMaxY()};
    int left = 0, right = 0, below = 0, above = 0;
    for (float x : xs) {
        for (float y : ys) {
            float cx = m[0] * x + m[4] * y + m[12];
            float cy = m[1] * x + m[5] * y + m[13];
            float cw = m[3] * x + m[7] * y + m[15];
            left += cx < -cw;
            right += cx > cw;
            below += cy < -cw;
            above += cy > cw;
        }
    }
    return left < 4 && right < 4 && below < 4 && above < 4;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}
} // namespace

// --- the kept glyphs

void Label::GlyphSet::clear() {
    glyphs.clear();
    pages.clear();
    uses.clear();
    textures.clear();
    chunks.clear();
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
}

void Label::GlyphSet::reserveFor(size_t more) {
    // Room grows by half at least, so that glyphs added a few at a time
    // (typing) do not copy the whole set each time.
    size_t needed = glyphs.size() + more;
    if (needed > glyphs.capacity()) glyphs.reserve(std::max(needed, glyphs.capacity() * 3 / 2));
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
    const std::vector<LabelLetter>& letters = label._layout.letters;
    for (size_t first = chunks.size() * kGlyphsPerChunk; first < glyphs.size(); first += kGlyphsPerChunk) {
        const size_t end = std::min(glyphs.size(), first + kGlyphsPerChunk);
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (size_t k = first; k < end; ++k) {
            Rect d, src;
            if (!label.placedGlyph(glyphs[k], placing, &d, &src)) continue;
            x0 = std::min(x0, d.getMinX());
            y0 = std::min(y0, d.getMinY());
            x1 = std::max(x1, d.getMaxX());
            y1 = std::max(y1, d.getMaxY());
        }
        GlyphChunk chunk{letters[glyphs[first].letter].line, letters[glyphs[end - 1].letter].line,
                         x0 <= x1 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect::ZERO};
        chunks.push_back(chunk);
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

bool Label::placedGlyph(const PlacedGlyph& g, const GlyphPlacing& placing, Rect* dest, Rect* src) const {
    const LabelLetter& letter = _layout.letters[g.letter];
    switch (_currentLabelType) {
    case LabelType::TTF:
    case LabelType::STRING_TEXTURE: {
        const FontGlyph* f = g.source.font;
        const float scale = placing.scale;
        *dest = Rect(letter.x + f->bearingX * scale, placing.baseline + (f->bearingY - f->inkHeight) * scale,
                     f->inkWidth * scale, f->inkHeight * scale);
        *src = f->texRect;
        return true;
    }
    case LabelType::BMFONT: {
        const BMFontChar* ch = g.source.bitmap;
        *dest = Rect(letter.x + ch->xOffset, -ch->yOffset - ch->rect.size.height, ch->rect.size.width,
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
        *dest = Rect(letter.x, -h, w, h);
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
    const std::vector<LabelLetter>& letters = _layout.letters;
    set.reserveFor(letters.size() - std::min(fromLetter, letters.size()));
    for (size_t i = fromLetter; i < letters.size(); ++i) {
        const LabelLetter& letter = letters[i];
        if (letter.code == '\n' || letter.code == ' ') continue;
        const FontGlyph* g = atlas.glyph(letter.code);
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
    const std::vector<LabelLetter>& letters = _layout.letters;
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
        GlyphQuad q;
        if (index[size_t(g.texture)] < 0 || !placedGlyph(g, placing, &q.dest, &q.src)) continue;
        q.dest.origin += lineOrigin(_layout.letters[g.letter].line);
        q.texture = index[size_t(g.texture)];
        if (_clipEnabled && !clipQuad(q, box)) continue;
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
    Mat4 toClip;
    if (cull) {
        Director* director = Director::getInstance();
        toClip = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                 director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW) * transform;
    }
    const Rect box(Vec2::ZERO, getContentSize());
    const BlendFunc& blend = getBlendFunc();
    const GlyphPlacing placing = glyphPlacing();
    auto emitLayer = [&](const GlyphSet& set, const Vec2& offset, const Color4B& color) {
        std::vector<std::vector<V3F_C4B_T2F_Quad>> quads(set.textures.size());
        for (size_t c = 0; c < set.chunks.size(); ++c) {
            const GlyphChunk& chunk = set.chunks[c];
            if (cull || _clipEnabled) {
                float least = 0, most = 0;
                alignmentShifts(chunk.firstLine, chunk.lastLine, &least, &most);
                float top = lineTop(chunk.firstLine), bottom = lineTop(chunk.lastLine);
                float y0 = std::min(top, bottom) + chunk.box.getMinY(), y1 = std::max(top, bottom) + chunk.box.getMaxY();
                float x0 = chunk.box.getMinX() + least, x1 = chunk.box.getMaxX() + most;
                Rect placed(x0, y0, x1 - x0, y1 - y0);
                if (_clipEnabled && !overlaps(placed, box)) continue;
                if (cull && !canBeSeen(toClip, Rect(placed.origin + offset, placed.size))) continue;
            }
            const size_t end = std::min(set.glyphs.size(), (c + 1) * kGlyphsPerChunk);
            for (size_t k = c * kGlyphsPerChunk; k < end; ++k) {
                const PlacedGlyph& g = set.glyphs[k];
                Texture2D* texture = set.textures[size_t(g.texture)];
                GlyphQuad q;
                if (!texture || !placedGlyph(g, placing, &q.dest, &q.src)) continue;
                q.dest.origin += lineOrigin(_layout.letters[g.letter].line);
                if (_clipEnabled && !clipQuad(q, box)) continue;
                quads[size_t(g.texture)].push_back(
                    texturedQuad(Rect(q.dest.origin + offset, q.dest.size), q.src, texture, color));
            }
        }
        for (size_t t = 0; t < quads.size(); ++t) {
            if (quads[t].empty()) continue;
            GLuint name = set.textures[t]->prepareGLTexture();
            if (!name) continue;
            QuadCommand command;
            command.init(_globalZOrder, name, _glProgramState, blend, quads[t].data(), ssize_t(quads[t].size()),
                         transform);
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
