// The glyphs labels draw, without GL: FreeType glyphs of the default font at
// their advances, kerning and baselines, with the outline and glow layers
// around them; bitmap-font characters at their .fnt places with kerning,
// character-map items, all within the label's box and moved by its alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "2d/CCFontAtlas.h"
#include "2d/CCLabel.h"
#include "base/CCConfiguration.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"

using namespace cocos2d;

namespace {
std::string fixture(const char* name) { return std::string(LV_PIXEL_FIXTURES) + "/" + name; }

bool inside(const Rect& r, const Size& box) {
    return r.getMinX() >= -0.001f && r.getMinY() >= -0.001f && r.getMaxX() <= box.width + 0.001f &&
           r.getMaxY() <= box.height + 0.001f;
}

struct Held {
    explicit Held(Label* l) : label(l) { if (label) label->retain(); }
    ~Held() { if (label) label->release(); }
    Label* label;
};
} // namespace

TEST(EngineLabelGlyphs, FreeTypeRasterisesTheDefaultFont) {
    auto atlas = FontAtlas::get("", 24);
    ASSERT_EQ(atlas->fontPath(), FontAtlas::defaultFontPath());
    const FontGlyph* a = atlas->glyph('A');
    ASSERT_NE(a, nullptr);
    ASSERT_GT(a->texRect.size.width, 4);
    ASSERT_GT(a->texRect.size.height, 10);
    EXPECT_GT(a->advance, 10);
    // Some of the glyph's pixels are covered, none of the atlas outside glyphs.
    int covered = 0;
    for (int y = 0; y < int(a->texRect.size.height); ++y)
        for (int x = 0; x < int(a->texRect.size.width); ++x)
            covered += atlas->pixels(a->page)[(size_t(a->texRect.origin.y + y) * size_t(atlas->pageWidth(a->page)) +
                                        size_t(a->texRect.origin.x + x)) * 4 + 3] > 128;
    EXPECT_GT(covered, 20);
    EXPECT_EQ(atlas->glyph('A'), a) << "rasterised once";
    EXPECT_EQ(atlas->glyph(' ')->texRect.size.width, 0) << "a blank has no ink";
    EXPECT_EQ(FontAtlas::get("no/such/font.ttf", 24), atlas) << "an unreadable font is the default one";
    EXPECT_NE(FontAtlas::get("", 12), atlas) << "one atlas per size";
}

TEST(EngineLabelGlyphs, TrueTypeGlyphsFollowTheFontsAdvances) {
    Held held(Label::createWithTTF(TTFConfig("no-such.ttf", 20), "Wiggly\nmW"));
    Label* label = held.label;
    ASSERT_NE(label, nullptr);
    auto font = FontAtlas::get("", 20);
    std::vector<Label::GlyphQuad> quads;
    std::vector<Texture2D*> textures;
    label->collectGlyphs(quads, textures);
    ASSERT_EQ(quads.size(), 8u);
    ASSERT_EQ(textures.size(), 1u);
    ASSERT_NE(textures[0], nullptr);
    // The box: the wider line's advances and kerning, two of the font's lines.
    auto lineWidth = [&](const std::string& text) {
        float w = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            w += font->glyph(uint32_t(text[i]))->advance;
            if (i + 1 < text.size()) w += font->kerning(uint32_t(text[i]), uint32_t(text[i + 1]));
        }
        return w;
    };
    const Size box = label->getContentSize();
    EXPECT_FLOAT_EQ(box.width, std::max(lineWidth("Wiggly"), lineWidth("mW")));
    EXPECT_FLOAT_EQ(box.height, 2 * font->lineHeight());
    EXPECT_GT(lineWidth("mW"), 2 * lineWidth("ii")) << "letters are not cells of one width";
    // Each glyph at its pen position plus its bearing, on its line's baseline.
    const float baseline =
        box.height - font->ascender() - std::round((font->lineHeight() - font->ascender() - font->descender()) / 2);
    const FontGlyph* W = font->glyph('W');
    const FontGlyph* i = font->glyph('i');
    EXPECT_FLOAT_EQ(quads[0].dest.getMinX(), W->bearingX);
    EXPECT_FLOAT_EQ(quads[0].dest.getMaxY(), baseline + W->bearingY);
    EXPECT_FLOAT_EQ(quads[0].dest.size.width, W->texRect.size.width) << "not narrowed";
    EXPECT_FLOAT_EQ(quads[1].dest.getMinX(), W->advance + font->kerning('W', 'i') + i->bearingX);
    // Second line below the first; 'm' at its start.
    EXPECT_LT(quads[6].dest.getMaxY(), box.height - font->lineHeight() + 0.001f);
    EXPECT_FLOAT_EQ(quads[6].dest.getMinX(), font->glyph('m')->bearingX);
    for (size_t k = 0; k < quads.size(); ++k) {
        EXPECT_TRUE(inside(quads[k].dest, Size(box.width + 1, box.height))) << k;
        EXPECT_GT(quads[k].dest.size.width, 1) << k;
    }
    // Sizes between the atlas's whole pixels scale what they measure.
    Held half(Label::createWithTTF(TTFConfig("no-such.ttf", 20), "Wiggly"));
    half.label->setTTFConfig(TTFConfig("no-such.ttf", 10.4f));
    auto ten = FontAtlas::get("", 10);
    EXPECT_NEAR(half.label->getContentSize().height, ten->lineHeight() * 1.04f, 0.01f);

    // Centred in wider dimensions: the ink moves right, within the box.
    label->setString("ii");
    label->setDimensions(100, 40);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->collectGlyphs(quads, textures);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_GT(quads[0].dest.getMinX(), 38);
    EXPECT_LT(quads[1].dest.getMaxX(), 62);
    EXPECT_GT(quads[0].dest.getMinY(), 8);
    EXPECT_LT(quads[0].dest.getMaxY(), 32);
}

