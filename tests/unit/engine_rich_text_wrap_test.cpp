// Rich text wrapped at a width: lines cut where the measured advances reach
// the room left, every line within the width (a line of one character may
// be wider; the spaces a line ends with take no room), the text whole and
// in order, for widths from one pixel up. Pieces are set where the text
// before them left the pen, their trailing spaces included, and a line cut
// at a space keeps it at its end: the next line starts with its word, at
// the left edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "2d/CCLabel.h"
#include "ui/UIRichText.h"

using namespace cocos2d;

namespace {
ui::RichText* richText(const std::vector<std::string>& pieces, float width = 0) {
    ui::RichText* rt = ui::RichText::create();
    if (!rt) return nullptr;
    if (width > 0) {
        rt->ignoreContentAdaptWithSize(false);
        rt->setContentSize(Size(width, 200));
    }
    int tag = 0;
    for (const std::string& p : pieces)
        rt->pushBackElement(ui::RichElementText::create(tag++, Color3B::WHITE, 255, p, "Arial", 24));
    rt->formatText();
    return rt;
}
// Each line's labels as (text, x).
std::vector<std::vector<std::pair<std::string, float>>> linesOf(ui::RichText* rt) {
    std::vector<std::vector<std::pair<std::string, float>>> lines(size_t(rt->getLineCount()));
    for (ssize_t i = 0; i < rt->getLineCount(); ++i)
        for (Node* n : rt->getLine(i)) lines[size_t(i)].emplace_back(static_cast<Label*>(n)->getString(), n->getPositionX());
    return lines;
}
// How far a text moves the pen in the font (its ink, then its spaces).
float pen(const std::string& text) {
    auto width = [](const std::string& t) {
        return Label::createWithSystemFont(t, "Arial", 24)->getContentSize().width;
    };
    return width(text + "|") - width("|");
}
// The characters of a text that come before the spaces it ends with.
size_t charactersBeforeTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}
// The texts of each line.
std::vector<std::vector<std::string>> textsOf(ui::RichText* rt) {
    std::vector<std::vector<std::string>> out;
    for (const auto& line : linesOf(rt)) {
        out.emplace_back();
        for (const auto& label : line) out.back().push_back(label.first);
    }
    return out;
}
} // namespace

TEST(EngineRichTextWrap, PiecesStartWhereTheTextBeforeThemLeftThePen) {
    const std::vector<std::vector<std::string>> cases = {
        {"A ", "Sky Gem"}, {"in the ", "Echo Cave"}, {"A  ", "B"}, {"A", " Sky Gem"}, {"A", " ", "Sky", "  ", "Gem"},
    };
    for (const auto& pieces : cases) {
        ui::RichText* rt = richText(pieces);
        ASSERT_NE(rt, nullptr);
        auto lines = linesOf(rt);
        ASSERT_EQ(lines.size(), 1u);
        std::string before;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(lines[0][i].first, pieces[i]);
            EXPECT_NEAR(lines[0][i].second, before.empty() ? 0.0f : pen(before), 1e-3f) << pieces[i];
            before += pieces[i];
        }
    }
}

TEST(EngineRichTextWrap, ALineCutAtASpaceEndsWithItAndTheNextStartsWithItsWord) {
    const float gem = pen("A Sky"), space = pen(" ");
    struct Case {
        std::vector<std::string> pieces;
        float width;
        std::vector<std::vector<std::string>> lines;
    };
    const std::vector<Case> cases = {
        {{"A Sky Gem"}, gem + 1, {{"A Sky "}, {"Gem"}}},
        // The space does not fit, and still ends the line.
        {{"A Sky Gem"}, gem + space / 2, {{"A Sky "}, {"Gem"}}},
        {{"A Sky  Gem"}, gem + 1, {{"A Sky  "}, {"Gem"}}},
        {{"A ", "Sky ", "Gem"}, gem + 1, {{"A ", "Sky "}, {"Gem"}}},
        {{"A Sky", " Gem"}, gem + 1, {{"A Sky", " "}, {"Gem"}}},
        {{"A Sky", "   ", "Gem"}, gem + 1, {{"A Sky", "   "}, {"Gem"}}},
        {{"in the ", "Echo Cave"}, pen("in the Echo") + 1, {{"in the ", "Echo "}, {"Cave"}}},
        // Narrower than a letter: a letter a line, each with its spaces.
        {{"A B"}, 1, {{"A "}, {"B"}}},
    };
    for (const Case& c : cases) {
        ui::RichText* rt = richText(c.pieces, c.width);
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(textsOf(rt), c.lines) << c.pieces[0] << " in " << c.width;
        for (const auto& line : linesOf(rt)) EXPECT_EQ(line.at(0).second, 0.0f) << c.pieces[0] << " in " << c.width;
    }
}

TEST(EngineRichTextWrap, LinesWithinTheWidthTextWholeAndInOrder) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "word" + std::to_string(i) + (i % 7 ? " " : " \xc3\xa9\xe2\x82\xac ");
    const float widths[] = {1, 9, 37, 200, 1000, 100000};
    for (float width : widths) {
        ui::RichText* rt = ui::RichText::create();
        ASSERT_NE(rt, nullptr);
        rt->retain();
        rt->ignoreContentAdaptWithSize(false);
        rt->setContentSize(Size(width, 100));
        rt->pushBackElement(ui::RichElementText::create(1, Color3B::RED, 255, text, "Arial", 16));
        rt->pushBackElement(ui::RichElementText::create(2, Color3B::RED, 255, "tail", "Arial", 30));
        rt->formatText();
        std::string joined;
        for (ssize_t i = 0; i < rt->getLineCount(); ++i) {
            float lineWidth = 0;
            const Vector<Node*>& line = rt->getLine(i);
            for (Node* n : line) {
                auto* label = dynamic_cast<Label*>(n);
                ASSERT_NE(label, nullptr);
                joined += label->getString();
                lineWidth = std::max(lineWidth, label->getPositionX() + label->getContentSize().width);
            }
            if (line.size() == 1 && charactersBeforeTrailingSpaces(static_cast<Label*>(line.at(0))->getString()) == 1)
                continue;
            EXPECT_LE(lineWidth, width + 0.01f) << "width " << width << ", line " << i;
        }
        EXPECT_EQ(joined, text + "tail") << "width " << width;
        if (width >= 100000) {
            EXPECT_EQ(rt->getLineCount(), 1);
        }
        if (width <= 1) {
            EXPECT_GT(rt->getLineCount(), ssize_t(text.size() / 2));
        }
        rt->release();
    }
}
