/*
 * Converts between UTF-8 and UTF-16 and validates or repairs UTF-8, alongside printf-style
 * formatting, whitespace and CJK tests, and small case-folding helpers. decodeUtf8 builds each
 * code point and checks its range; it serves the converters and the character count. utf8Needs and
 * utf8Step check each continuation byte against a range set by the lead byte, so validUTF8Prefix
 * and validUTF8 can find the first bad byte without decoding. Both reject overlong forms,
 * surrogates and values above U+10FFFF. The cc_ functions return new[] buffers that the caller
 * frees with delete[].
 */
#include "base/ccUTF8.h"
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace cocos2d {

namespace {

// Decodes one code point at s[i..n); returns false on malformed input
// (overlong forms, surrogates, values above U+10FFFF, truncated sequences).
bool decodeUtf8(const unsigned char* s, size_t n, size_t& i, char32_t& cp) {
    unsigned char c = s[i];
    if (c < 0x80) { cp = c; ++i; return true; }
    int extra;
    char32_t min;
    // The lead patterns 110xxxxx, 1110xxxx and 11110xxx set the count of continuation bytes. min
    // is the smallest value that needs that length, which is what rejects overlong forms. A lone
    // continuation byte or a lead of 0xF8 or above fails.
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
    else return false;
    // The caller guarantees i < n, so n - i counts the lead and the bytes after it without
    // underflow.
    if (n - i < size_t(extra) + 1) return false;
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = s[i + size_t(k)];
        if ((cc & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // For example, C0 80 decodes to 0, which is below 0x80 and rejected as overlong; ED A0 80
    // decodes to 0xD800, a surrogate.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // i moves only on success, so after a failure it still points at the bad lead.
    i += size_t(extra) + 1;
    return true;
}

bool utf8ToUtf16(const char* str, size_t n, std::u16string& out) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(str);
    // Built locally and swapped in, so out is unchanged when the input is malformed.
    std::u16string result;
    result.reserve(n);
    size_t i = 0;
    while (i < n) {
        char32_t cp;
        if (!decodeUtf8(s, n, i, cp)) return false;
        // For example, U+1F600 becomes 0xF600, giving 0xD800 + 0x3D = 0xD83D followed by 0xDC00 +
        // 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            result.push_back(char16_t(0xD800 + (cp >> 10)));
            result.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            result.push_back(char16_t(cp));
        }
    }
    out.swap(result);
    return true;
}

// Expects a value of at most U+10FFFF; both the decoder and the pair combining below keep to that.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Converts n units; unpaired surrogates become U+FFFD when lenient, else fail.
bool utf16ToUtf8(const char16_t* s, size_t n, std::string& out, bool lenient) {
    std::string result;
    // Each unit gives at most three bytes, and a pair of two units gives four, so n * 3 is enough.
    result.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        // For example, 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (!lenient) return false;
            c = 0xFFFD;
        }
        appendUtf8(result, c);
    }
    out.swap(result);
    return true;
}

} // namespace

namespace StringUtils {

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // A va_list can be consumed only once, so the measuring pass uses a copy. A result of zero or
    // a negative error code gives an empty string.
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string ret;
    if (n > 0) {
        // One extra byte holds the terminating NUL that vsnprintf writes; it is trimmed off
        // afterwards.
        ret.resize(size_t(n) + 1);
        vsnprintf(&ret[0], ret.size(), format, args);
        ret.resize(size_t(n));
    }
    return ret;
}

std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string ret = vformat(format, args);
    va_end(args);
    return ret;
}

bool UTF8ToUTF16(const std::string& utf8, std::u16string& outUtf16) {
    if (utf8.empty()) { outUtf16.clear(); return true; }
    return utf8ToUtf16(utf8.data(), utf8.size(), outUtf16);
}

bool UTF16ToUTF8(const std::u16string& utf16, std::string& outUtf8) {
    if (utf16.empty()) { outUtf8.clear(); return true; }
    // Strict mode: a lone surrogate makes this return false.
    return utf16ToUtf8(utf16.data(), utf16.size(), outUtf8, false);
}

bool isUnicodeSpace(char16_t ch) {
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
           ch == 0x3000;
}

