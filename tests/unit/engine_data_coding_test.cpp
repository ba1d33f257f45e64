// Base64 both ways, bounded inflation of zlib and gzip data, and the ASCII
// helpers the network clients read addresses and header values with.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "base/ccDataCoding.h"
#include "base/ccUTF8.h"

using namespace cocos2d;

namespace {

// Copies a string's characters into a byte vector so encoder input and decoder output can be
// compared as vectors; the std::string carries its own length, so embedded zero bytes are kept.
std::vector<unsigned char> bytesOf(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

TEST(DataCodingTest, Base64KnownVectorsBothWays) {
    // The test vectors of the base64 standard, and bytes that use + and /.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xfb\xff\xbf", 3), "+/+/"},
    };
    // Each case is checked both ways: encoding the raw bytes must give the text exactly, padding
    // included, and decoding that text must give the bytes back. For example, "fo" is 16 bits,
    // which fill two six-bit digits and part of a third, so "Zm8" gets one '=' to reach a group of
    // four.
    for (const auto& c : cases) {
        std::vector<unsigned char> raw = bytesOf(c.first);
        EXPECT_EQ(base64Encode(raw.data(), raw.size()), c.second) << c.first;
        std::vector<unsigned char> back;
        ASSERT_TRUE(base64Decode(c.second, &back)) << c.second;
        EXPECT_EQ(back, raw) << c.second;
    }
}

TEST(DataCodingTest, Base64DecodeSkipsBlanksAndRefusesTheRest) {
    // Out starts non-empty, so the equality below also shows that decoding replaces the vector's
    // contents rather than appending to them.
    std::vector<unsigned char> out{1, 2, 3};
    // Spaces, tabs, CR and LF are skipped anywhere in the text, even inside a group of four.
    ASSERT_TRUE(base64Decode(" Zm9v\n YmFy\r\n\t", &out));
    EXPECT_EQ(out, bytesOf("foobar"));
    ASSERT_TRUE(base64Decode("Zm8", &out));  // padding optional
    EXPECT_EQ(out, bytesOf("fo"));
    // Refused, in order: a character outside the alphabet, data after the padding, the URL-safe
    // '-' digit, and a byte above 0x7F; out is not checked after a refusal.
    for (const char* bad : {"Zm9v!", "Zg==Zg==", "Zm-v", "Zm9v\x80"}) EXPECT_FALSE(base64Decode(bad, &out)) << bad;
}

// Compresses at level 9 with zlib's well-known window bits: 15 writes a zlib header and trailer,
// and 31 (15 plus 16) writes a gzip one. The buffer is deflateBound plus slack, so one Z_FINISH
// call ends the stream; the vector is then cut to total_out.
std::vector<unsigned char> deflated(const std::vector<unsigned char>& in, bool gzip) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<unsigned char> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST(DataCodingTest, InflatesZlibAndGzipUpToTheLimit) {
    // The pattern i*7 mod 251 compresses well but is not a single repeated byte.
    std::vector<unsigned char> plain(100000);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<unsigned char>(i * 7 % 251);
    for (bool gzip : {false, true}) {
        std::vector<unsigned char> packed = deflated(plain, gzip), out;
        // A limit equal to the exact output size still succeeds, so the limit is an inclusive cap
        // on output bytes.
        ASSERT_TRUE(inflateAtMost(packed, plain.size(), &out)) << gzip;
        EXPECT_EQ(out, plain);
        // One byte over the limit is refused (a bomb stops there).
        EXPECT_FALSE(inflateAtMost(packed, plain.size() - 1, &out)) << gzip;
        // After a refusal, out may hold partial data but no more than the limit.
        EXPECT_LE(out.size(), plain.size() - 1);
        // Cut short, or not compressed data at all.
        std::vector<unsigned char> cut(packed.begin(), packed.begin() + packed.size() / 2);
        // Half the stream: inflation runs out of input before the end marker, and this must count
        // as failure, not as a short success.
        EXPECT_FALSE(inflateAtMost(cut, plain.size(), &out)) << gzip;
        // Uncompressed bytes, which carry no zlib or gzip header.
        EXPECT_FALSE(inflateAtMost(plain, plain.size(), &out)) << gzip;
    }
}

TEST(DataCodingTest, AsciiHelpersForAddressesAndHeaderValues) {
    // Only ASCII case is ignored.
    EXPECT_TRUE(StringUtils::startsWithNoCase("WsS://host", "wss://"));
    // A subject shorter than the prefix fails.
    EXPECT_FALSE(StringUtils::startsWithNoCase("ws:/", "ws://"));
    // A subject that starts with non-ASCII bytes does not match an ASCII prefix.
    EXPECT_FALSE(StringUtils::startsWithNoCase("\xc5\xbfs://", "ws://"));
    // lowerTrimmed removes spaces and tabs at both ends and lowercases the rest; all-blank input
    // gives an empty string.
    EXPECT_EQ(StringUtils::lowerTrimmed(" \tKeep-Alive \t"), "keep-alive");
    EXPECT_EQ(StringUtils::lowerTrimmed("  "), "");
    // lowerCommaList splits at every comma, then trims and lowercases each piece. It keeps empty
    // pieces, so empty input gives one empty item and ",," leaves an empty middle item.
    EXPECT_EQ(StringUtils::lowerCommaList("keep-alive, UPGRADE"), (std::vector<std::string>{"keep-alive", "upgrade"}));
    EXPECT_EQ(StringUtils::lowerCommaList(""), (std::vector<std::string>{""}));
    EXPECT_EQ(StringUtils::lowerCommaList(" gzip ,, X-Gzip"), (std::vector<std::string>{"gzip", "", "x-gzip"}));
}

} // namespace