TEST(EngineLabelGlyphs, OutlineAndGlowSurroundTheGlyphs) {
    auto plain = FontAtlas::get("", 32);
    const FontGlyph g = *plain->glyph('I');
    // Rows of (layer, width, how far the layer reaches past the ink).
    const struct {
        FontAtlas::Layer layer;
        int width;
        float reach;
    } rows[] = {{FontAtlas::Layer::OUTLINE, 1, 1}, {FontAtlas::Layer::OUTLINE, 3, 3},
                {FontAtlas::Layer::OUTLINE, 1000, float(FontAtlas::kMaxEffectWidth)},
                {FontAtlas::Layer::GLOW, 4, 4}};
    for (const auto& row : rows) {
        auto atlas = FontAtlas::get("", 32, row.layer, row.width);
        const FontGlyph* e = atlas->glyph('I');
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->advance, g.advance) << row.width << ": the pen moves as for the glyph";
        EXPECT_NEAR(g.bearingX - e->bearingX, row.reach, 1.01f) << row.width;
        EXPECT_NEAR(e->bearingY - g.bearingY, row.reach, 1.01f) << row.width;
        EXPECT_NEAR(e->texRect.size.width - g.texRect.size.width, 2 * row.reach, 2.01f) << row.width;
        EXPECT_NE(atlas, plain);
    }
    auto glow = FontAtlas::get("", 32, FontAtlas::Layer::GLOW, 4);
    const FontGlyph* e = glow->glyph('I');
    // The glow fades out: its middle is stronger than its edge.
    auto alpha = [&](int x, int y) {
        return glow->pixels(e->page)[(size_t(e->texRect.origin.y + y) * size_t(glow->pageWidth(e->page)) + size_t(e->texRect.origin.x + x)) * 4 + 3];
    };
    int midY = int(e->texRect.size.height / 2), midX = int(e->texRect.size.width / 2);
    EXPECT_GT(alpha(midX, midY), 200);
    EXPECT_LT(alpha(0, midY), alpha(midX, midY) / 2);
}

