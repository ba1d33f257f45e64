// The glyphs labels draw, without GL: FreeType glyphs of the default font
// fitted into their character cells, bitmap-font characters at their .fnt
// places with kerning, character-map items, all within the label's box and
// moved by its alignment.
#include <gtest/gtest.h>

#include "2d/CCFontAtlas.h"
#include "2d/CCLabel.h"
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
            covered += atlas->pixels()[(size_t(a->texRect.origin.y + y) * size_t(atlas->width()) +
                                        size_t(a->texRect.origin.x + x)) * 4 + 3] > 128;
    EXPECT_GT(covered, 20);
    EXPECT_EQ(atlas->glyph('A'), a) << "rasterised once";
    EXPECT_EQ(atlas->glyph(' ')->texRect.size.width, 0) << "a blank has no ink";
    EXPECT_EQ(FontAtlas::get("no/such/font.ttf", 24), atlas) << "an unreadable font is the default one";
    EXPECT_NE(FontAtlas::get("", 12), atlas) << "one atlas per size";
}

TEST(EngineLabelGlyphs, TrueTypeGlyphsStayInTheirCells) {
    Held held(Label::createWithTTF(TTFConfig("no-such.ttf", 20), "Wiggly\nmW"));
    Label* label = held.label;
    ASSERT_NE(label, nullptr);
    std::vector<Label::GlyphQuad> quads;
    std::vector<Texture2D*> textures;
    label->collectGlyphs(quads, textures);
    ASSERT_EQ(quads.size(), 8u);
    ASSERT_EQ(textures.size(), 1u);
    ASSERT_NE(textures[0], nullptr);
    const Size box = label->getContentSize();  // 6 cells of 12 by 2 lines of 24
    EXPECT_EQ(box.width, 72);
    EXPECT_EQ(box.height, 48);
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_TRUE(inside(quads[i].dest, box)) << i;
        EXPECT_GT(quads[i].dest.size.width, 1) << i;
    }
    // 'W' is wider than its 12-pixel cell and is narrowed into it.
    EXPECT_LE(quads[0].dest.size.width, 12.001f);
    EXPECT_GE(quads[0].dest.getMinX(), 0);
    // Second line below the first; 'm' in the first cell of it.
    EXPECT_LT(quads[6].dest.getMaxY(), 24.001f);
    EXPECT_GT(quads[1].dest.getMinY(), 23.999f);
    EXPECT_LT(quads[6].dest.getMaxX(), 12.001f);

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
