// The glyphs a label draws, from its laid-out text: TrueType and system fonts
// from a FreeType atlas (2d/CCFontAtlas.h), each glyph fitted into its
// character cell; bitmap fonts from their .fnt pages; character maps from
// fixed-size items of one image. Textures come from the director's texture
// cache when there is one.
#include <algorithm>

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
    _fontAtlas.reset();
    _drawnTextures.clear();
    _drawnGlyphs.clear();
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

void Label::collectGlyphs(std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures) {
    quads.clear();
    textures.clear();
    const float lineHeight = _layout.lineHeight;
    switch (_currentLabelType) {
    case LabelType::TTF:
    case LabelType::STRING_TEXTURE: {
        if (!_fontAtlas) {
            bool ttf = _currentLabelType == LabelType::TTF;
            _fontAtlas = FontAtlas::get(ttf ? _ttfConfig.fontFilePath : _systemFont,
                                        ttf ? _ttfConfig.fontSize : _systemFontSize);
        }
        FontAtlas& atlas = *_fontAtlas;
        // The font's line, squeezed when it is higher than the label's line.
        float fontHeight = atlas.ascender() + atlas.descender();
        float vScale = fontHeight > lineHeight && fontHeight > 0 ? lineHeight / fontHeight : 1.0f;
        for (const LabelLetter& letter : _layout.letters) {
            if (letter.code == '\n' || letter.code == ' ') continue;
            const FontGlyph* g = atlas.glyph(letter.code);
            if (!g || g->texRect.size.width <= 0 || g->texRect.size.height <= 0) continue;
            float cellWidth = fontAdvance(letter.code) - _additionalKerning;
            if (cellWidth <= 0) continue;
            float cellLeft = letterLeft(letter) + (letter.width - cellWidth) / 2.0f;
            float top = lineTop(letter.line);
            float baseline = top - (lineHeight - fontHeight * vScale) / 2.0f - atlas.ascender() * vScale;
            // Ink wider than the cell is narrowed to it, and centred in it.
            float inkWidth = g->texRect.size.width;
            float hScale = inkWidth > cellWidth ? cellWidth / inkWidth : 1.0f;
            GlyphQuad q;
            q.dest = Rect(cellLeft + (cellWidth - inkWidth * hScale) / 2.0f,
                          baseline + (g->bearingY - g->texRect.size.height) * vScale, inkWidth * hScale,
                          g->texRect.size.height * vScale);
            q.src = g->texRect;
            q.texture = 0;
            if (clipQuad(q, Rect(cellLeft, top - lineHeight, cellWidth, lineHeight))) quads.push_back(q);
        }
        if (!quads.empty()) {
            Texture2D* texture = atlas.texture();
            if (texture)
                textures.push_back(texture);
            else
                quads.clear();
        }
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
        _drawnBox = getContentSize();
        _glyphsDirty = false;
    }
    const std::vector<GlyphQuad>& glyphs = _drawnGlyphs;
    const std::vector<Texture2D*>& textures = _drawnTextures;
    if (glyphs.empty()) return;
    const BlendFunc& blend = getBlendFunc();
    auto emit = [&](const Vec2& offset, const Color4B& color) {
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
    const float opacity = float(_displayedOpacity) / 255.0f;
    if (_shadowEnabled) {
        emit(Vec2(_shadowOffset.width, _shadowOffset.height),
             drawnColor(Color3B(_shadowColor.r, _shadowColor.g, _shadowColor.b), float(_shadowColor.a) * opacity, blend));
    }
    Color3B tint(GLubyte(_textColor.r * _displayedColor.r / 255), GLubyte(_textColor.g * _displayedColor.g / 255),
                 GLubyte(_textColor.b * _displayedColor.b / 255));
    emit(Vec2::ZERO, drawnColor(tint, float(_textColor.a) * opacity, blend));
}

} // namespace cocos2d
