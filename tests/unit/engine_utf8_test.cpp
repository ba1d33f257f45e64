// UTF-8 / UTF-16 conversions, including text outside the Basic Multilingual Plane.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "base/ccUTF8.h"

using namespace cocos2d;

namespace {

TEST(Utf8Test, RoundTripsIncludingSurrogatePairs) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"hello", u"hello"},
        {"h\xC3\xA9llo", u"h\u00E9llo"},                           // 2-byte
        {"\xE2\x82\xAC 5", u"\u20AC 5"},                            // 3-byte
        {"a\xF0\x9F\x98\x80z", std::u16string(u"a\xD83D\xDE00z")},  // U+1F600 as a pair
        {"\xF4\x8F\xBF\xBF", std::u16string(u"\xDBFF\xDFFF")},      // U+10FFFF
    };
    for (const auto& c : cases) {
        std::u16string u16;
        ASSERT_TRUE(StringUtils::UTF8ToUTF16(c.utf8, u16)) << c.utf8;
        EXPECT_EQ(u16, c.utf16) << c.utf8;
        std::string back;
        ASSERT_TRUE(StringUtils::UTF16ToUTF8(u16, back));
        EXPECT_EQ(back, c.utf8);

        // The buffer forms agree with the string forms.
        int units = -1;
        char16_t* buf = cc_utf8_to_utf16(c.utf8, -1, &units);
        ASSERT_NE(buf, nullptr);
        EXPECT_EQ(units, int(c.utf16.size()));
        EXPECT_EQ(std::u16string(buf, size_t(units)), c.utf16);
        EXPECT_EQ(buf[units], 0);
        long read = -1, written = -1;
        char* u8 = cc_utf16_to_utf8(buf, -1, &read, &written);
        ASSERT_NE(u8, nullptr);
        EXPECT_STREQ(u8, c.utf8);
        EXPECT_EQ(read, long(c.utf16.size()));
        EXPECT_EQ(written, long(strlen(c.utf8)));
        delete[] u8;
        delete[] buf;
    }
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String("a\xF0\x9F\x98\x80z"), 3);
    EXPECT_EQ(cc_utf8_strlen("h\xC3\xA9llo"), 5);
}

TEST(Utf8Test, LengthsLimitTheInput) {
    // Five letters in six bytes.
    int units = 0;
    char16_t* buf = cc_utf8_to_utf16("h\xC3\xA9llo world", 6, &units);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(units, 5);
    delete[] buf;
    // A UTF-16 length stops inside the text, even before a zero.
    const char16_t text[] = u"abc\0def";
    char* u8 = cc_utf16_to_utf8(text, 2);
    EXPECT_STREQ(u8, "ab");
    delete[] u8;
    // -1 stops at the first zero unit.
    u8 = cc_utf16_to_utf8(text, -1);
    EXPECT_STREQ(u8, "abc");
    delete[] u8;
    EXPECT_EQ(cc_utf8_to_utf16(nullptr), nullptr);
    EXPECT_EQ(cc_utf16_to_utf8(nullptr), nullptr);
    // Empty text gives an empty buffer, not a failure.
    buf = cc_utf8_to_utf16("", -1, &units);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(units, 0);
    delete[] buf;
}

TEST(Utf8Test, MalformedInputIsRefused) {
    const char* bad[] = {
        "\xC3",                  // truncated
        "\xC0\xAF",              // overlong '/'
        "\xE0\x80\xAF",          // overlong
        "\xED\xA0\x80",          // encoded surrogate
        "\xF4\x90\x80\x80",      // above U+10FFFF
        "\x80",                  // stray continuation
        "ok\xF0\x9F\x98",        // truncated 4-byte at the end
        "\xFF",
    };
    for (const char* b : bad) {
        std::u16string out = u"untouched";
        EXPECT_FALSE(StringUtils::UTF8ToUTF16(b, out)) << testing::PrintToString(b);
        EXPECT_EQ(out, u"untouched");
        EXPECT_EQ(cc_utf8_to_utf16(b), nullptr);
    }
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String("\xC3"), -1);
}

TEST(Utf8Test, UnpairedSurrogates) {
    std::u16string lone = u"a";
    lone.push_back(char16_t(0xD83D));
    lone += u"b";
    std::string out;
    // The strict form refuses...
    EXPECT_FALSE(StringUtils::UTF16ToUTF8(lone, out));
    // ...the buffer form used for script strings substitutes U+FFFD.
    char* u8 = cc_utf16_to_utf8(lone.c_str(), long(lone.size()));
    EXPECT_STREQ(u8, "a\xEF\xBF\xBD" "b");
    delete[] u8;
    std::u16string trailing = u"x";
    trailing.push_back(char16_t(0xDC00));
    u8 = cc_utf16_to_utf8(trailing.c_str());
    EXPECT_STREQ(u8, "x\xEF\xBF\xBD");
    delete[] u8;
}

TEST(Utf8Test, Format) {
    EXPECT_EQ(StringUtils::format("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    std::string big(5000, 'q');
    EXPECT_EQ(StringUtils::format("%s!", big.c_str()), big + "!");
    EXPECT_EQ(StringUtils::format("%s", ""), "");
}

} // namespace
