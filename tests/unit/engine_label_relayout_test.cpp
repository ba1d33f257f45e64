// A label's text changed a little at a time (typing, Backspace, a changed
// end or middle) is laid out again from where the change can move letters,
// and its kept glyphs are gathered again from there: after every change the
// layout and the glyphs are those of a label made afresh with the text, for
// every kind of font, wrapping, alignment and kerning, with characters of
// every UTF-8 length and bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "2d/CCTextFieldTTF.h"
#include "renderer/CCTexture2D.h"

using namespace cocos2d;

namespace {

std::string fixture(const char* name) { return std::string(LV_PIXEL_FIXTURES) + "/" + name; }

struct Random {
    unsigned state;
    unsigned next(unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }
};

// A change to a text: more at the end, less at the end (possibly inside a
// character), a new end from somewhere, a piece put in or taken out of the
// middle, one byte changed.
std::string edit(const std::string& text, Random& rnd, const std::vector<std::string>& alphabet) {
    auto piece = [&](unsigned most) {
        std::string s;
        for (unsigned k = 1 + rnd.next(most); k > 0; --k) s += alphabet[rnd.next(unsigned(alphabet.size()))];
        return s;
    };
    size_t at = text.empty() ? 0 : rnd.next(unsigned(text.size() + 1));
    switch (rnd.next(7)) {
    case 0:
    case 1:
        return text + piece(3);
    case 2:
        return text.substr(0, text.size() - std::min(text.size(), size_t(1 + rnd.next(3))));
    case 3:
        return text.substr(0, at) + piece(12);
    case 4:
        return text.substr(0, at) + piece(4) + text.substr(at);
    case 5:
        return text.substr(0, at) + text.substr(std::min(text.size(), at + 1 + rnd.next(6)));
    default:
        if (text.empty()) return piece(20);
        std::string changed = text;
        changed[at == text.size() ? at - 1 : at] = alphabet[rnd.next(unsigned(alphabet.size()))][0];
        return changed;
    }
}

size_t samePrefix(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

void expectSameLayout(const LabelLayout& got, const LabelLayout& want, const std::string& where) {
    ASSERT_EQ(got.letters.size(), want.letters.size()) << where;
    for (size_t i = 0; i < got.letters.size(); ++i) {
        const LabelLetter &g = got.letters[i], &w = want.letters[i];
        ASSERT_TRUE(g.code == w.code && g.line == w.line && g.x == w.x && g.width == w.width && g.byte == w.byte)
            << where << ": letter " << i << " is " << g.code << " line " << g.line << " at " << g.x << " (" << g.width
            << "), not " << w.code << " line " << w.line << " at " << w.x << " (" << w.width << ")";
    }
    ASSERT_EQ(got.lineWidths, want.lineWidths) << where;
    ASSERT_EQ(got.width, want.width) << where;
}

const std::vector<std::string> kAlphabet = {"a",   "b",           "w",    "i",   " ",    " ",   "  ", "\n",
                                            "ab ", "\xC3\xA9",    "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                            "\xC3", "\x80",       "wwwwwwwwwwww"};

} // namespace

TEST(EngineLabelRelayout, ResumedLayoutsAreFreshLayouts) {
    auto advance = [](uint32_t c) { return c == 'i' ? 3.0f : c == ' ' ? 4.0f : 5.0f + float(c % 7) * 0.75f; };
    auto mild = [](uint32_t a, uint32_t b) { return float(int((a * 31 + b) % 5) - 2) * 0.5f; };
    // Pulls some letters back past their own advance: lines no longer only grow.
    auto backward = [](uint32_t a, uint32_t b) { return (a + b) % 9 == 0 ? -20.0f : 0.0f; };
    const struct {
        float maxWidth;
        bool breakWithoutSpace;
        std::function<float(uint32_t, uint32_t)> kerning;
    } rows[] = {{0, false, nullptr},  {0, false, mild},  {30, false, nullptr}, {57.5f, false, mild},
                {200, false, mild},   {45, true, mild},  {0, false, backward}, {60, false, backward},
                {8, false, nullptr},  {40, true, backward}};
    for (size_t r = 0; r < sizeof(rows) / sizeof(rows[0]); ++r) {
        const auto& row = rows[r];
        Random rnd{unsigned(r) * 7919u + 1u};
        std::string text;
        LabelLayout kept = layoutLabelText(text, advance, 20, row.maxWidth, row.breakWithoutSpace, row.kerning);
        for (int step = 0; step < 400; ++step) {
            std::string next = edit(text, rnd, kAlphabet);
            size_t from = relayoutLabelText(kept, next, samePrefix(text, next), advance, 20, row.maxWidth,
                                            row.breakWithoutSpace, row.kerning);
            LabelLayout fresh = layoutLabelText(next, advance, 20, row.maxWidth, row.breakWithoutSpace, row.kerning);
            std::string where = "row " + std::to_string(r) + " step " + std::to_string(step);
            expectSameLayout(kept, fresh, where);
            if (HasFatalFailure()) return;
            EXPECT_LE(from, kept.letters.size()) << where;
            text = next;
        }
    }
}

TEST(EngineLabelRelayout, PastesGrowingAndShrinkingPastMappedSizesKeepTheirLetters) {
    // Letters of a few MiB live in mappings of their own, smaller ones on
    // the heap: a text pasted bigger and bigger, then cut back, moves its
    // letters between the two both ways, and each layout is the fresh one.
    auto advance = [](uint32_t c) { return c == ' ' ? 4.0f : 6.0f; };
    auto words = [](size_t n) {
        std::string s;
        while (s.size() < n) s += "word ";
        s.resize(n);
        return s;
    };
    for (float maxWidth : {0.0f, 300.0f}) {
        std::string text;
        LabelLayout kept = layoutLabelText(text, advance, 20, maxWidth, false);
        for (size_t size : {size_t(100000), size_t(300000), size_t(700000), size_t(1500000), size_t(40000),
                            size_t(900000), size_t(0)}) {
            std::string next = words(size);
            relayoutLabelText(kept, next, samePrefix(text, next), advance, 20, maxWidth, false);
            const std::string where = std::to_string(size) + " letters, width " + std::to_string(maxWidth);
            expectSameLayout(kept, layoutLabelText(next, advance, 20, maxWidth, false), where);
            if (HasFatalFailure()) return;
            // Cut back, the room follows the text.
            EXPECT_LE(kept.letters.capacity(), 4 * std::max<size_t>(size, 1)) << where;
            text = next;
        }
    }
}

TEST(EngineLabelRelayout, TypingAtTheEndLaysOutOnlyTheEnd) {
    // A long line, a long paragraph wrapped at spaces, and one long word
    // wrapped anywhere: typing and Backspace at the end resume near the end.
    auto advance = [](uint32_t c) { return c == ' ' ? 4.0f : 6.0f; };
    const struct {
        std::string text;
        float maxWidth;
    } rows[] = {{std::string(20000, 'a'), 0}, {[] {
                                                   std::string s;
                                                   while (s.size() < 20000) s += "word ";
                                                   return s;
                                               }(),
                                               300},
                {"\n" + std::string(20000, 'a'), 300}};
    for (const auto& row : rows) {
        LabelLayout layout = layoutLabelText(row.text, advance, 20, row.maxWidth, false);
        std::string typed = row.text + "xy";
        size_t from = relayoutLabelText(layout, typed, row.text.size(), advance, 20, row.maxWidth, false);
        EXPECT_GE(from, row.text.size() - 8) << row.maxWidth;
        from = relayoutLabelText(layout, row.text, row.text.size(), advance, 20, row.maxWidth, false);
        EXPECT_GE(from, row.text.size() - 8) << row.maxWidth;
        expectSameLayout(layout, layoutLabelText(row.text, advance, 20, row.maxWidth, false), "back");
    }
}

namespace {

struct Held {
    explicit Held(Label* l) : label(l) { if (label) label->retain(); }
    ~Held() { if (label) label->release(); }
    Label* label;
};

// The glyphs as drawn, each with its texture rather than an index.
struct Drawn {
    Rect dest, src;
    Texture2D* texture;
};

std::vector<Drawn> drawnOf(Label* label, bool effect) {
    std::vector<Label::GlyphQuad> quads;
    std::vector<Texture2D*> textures;
    if (effect)
        label->collectEffectGlyphs(quads, textures);
    else
        label->collectGlyphs(quads, textures);
    std::vector<Drawn> out;
    for (const auto& q : quads) out.push_back({q.dest, q.src, textures[size_t(q.texture)]});
    return out;
}

void expectSameGlyphs(Label* got, Label* want, const std::string& where) {
    ASSERT_TRUE(got->getContentSize().equals(want->getContentSize())) << where;
    expectSameLayout(got->getTextLayout(), want->getTextLayout(), where);
    for (bool effect : {false, true}) {
        std::vector<Drawn> g = drawnOf(got, effect), w = drawnOf(want, effect);
        ASSERT_EQ(g.size(), w.size()) << where << (effect ? " (effect)" : "");
        for (size_t k = 0; k < g.size(); ++k)
            ASSERT_TRUE(g[k].dest.equals(w[k].dest) && g[k].src.equals(w[k].src) && g[k].texture == w[k].texture)
                << where << (effect ? " (effect)" : "") << ": glyph " << k << " at " << g[k].dest.origin.x << ","
                << g[k].dest.origin.y << ", not " << w[k].dest.origin.x << "," << w[k].dest.origin.y;
    }
}

// Ways to make a label of a text, with the characters to type into each.
struct LabelKind {
    const char* name;
    std::function<Label*(const std::string&)> make;
    std::vector<std::string> alphabet;
};

const std::vector<LabelKind>& labelKinds() {
    static const std::vector<std::string> latin = {"a", "b", "W", "i", " ", "\n", "\xC3\xA9", "\xE2\x82\xAC",
                                                   "\xC3", "T", "o", "Vo", "wxyz "};
    static const std::vector<std::string> blocks = {"A", "B", "C", " ", "\n", "AB", "x"};
    static const std::vector<std::string> digits = {"0", "1", "9", "\n", "42", "x"};
    static const std::vector<LabelKind> kinds = {
        {"system font", [](const std::string& t) { return Label::createWithSystemFont(t, "", 20); }, latin},
        {"wrapped, centred, clipped",
         [](const std::string& t) {
             Label* l = Label::createWithSystemFont(t, "", 18, Size(90, 60), TextHAlignment::CENTER,
                                                    TextVAlignment::CENTER);
             l->setClipMarginEnabled(true);
             return l;
         },
         latin},
        {"right, outlined, kerned",
         [](const std::string& t) {
             Label* l = Label::createWithTTF(TTFConfig("no-such.ttf", 16), t, TextHAlignment::RIGHT, 120);
             l->enableOutline(Color4B::RED, 2);
             l->setAdditionalKerning(-1.5f);
             return l;
         },
         latin},
        {"bitmap font",
         [](const std::string& t) { return Label::createWithBMFont(fixture("glyphs.fnt"), t, TextHAlignment::CENTER, 40); },
         blocks},
        {"character map",
         [](const std::string& t) {
             Label* l = Label::createWithCharMap(fixture("charmap.plist"));
             if (l) l->setString(t);
             return l;
         },
         digits},
    };
    return kinds;
}

} // namespace

TEST(EngineLabelRelayout, EditedLabelsDrawTheGlyphsOfFreshOnes) {
    for (const LabelKind& row : labelKinds()) {
        Random rnd{12345u};
        Held edited(row.make(""));
        ASSERT_NE(edited.label, nullptr) << row.name;
        std::string text;
        for (int step = 0; step < 150; ++step) {
            text = edit(text, rnd, row.alphabet);
            edited.label->setString(text);
            // Drawn now and then only: changes pile up between draws.
            if (step % 3 != 0) continue;
            Held fresh(row.make(text));
            expectSameGlyphs(edited.label, fresh.label, std::string(row.name) + " step " + std::to_string(step));
            if (HasFatalFailure()) return;
        }
    }
}

TEST(EngineLabelRelayout, TypedFieldsDrawTheGlyphsOfFreshLabels) {
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("type here", Size(150, 0), TextHAlignment::LEFT,
                                                                 "", 20);
    ASSERT_NE(field, nullptr);
    Held held(field);
    Random rnd{777u};
    const char* keys[] = {"a", "b", " ", "\xC3\xA9", "\xF0\x9F\x98\x80", "Wo", "\b", "\b", "\b"};
    for (int step = 0; step < 200; ++step) {
        const char* key = keys[rnd.next(sizeof(keys) / sizeof(keys[0]))];
        if (key[0] == '\b')
            field->deleteBackward();
        else
            field->insertText(key, strlen(key));
        Held fresh(Label::createWithSystemFont(field->Label::getString(), "", 20, Size(150, 0)));
        expectSameGlyphs(field, fresh.label, "step " + std::to_string(step));
        if (HasFatalFailure()) return;
    }
}

// What a label keeps for its text follows the text: a label made with a
// short one keeps a few hundred bytes at most, whatever its kind, and one
// whose text grows and shrinks at random (typing, Backspace, a long text
// set, then a short one) never keeps more than a small multiple of what a
// label made afresh with its text keeps, and draws what that label draws.
TEST(EngineLabelRelayout, LabelsKeepRoomInProportionToTheirText) {
    auto drawn = [](Label* label) {
        drawnOf(label, false);
        drawnOf(label, true);
        return label->textBytes();
    };
    for (const LabelKind& row : labelKinds()) {
        for (const std::string text : {"x", "Item 123", "Score: 10\nLives: 3", "stroke 12: 340 points, red"}) {
            Held made(row.make(text));
            ASSERT_NE(made.label, nullptr) << row.name;
            const size_t letters = made.label->getTextLayout().letters.size();
            EXPECT_LE(drawn(made.label), 512 + 128 * letters) << row.name << ", made with \"" << text << "\"";
        }
        std::string longText;
        for (size_t i = 0; longText.size() < 5000; ++i) longText += row.alphabet[i % row.alphabet.size()];
        Random rnd{4242u};
        Held edited(row.make(""));
        std::string text;
        for (int step = 0; step < 240; ++step) {
            if (step % 40 == 10)
                text = longText;
            else if (step % 40 == 30)
                text = row.alphabet[0];
            else
                text = edit(text, rnd, row.alphabet);
            edited.label->setString(text);
            if (step % 2 != 0) continue;
            Held fresh(row.make(text));
            const std::string where = std::string(row.name) + " step " + std::to_string(step);
            const size_t kept = drawn(edited.label), wanted = drawn(fresh.label);
            ASSERT_LE(kept, 4 * wanted + 256) << where << ": " << text.size() << " bytes of text";
            // Room given back keeps what it held.
            expectSameGlyphs(edited.label, fresh.label, where);
            if (HasFatalFailure()) return;
        }
    }
}

// Room grows by half as much again as the text when it runs out: the keys
// typed one at a time into a field move its letters a few dozen times in
// thousands, and the keys after a paste do not move the paste's letters.
TEST(EngineLabelRelayout, TypingMovesTheLettersOnlyNowAndThen) {
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("type here", "", 20);
    ASSERT_NE(field, nullptr);
    Held held(field);
    auto lettersAt = [&] { return field->getTextLayout().letters.data(); };
    int moves = 0;
    for (int key = 0; key < 3000; ++key) {
        const LabelLetter* before = lettersAt();
        field->insertText(key % 7 == 6 ? " " : "k", 1);
        moves += lettersAt() != before;
    }
    EXPECT_LE(moves, 30) << "3000 keys";
    field->setString("");
    std::string paste;
    while (paste.size() < 200000) paste += "w" + std::to_string(paste.size() % 997) + ' ';
    field->insertText(paste.data(), paste.size());
    const LabelLetter* pasted = lettersAt();
    for (int key = 0; key < 1000; ++key) field->insertText("k", 1);
    EXPECT_EQ(lettersAt(), pasted) << "1000 keys after a paste of " << paste.size() << " characters";
    EXPECT_EQ(field->getCharCount(), int(paste.size()) + 1000);
}