bool isCJKUnicode(char16_t ch) {
    return (ch >= 0x4E00 && ch <= 0x9FBF) || (ch >= 0x2E80 && ch <= 0x2FDF) || (ch >= 0x2FF0 && ch <= 0x30FF) ||
           (ch >= 0x3100 && ch <= 0x31BF) || (ch >= 0x3200 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) ||
           (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0x31C0 && ch <= 0x4DFF);
}

// Only trailing whitespace is removed.
void trimUTF16Vector(std::vector<char16_t>& str) {
    while (!str.empty() && isUnicodeSpace(str.back())) str.pop_back();
}

std::vector<char16_t> getChar16VectorFromUTF16String(const std::u16string& utf16) {
    return std::vector<char16_t>(utf16.begin(), utf16.end());
}

long getCharacterCountInUTF8String(const std::string& utf8) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t i = 0, n = utf8.size();
    long count = 0;
    char32_t cp;
    while (i < n) {
        // Returns -1 for malformed input rather than a partial count.
        if (!decodeUtf8(s, n, i, cp)) return -1;
        ++count;
    }
    return count;
}

bool isValidUTF8(const char* s, size_t n) { return validUTF8Prefix(s, n) == n; }

namespace {
// The bytes a lead byte needs after it and the range the first of them must
// be in (no overlong forms, surrogates or values past U+10FFFF); 0 for a
// byte that starts no character.
size_t utf8Needs(unsigned char c, unsigned char* lo, unsigned char* hi) {
    *lo = 0x80;
    *hi = 0xBF;
    // C0 and C1 would only encode overlong forms. E0 needs A0 or higher next, ED needs 9F or lower
    // to exclude surrogates, F0 needs 90 or higher, and F4 needs 8F or lower to stay at or below
    // U+10FFFF. Continuation bytes and F5 or higher start nothing.
    if (c >= 0xC2 && c <= 0xDF) return 1;
    if (c == 0xE0) return *lo = 0xA0, 2;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return 2;
    if (c == 0xED) return *hi = 0x9F, 2;
    if (c == 0xF0) return *lo = 0x90, 3;
    if (c >= 0xF1 && c <= 0xF3) return 3;
    if (c == 0xF4) return *hi = 0x8F, 3;
    return 0;
}

// The character whose lead byte (not ASCII) is at b[i]: whole, with its
// length; broken, with the bytes before the first that breaks it (at least
// the lead); or cut short by the end of the text, with the bytes left.
struct Utf8Step {
    // For a broken character this counts only up to the first bad byte. For example, E2 41 gives
    // length 1, so 0x41 is read next as ASCII.
    size_t length;
    bool whole;
    bool cut;
};
Utf8Step utf8Step(const unsigned char* b, size_t i, size_t n) {
    unsigned char lo, hi;
    size_t need = utf8Needs(b[i], &lo, &hi);
    if (need == 0) return {1, false, false};
    for (size_t k = 1; k <= need; ++k) {
        // The text ends before byte k. For example, a trailing E2 82 gives length 2 and sets cut.
        if (i + k >= n) return {n - i, false, true};
        if (b[i + k] < lo || b[i + k] > hi) return {k, false, false};
        // Only the first continuation byte has a narrowed range; the rest take 80 to BF.
        lo = 0x80;
        hi = 0xBF;
    }
    return {need + 1, true, false};
}

// Skips plain ASCII eight bytes at a time.
size_t skipAscii(const unsigned char* b, size_t i, size_t n) {
    while (i + 8 <= n) {
        uint64_t word;
        // memcpy avoids an unaligned load. The mask tests the high bit of all eight bytes, and
        // fewer than eight remaining bytes are left to the caller's byte loop.
        std::memcpy(&word, b + i, 8);
        if (word & 0x8080808080808080ull) break;
        i += 8;
    }
    return i;
}
} // namespace

size_t validUTF8Prefix(const char* s, size_t n) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s);
    size_t i = 0;
    while ((i = skipAscii(b, i, n)) < n) {
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        Utf8Step step = utf8Step(b, i, n);
        // Returns the index of the lead byte of the first broken or cut character.
        if (!step.whole) return i;
        i += step.length;
    }
    return n;
}

