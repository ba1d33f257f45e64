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

TEST(Utf8Test, BytesMendedIntoUtf8) {
    // Rows of (bytes, mended, mended when a character cut short at the end
    // is dropped): each ill-formed sequence (the longest start of one, or a
    // single byte) becomes one U+FFFD.
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        std::string bytes, mended, dropped;
    } rows[] = {
        {"", "", ""},
        {"plain ascii, longer than a word", "plain ascii, longer than a word", "plain ascii, longer than a word"},
        {"h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"ok\xFF\xFE\xC3(", "ok" + R + R + R + "(", "ok" + R + R + R + "("},  // a paste that is not UTF-8
        {"\xC3", R, ""},                                                    // 'é' cut after one byte
        {"a\xE2\x82", "a" + R, "a"},                                         // '€' cut after two
        {"x\xF0\x9F\x98", "x" + R, "x"},                                    // an emoji cut after three
        {"x\xF0\x9F\x98y", "x" + R + "y", "x" + R + "y"},                   // cut in the middle: one mark
        {"\xC0\xAF", R + R, R + R},                                           // overlong '/'
        {"\xE0\x80\xAF", R + R + R, R + R + R},                              // overlong
        {"\xED\xA0\x80", R + R + R, R + R + R},                              // an encoded surrogate
        {"\xF4\x90\x80\x80", R + R + R + R, R + R + R + R},                 // past U+10FFFF
        {"\x80\xBF", R + R, R + R},                                           // stray continuations
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},           // U+10FFFF itself
        {std::string("a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},  // a NUL is text
        {"12345678\xFF" "12345678", "12345678" + R + "12345678", "12345678" + R + "12345678"},
    };
    for (const auto& row : rows) {
        const std::string what = testing::PrintToString(row.bytes);
        std::string mended = StringUtils::validUTF8(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(mended, row.mended) << what;
        EXPECT_EQ(StringUtils::validUTF8(row.bytes.data(), row.bytes.size(), true), row.dropped) << what;
        EXPECT_TRUE(StringUtils::isValidUTF8(mended.data(), mended.size())) << what;
        EXPECT_EQ(StringUtils::validUTF8Prefix(row.bytes.data(), row.bytes.size()) == row.bytes.size(),
                  row.mended == row.bytes) << what;
    }
    EXPECT_EQ(StringUtils::validUTF8Prefix("abc\xC3\xA9\xFF", 6), 5u);
}

TEST(Utf8Test, Format) {
    EXPECT_EQ(StringUtils::format("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    std::string big(5000, 'q');
    EXPECT_EQ(StringUtils::format("%s!", big.c_str()), big + "!");
    EXPECT_EQ(StringUtils::format("%s", ""), "");
}

} // namespace
