// Rich text wrapped at a width: lines cut where the measured advances reach
// the room left, every line within the width (a line of one character may
// be wider), the text whole and in order, for widths from one pixel up.
#include <gtest/gtest.h>

#include <string>

#include "2d/CCLabel.h"
#include "ui/UIRichText.h"

using namespace cocos2d;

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
                lineWidth += label->getContentSize().width;
            }
            if (line.size() == 1 && static_cast<Label*>(line.at(0))->getStringLength() == 1) continue;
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