std::string validUTF8(const char* s, size_t n, bool dropCutEnd) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s);
    std::string out;
    bool mended = false;
    size_t copied = 0;  // bytes of s already in out (when mended)
    // Copies the good bytes from copied up to from, optionally adds U+FFFD, and skips the bad
    // bytes up to to.
    auto replace = [&](size_t from, size_t to, bool withMark) {
        if (!mended) {
            mended = true;
            out.reserve(n + 16);
        }
        out.append(s + copied, from - copied);
        if (withMark) out.append("\xEF\xBF\xBD");
        copied = to;
    };
    // The scan starts at the first bad byte, so valid input is returned as one copy without
    // building out.
    size_t i = validUTF8Prefix(s, n);
    while ((i = skipAscii(b, i, n)) < n) {
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        Utf8Step step = utf8Step(b, i, n);
        if (step.cut) {
            replace(i, n, !dropCutEnd);
            break;
        }
        // Each broken sequence becomes one U+FFFD. For example, "A\xE2\x41" becomes "A", U+FFFD,
        // "A".
        if (!step.whole) replace(i, i + step.length, true);
        i += step.length;
    }
    if (!mended) return std::string(s, n);
    out.append(s + copied, n - copied);
    return out;
}

// lowerPrefix must already be lowercase; only s is folded.
bool startsWithNoCase(const std::string& s, const char* lowerPrefix) {
    size_t n = strlen(lowerPrefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != lowerPrefix[i]) return false;
    return true;
}

std::string lowerTrimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t");
    // Only spaces and tabs are trimmed, and an all-blank value gives an empty string.
    std::string out = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Empty items are kept, so "a,,B " gives "a", "", "b", and an empty value gives a single empty
// item.
std::vector<std::string> lowerCommaList(const std::string& value) {
    std::vector<std::string> items;
    size_t at = 0;
    for (;;) {
        size_t comma = value.find(',', at);
        items.push_back(lowerTrimmed(value.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
        if (comma == std::string::npos) return items;
        at = comma + 1;
    }
}

} // namespace StringUtils

long cc_utf8_strlen(const char* p, int max) {
    if (!p) return 0;
    size_t n = strlen(p);
    // A negative max means no limit; max counts bytes, not characters.
    if (max >= 0 && size_t(max) < n) n = size_t(max);
    // Counts lead bytes, so malformed input still gives a length.
    long len = 0;
    for (size_t i = 0; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) ++len;
    return len;
}

int cc_wcslen(const char16_t* str) {
    if (!str) return 0;
    int n = 0;
    while (str[n]) ++n;
    return n;
}

// A negative length means the string is NUL-terminated. Malformed UTF-8 returns nullptr.
// *rUtf16Size counts UTF-16 units without the terminator.
char16_t* cc_utf8_to_utf16(const char* str_old, int length, int* rUtf16Size) {
    if (!str_old) return nullptr;
    size_t n = length < 0 ? strlen(str_old) : size_t(length);
    std::u16string out;
    if (n > 0 && !utf8ToUtf16(str_old, n, out)) return nullptr;
    char16_t* buf = new char16_t[out.size() + 1];
    if (!out.empty()) memcpy(buf, out.data(), out.size() * sizeof(char16_t));
    buf[out.size()] = 0;
    if (rUtf16Size) *rUtf16Size = int(out.size());
    return buf;
}

char* cc_utf16_to_utf8(const char16_t* str, long len, long* items_read, long* items_written) {
    if (!str) return nullptr;
    size_t n = len < 0 ? size_t(cc_wcslen(str)) : size_t(len);
    std::string out;
    // The lenient mode never fails, so the result is ignored and *items_read is always the full
    // unit count.
    utf16ToUtf8(str, n, out, true);
    char* buf = new char[out.size() + 1];
    if (!out.empty()) memcpy(buf, out.data(), out.size());
    buf[out.size()] = 0;
    if (items_read) *items_read = long(n);
    if (items_written) *items_written = long(out.size());
    return buf;
}

} // namespace cocos2d