TEST(EngineLabelGlyphs, BitmapFontCharactersAtTheirPlaces) {
    Held held(Label::createWithBMFont(fixture("glyphs.fnt"), "AB C\nA"));
    Label* label = held.label;
    ASSERT_NE(label, nullptr);
    std::vector<Label::GlyphQuad> quads;
    std::vector<Texture2D*> textures;
    label->collectGlyphs(quads, textures);
    ASSERT_EQ(textures.size(), 1u);
    ASSERT_NE(textures[0], nullptr);
    EXPECT_EQ(textures[0]->getPixelsWide(), 32);
    ASSERT_EQ(quads.size(), 4u);
    // 'A' advances 10 less its kerning of 2 before 'B'; ' ' 6; lines of 16.
    EXPECT_EQ(label->getContentSize().width, 8 + 8 + 6 + 12);
    EXPECT_EQ(label->getContentSize().height, 32);
    const Rect expected[] = {Rect(1, 32 - 2 - 12, 8, 12), Rect(9, 18, 6, 12), Rect(23, 18, 10, 12), Rect(1, 2, 8, 12)};
    const Rect sources[] = {Rect(0, 0, 8, 12), Rect(9, 0, 6, 12), Rect(16, 0, 10, 12), Rect(0, 0, 8, 12)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(quads[i].dest.equals(expected[i])) << i << ": " << quads[i].dest.origin.x << ","
                                                        << quads[i].dest.origin.y;
        EXPECT_TRUE(quads[i].src.equals(sources[i])) << i;
        EXPECT_EQ(quads[i].texture, 0);
    }
}

TEST(EngineLabelGlyphs, CharacterMapItems) {
    Held held(Label::createWithCharMap(fixture("charmap.plist")));
    Label* label = held.label;
    ASSERT_NE(label, nullptr);
    label->setString("09x");
    std::vector<Label::GlyphQuad> quads;
    std::vector<Texture2D*> textures;
    label->collectGlyphs(quads, textures);
    ASSERT_EQ(textures.size(), 1u);
    ASSERT_EQ(quads.size(), 2u) << "'x' is past the map";
    EXPECT_TRUE(quads[0].dest.equals(Rect(0, 0, 8, 12)));
    EXPECT_TRUE(quads[0].src.equals(Rect(0, 0, 8, 12)));
    EXPECT_TRUE(quads[1].dest.equals(Rect(8, 0, 8, 12)));
    EXPECT_TRUE(quads[1].src.equals(Rect(72, 0, 8, 12)));
}

TEST(EngineLabelGlyphs, PagesOpenGrowAndGo) {
    // Many distinct glyphs fill several pages; one label draws from all of
    // them, each quad naming its page's texture.
    auto font = FontAtlas::get("", 200);
    std::string text;
    for (uint32_t c = 0x410; c < 0x410 + 64; ++c) text += std::string(1, char(0xC0 | (c >> 6))) + char(0x80 | (c & 0x3F));
    for (char c = '!'; c <= '~'; ++c) text += c;
    Held held(Label::createWithSystemFont(text, "", 200));
    std::vector<Label::GlyphQuad> quads;
    std::vector<Texture2D*> textures;
    held.label->collectGlyphs(quads, textures);
    EXPECT_EQ(quads.size(), size_t(64 + 94));
    ASSERT_GT(textures.size(), 1u) << "several pages";
    for (const auto& q : quads) {
        ASSERT_LT(size_t(q.texture), textures.size());
        EXPECT_NE(textures[size_t(q.texture)], nullptr);
    }
    const size_t busy = font->pageBytes();
    const int busyPages = font->livePages();
    // The label moves on to one glyph: the pages it no longer draws from go,
    // and their glyphs come back when asked for.
    held.label->setString("z");
    held.label->collectGlyphs(quads, textures);
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_LT(font->livePages(), busyPages);
    EXPECT_LT(font->pageBytes(), busy / 2);
    const FontGlyph* again = font->glyph('!');
    EXPECT_TRUE(again->rasterised);
    EXPECT_GE(again->page, 0);
    EXPECT_GT(again->texRect.size.width, 0);
}

