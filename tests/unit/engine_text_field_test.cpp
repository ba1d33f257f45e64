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
