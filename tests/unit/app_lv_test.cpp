// The text conversion kept beside the `lv` file functions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "jsb_lv_functions.h"

namespace {

std::string thrownText(const std::string& text) {
    try {
        utf8ToCp1251(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST(LvText, Utf8ToCp1251) {
    EXPECT_EQ(utf8ToCp1251(""), "");
    EXPECT_EQ(utf8ToCp1251("save/game_1.plist"), "save/game_1.plist");
    // One byte a letter.
    EXPECT_EQ(utf8ToCp1251("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(utf8ToCp1251("Ёё№"), "\xA8\xB8\xB9");
    EXPECT_EQ(utf8ToCp1251("dir/файл.plist"), "dir/\xF4\xE0\xE9\xEB.plist");
}

TEST(LvText, Utf8ToCp1251Failures) {
    EXPECT_EQ(thrownText("日本"), "Error");          // no Windows-1251 form
    EXPECT_EQ(thrownText("ok \xFF bytes"), "Error");  // not UTF-8
    EXPECT_EQ(thrownText("cut \xD0"), "Error");        // a sequence cut short
}

} // namespace