TEST(EngineLabelGlyphs, LabelsThatNeverDrawKeepOnlyTheirTextsPages) {
    // A label that never draws (hidden, off stage, used to measure) set to
    // 40 texts of 50 new characters at 100 px: some fifty pages' worth in
    // all. The full pages no label draws from go as it lays out each text,
    // while the pages a label beside it drew from stay.
    auto font = FontAtlas::get("", 100);
    Held shown(Label::createWithSystemFont("Shown", "", 100));
    std::vector<Label::GlyphQuad> quads;
    std::vector<Texture2D*> textures;
    shown.label->collectGlyphs(quads, textures);
    ASSERT_EQ(quads.size(), 5u);
    std::vector<const FontGlyph*> shownGlyphs;
    std::vector<int> shownPages;
    for (char c : std::string("Shown")) {
        shownGlyphs.push_back(font->glyph(uint32_t(c)));
        shownPages.push_back(shownGlyphs.back()->page);
    }
    std::vector<uint32_t> codes;
    for (uint32_t c = 0x100; c < 0x250; ++c) codes.push_back(c);       // Latin extended
    for (uint32_t c = 0x370; c < 0x400; ++c) codes.push_back(c);       // Greek
    for (uint32_t c = 0x400; c < 0x500; ++c) codes.push_back(c);       // Cyrillic
    for (uint32_t c = 0x1E00; c < 0x1F00; ++c) codes.push_back(c);     // Latin additional
    for (uint32_t c = 0x2190; c < 0x2312; ++c) codes.push_back(c);     // arrows, maths
    for (uint32_t c = 0x2500; c < 0x269D; ++c) codes.push_back(c);     // boxes, shapes, signs
    for (uint32_t c = 0x2801; c < 0x2900; ++c) codes.push_back(c);     // braille
    ASSERT_GE(codes.size(), 2000u);
    codes.resize(2000);
    auto utf8 = [](uint32_t c) {
        std::string s;
        if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
        } else {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
        }
        s += char(0x80 | (c & 0x3F));
        return s;
    };
    Held hidden(Label::createWithSystemFont("", "", 100));
    size_t most = 0;
    for (size_t i = 0; i < codes.size(); i += 50) {
        std::string text;
        for (size_t k = i; k < i + 50; ++k) text += utf8(codes[k]);
        hidden.label->setString(text);
        ASSERT_GT(hidden.label->getContentSize().width, 1000) << "text " << i / 50 << " measured";
        most = std::max(most, font->pageBytes());
    }
    EXPECT_LT(most, size_t(8) << 20) << "at most " << most / 1048576.0 << " MiB of pages alive";
    // The shown label's glyphs were not let go: still on the pages it drew from.
    for (size_t k = 0; k < shownGlyphs.size(); ++k) {
        EXPECT_TRUE(shownGlyphs[k]->rasterised) << "glyph " << k << " of the shown label";
        EXPECT_EQ(shownGlyphs[k]->page, shownPages[k]);
        EXPECT_TRUE(font->pageAlive(shownPages[k]));
    }
}

TEST(EngineLabelGlyphs, LargeGlyphsGetPagesOfTheirOwnWithinTheTextureLimit) {
    // Larger than a shared page (a long arrow, wider than 1.5 em): a page
    // of its own size.
    auto big = FontAtlas::get("", 512);
    const FontGlyph* W = big->glyph(0x27F7);
    ASSERT_GE(W->page, 0);
    EXPECT_GT(W->inkWidth, float(FontAtlas::kPageWidth - 2));
    EXPECT_EQ(big->pageWidth(W->page), int(W->inkWidth) + 2);
    EXPECT_FLOAT_EQ(W->texRect.size.width, W->inkWidth);
    // Past the texture limit: scaled down to fit, drawn at the ink's size.
    Configuration* config = Configuration::getInstance();
    Value saved = config->getValue("gl.max_texture_size");
    config->setValue("gl.max_texture_size", Value(128));
    Held held(Label::createWithSystemFont("M", "", 301));
    std::vector<Label::GlyphQuad> quads;
    std::vector<Texture2D*> textures;
    held.label->collectGlyphs(quads, textures);
    config->setValue("gl.max_texture_size", saved);
    auto capped = FontAtlas::get("", 301);
    const FontGlyph* M = capped->glyph('M');
    ASSERT_GE(M->page, 0);
    EXPECT_LE(capped->pageWidth(M->page), 128);
    EXPECT_LE(capped->pageHeight(M->page), 128);
    EXPECT_GT(M->inkHeight, 200);
    EXPECT_LE(M->texRect.size.height, 126);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].dest.size.height, M->inkHeight);
    EXPECT_FLOAT_EQ(quads[0].src.size.height, M->texRect.size.height);
    // Its coverage survived the shrinking.
    int covered = 0;
    const auto& px = capped->pixels(M->page);
    for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 128;
    EXPECT_GT(covered, 500);
}
