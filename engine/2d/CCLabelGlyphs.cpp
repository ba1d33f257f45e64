// The glyphs a label draws, from its laid-out text: TrueType and system fonts
// from a FreeType atlas (2d/CCFontAtlas.h), each glyph at its pen position on
// the line's baseline, with the outline or glow from an atlas of that effect
// under them; bitmap fonts from their .fnt pages; character maps from
// fixed-size items of one image. Textures come from the director's texture
// cache when there is one.
#include <algorithm>
#include <cmath>

#include "2d/CCDrawQuads.h"
#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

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
} // namespace

void Label::dropPageTextures() {
    for (Texture2D* t : _pageTextures)
        if (t) t->release();
    _pageTextures.clear();
    if (_fontAtlas) _previousFontAtlas = std::move(_fontAtlas);
    _fontAtlas.reset();
    _effectAtlas.reset();
    _drawnTextures.clear();
    _drawnGlyphs.clear();
    _drawnEffect.clear();
    _drawnEffectTextures.clear();
    _glyphPages.clear();
    _effectPages.clear();
    _glyphsDirty = true;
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

void Label::fontGlyphQuads(FontAtlas& atlas, std::vector<GlyphQuad>& quads, std::vector<int>& pages) const {
    pages.clear();
    const float scale = textFontScale();
    if (!(scale > 0)) return;
    const float lineHeight = _layout.lineHeight;
    // The font's line sits in the middle of the label's line (a pixel's
    // difference, or a line height that was set), on a whole pixel so that
    // glyphs stay sharp.
    FontAtlas* font = textFont();
    const float ascender = (font ? font->ascender() : atlas.ascender()) * scale;
    const float fontHeight = (font ? font->ascender() + font->descender() : 0.0f) * scale;
    const Rect box(Vec2::ZERO, getContentSize());
    for (const LabelLetter& letter : _layout.letters) {
        if (letter.code == '\n' || letter.code == ' ') continue;
        const FontGlyph* g = atlas.glyph(letter.code);
        if (!g || g->page < 0 || g->texRect.size.width <= 0 || g->texRect.size.height <= 0) continue;
        float baseline = lineTop(letter.line) - std::round((lineHeight - fontHeight) / 2.0f) - ascender;
        GlyphQuad q;
        q.dest = Rect(letterLeft(letter) + g->bearingX * scale, baseline + (g->bearingY - g->inkHeight) * scale,
                      g->inkWidth * scale, g->inkHeight * scale);
        q.src = g->texRect;
        if (_clipEnabled && !clipQuad(q, box)) continue;
        // Few pages per label: a short search beats a map.
        auto at = std::find(pages.begin(), pages.end(), g->page);
        q.texture = int(at - pages.begin());
        if (at == pages.end()) pages.push_back(g->page);
        quads.push_back(q);
    }
}

// The textures of the pages a label's glyphs come from, the pages then held
// for the label; glyphs of a page without a texture are dropped.
static void texturesOfPages(const std::shared_ptr<FontAtlas>& atlas, const std::vector<int>& pages,
                            std::vector<Label::GlyphQuad>& quads, std::vector<Texture2D*>& textures,
                            FontPageHold& hold) {
    textures.clear();
    bool missing = false;
    for (int page : pages) {
        textures.push_back(atlas->texture(page));
        missing = missing || !textures.back();
    }
    if (missing)
        quads.erase(std::remove_if(quads.begin(), quads.end(),
                                   [&](const Label::GlyphQuad& q) { return !textures[size_t(q.texture)]; }),
                    quads.end());
    hold.set(atlas, pages);
}

void Label::collectEffectGlyphs(std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures) {
    quads.clear();
    textures.clear();
    if (_currLabelEffect != LabelEffect::OUTLINE && _currLabelEffect != LabelEffect::GLOW) return;
    FontAtlas* font = textFont();
    float scale = textFontScale();
    if (!font || !(scale > 0)) return;
    FontAtlas::Layer layer = _currLabelEffect == LabelEffect::OUTLINE ? FontAtlas::Layer::OUTLINE : FontAtlas::Layer::GLOW;
    int width = int(std::lround(std::min(float(FontAtlas::kMaxEffectWidth), effectWidth() / scale)));
    if (!_effectAtlas || _effectAtlas->layer() != layer || _effectAtlas->effectWidth() != std::max(1, width) ||
        _effectAtlas->fontPath() != font->fontPath() || _effectAtlas->pixelSize() != font->pixelSize()) {
        bool ttf = _currentLabelType == LabelType::TTF;
        _effectAtlas = FontAtlas::get(ttf ? _ttfConfig.fontFilePath : _systemFont,
                                      ttf ? _ttfConfig.fontSize : _systemFontSize, layer, width);
    }
    std::shared_ptr<FontAtlas> atlas = _effectAtlas;
    std::vector<int> pages;
    atlas->trim();
    fontGlyphQuads(*atlas, quads, pages);
    texturesOfPages(atlas, pages, quads, textures, _effectPages);
}

void Label::collectGlyphs(std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures) {
    quads.clear();
    textures.clear();
    switch (_currentLabelType) {
    case LabelType::TTF:
    case LabelType::STRING_TEXTURE: {
        if (!textFont()) break;
        std::shared_ptr<FontAtlas> atlas = _fontAtlas;
        std::vector<int> pages;
        // Pages no label holds go first; none go while the glyphs are gathered.
        atlas->trim();
        fontGlyphQuads(*atlas, quads, pages);
        texturesOfPages(atlas, pages, quads, textures, _glyphPages);
        break;
    }
    case LabelType::BMFONT: {
        if (!_bmFont) break;
        for (const LabelLetter& letter : _layout.letters) {
            const BMFontChar* ch = _bmFont->character(letter.code);
            if (!ch || ch->rect.size.width <= 0 || ch->rect.size.height <= 0) continue;
            if (!pageTexture(size_t(ch->page))) continue;
            GlyphQuad q;
            float top = lineTop(letter.line);
            q.dest = Rect(letterLeft(letter) + ch->xOffset, top - ch->yOffset - ch->rect.size.height,
                          ch->rect.size.width, ch->rect.size.height);
            q.src = Rect(ch->rect.origin + _bmImageOffset, ch->rect.size);
            q.texture = ch->page;
            quads.push_back(q);
        }
        textures = _pageTextures;
        break;
    }
    case LabelType::CHARMAP: {
        Texture2D* texture = pageTexture(0);
        if (!texture) break;
        int columns = texture->getPixelsWide() / std::max(1, _charMapItemWidth);
        int rows = texture->getPixelsHigh() / std::max(1, _charMapItemHeight);
        for (const LabelLetter& letter : _layout.letters) {
            if (letter.code == '\n') continue;
            long index = long(letter.code) - long(_charMapStartChar);
            if (index < 0 || columns <= 0 || index >= long(columns) * long(rows)) continue;
            GlyphQuad q;
            float w = float(_charMapItemWidth), h = float(_charMapItemHeight);
            q.dest = Rect(letterLeft(letter), lineTop(letter.line) - h, w, h);
            q.src = Rect(float(index % columns) * w, float(index / columns) * h, w, h);
            q.texture = 0;
            quads.push_back(q);
        }
        textures.push_back(texture);
        break;
    }
    }
}

void Label::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    if (!renderer) return;
    if (_glyphsDirty || !_drawnBox.equals(getContentSize())) {
        collectGlyphs(_drawnGlyphs, _drawnTextures);
        collectEffectGlyphs(_drawnEffect, _drawnEffectTextures);
        _drawnBox = getContentSize();
        _glyphsDirty = false;
    }
    if (_drawnGlyphs.empty()) return;
    const BlendFunc& blend = getBlendFunc();
    auto emitLayer = [&](const std::vector<GlyphQuad>& glyphs, const std::vector<Texture2D*>& textures,
                         const Vec2& offset, const Color4B& color) {
        for (size_t t = 0; t < textures.size(); ++t) {
            GLuint name = textures[t] ? textures[t]->prepareGLTexture() : 0;
            if (!name) continue;
            std::vector<V3F_C4B_T2F_Quad> quads;
            for (const GlyphQuad& g : glyphs)
                if (g.texture == int(t))
                    quads.push_back(texturedQuad(Rect(g.dest.origin + offset, g.dest.size), g.src, textures[t], color));
            if (quads.empty()) continue;
            QuadCommand command;
            command.init(_globalZOrder, name, _glProgramState, blend, quads.data(), ssize_t(quads.size()), transform);
            renderer->addCommand(command);
        }
    };
    auto emit = [&](const Vec2& offset, const Color4B& color) { emitLayer(_drawnGlyphs, _drawnTextures, offset, color); };
    const float opacity = float(_displayedOpacity) / 255.0f;
    if (_shadowEnabled) {
        emit(Vec2(_shadowOffset.width, _shadowOffset.height),
             drawnColor(Color3B(_shadowColor.r, _shadowColor.g, _shadowColor.b), float(_shadowColor.a) * opacity, blend));
    }
    if (!_drawnEffect.empty()) {
        emitLayer(_drawnEffect, _drawnEffectTextures, Vec2::ZERO,
                  drawnColor(Color3B(_effectColor.r, _effectColor.g, _effectColor.b), float(_effectColor.a) * opacity, blend));
    }
    Color3B tint(GLubyte(_textColor.r * _displayedColor.r / 255), GLubyte(_textColor.g * _displayedColor.g / 255),
                 GLubyte(_textColor.b * _displayedColor.b / 255));
    emit(Vec2::ZERO, drawnColor(tint, float(_textColor.a) * opacity, blend));
}

} // namespace cocos2d
