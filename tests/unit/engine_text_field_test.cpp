// The stand-in text field's typing: insertions up to a line feed, deletion
// of whole UTF-8 characters, secure entry and the placeholder shown while
// the field is empty (what the label shows, Label::getString, apart from the
// entered text that getString reads).
#include <gtest/gtest.h>

#include "2d/CCTextFieldTTF.h"

using namespace cocos2d;

TEST(EngineTextField, InsertAndDeleteWholeCharacters) {
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("type", "Arial", 12);
    ASSERT_NE(field, nullptr);
    field->retain();
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->Label::getString(), "type");
    field->insertText("ab\xc3\xa9", 4);
    EXPECT_EQ(field->getInputText(), "ab\xc3\xa9");
    EXPECT_EQ(field->getCharCount(), 3);
    field->deleteBackward();
    EXPECT_EQ(field->getInputText(), "ab");
    field->attachWithIME();
    field->insertText("c\nd", 3);
    EXPECT_EQ(field->getInputText(), "abc");
    EXPECT_FALSE(field->isAttachedWithIME());
    field->setSecureTextEntry(true);
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(field->Label::getString(), "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2");
    field->deleteBackward();
    field->deleteBackward();
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(field->getCharCount(), 0);
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->Label::getString(), "type");
    field->insertText(nullptr, 3);
    field->release();
}

TEST(EngineTextField, BytesSetAreHeldAsUtf8AndCountedSo) {
    // Rows of (bytes given to setString, the text held, its characters):
    // bytes that are no UTF-8 become U+FFFD, each counted as one character
    // (a stray continuation byte too), and secure entry shows one bullet
    // a character.
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        std::string bytes, held;
        int characters;
    } rows[] = {
        {"\x80\x80" "a", R + R + "a", 3},
        {"ok\xFF\xFE\xC3(", "ok" + R + R + R + "(", 6},
        {"a\xE2\x82", "a" + R, 2},
        {"\xC3\xA9\xBF", "\xC3\xA9" + R, 2},
    };
    for (const auto& row : rows) {
        const std::string what = testing::PrintToString(row.bytes);
        TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("type", "Arial", 12);
        ASSERT_NE(field, nullptr);
        field->retain();
        field->setString(row.bytes);
        EXPECT_EQ(field->getString(), row.held) << what;
        EXPECT_EQ(field->getCharCount(), row.characters) << what;
        field->setSecureTextEntry(true);
        std::string bullets;
        for (int i = 0; i < row.characters; ++i) bullets += "\xe2\x80\xa2";
        EXPECT_EQ(field->Label::getString(), bullets) << what;
        // Backspace takes one character a key, down to nothing.
        for (int i = 0; i < row.characters; ++i) field->deleteBackward();
        EXPECT_EQ(field->getString(), "") << what;
        EXPECT_EQ(field->getCharCount(), 0) << what;
        field->release();
    }
}
