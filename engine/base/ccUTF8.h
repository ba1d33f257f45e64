#pragma once
#include <cstdarg>
// UTF-8 / UTF-16 conversion helpers and string formatting.
#include <string>
#include <vector>

namespace cocos2d {

namespace StringUtils {

// printf-style formatting into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* format, va_list args);

// Strict conversions: false (and out untouched) on malformed input.
bool UTF8ToUTF16(const std::string& utf8, std::u16string& outUtf16);
bool UTF16ToUTF8(const std::u16string& utf16, std::string& outUtf8);

// Trailing whitespace helpers on UTF-16 text.
bool isUnicodeSpace(char16_t ch);
bool isCJKUnicode(char16_t ch);
void trimUTF16Vector(std::vector<char16_t>& str);
std::vector<char16_t> getChar16VectorFromUTF16String(const std::u16string& utf16);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
// or code points past U+10FFFF): what a text frame or a header must be.
bool isValidUTF8(const char* s, size_t n);

// The bytes as well-formed UTF-8: each ill-formed sequence (the longest
// start of one that a character could have, or a single byte) becomes
// U+FFFD, as web browsers decode text. A character cut short by the end of
// the bytes (a byte count that ends inside it) is dropped when dropCutEnd
// is set, and replaced like the others otherwise.
std::string validUTF8(const char* s, size_t n, bool dropCutEnd = false);
// How many leading bytes are well-formed UTF-8 (n when all are).
size_t validUTF8Prefix(const char* s, size_t n);

// Number of code points of valid UTF-8 text, -1 when it is malformed.
long getCharacterCountInUTF8String(const std::string& utf8);

// ASCII helpers for addresses and header values:
// whether s starts with the lower-case prefix, in any case;
bool startsWithNoCase(const std::string& s, const char* lowerPrefix);
// s in lower case, without the blanks (spaces, tabs) around it;
std::string lowerTrimmed(const std::string& s);
// the items of a comma-separated header value, each as lowerTrimmed gives it
// (empty items kept).
std::vector<std::string> lowerCommaList(const std::string& value);

} // namespace StringUtils

// Number of code points in (at most max bytes of) zero-terminated UTF-8 text; -1 = to the end.
long cc_utf8_strlen(const char* p, int max = -1);

// UTF-16 of UTF-8 text (len bytes, -1 = zero-terminated). Returns a new[]
// buffer, zero-terminated, that the caller frees with delete[]; *rUtf16Size
// receives the number of UTF-16 units. Null for malformed input.
char16_t* cc_utf8_to_utf16(const char* str_old, int length = -1, int* rUtf16Size = nullptr);

// UTF-8 of UTF-16 text (len units, -1 = zero-terminated). Returns a new[]
// buffer, zero-terminated, freed with delete[]; items_read receives the units
// consumed, items_written the bytes written. An unpaired surrogate becomes
// U+FFFD. Null only when str is null.
char* cc_utf16_to_utf8(const char16_t* str, long len = -1, long* items_read = nullptr,
                       long* items_written = nullptr);

// Length of zero-terminated UTF-16 text.
int cc_wcslen(const char16_t* str);

} // namespace cocos2d
