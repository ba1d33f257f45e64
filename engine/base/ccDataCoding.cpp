/*
 * Implements the padded base64 codec and a size-limited zlib or gzip inflater. The encoder packs
 * each group of three bytes into a 24-bit value and writes four alphabet characters for it. The
 * decoder works the other way with a bit accumulator and writes a byte whenever eight bits are
 * pending. The inflater gives zlib the whole input at once and drains the output through a fixed
 * stack buffer, checking the running total against the limit before it appends each chunk.
 */
#include "base/ccDataCoding.h"

#include <zlib.h>

namespace cocos2d {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns -1 for any character outside the alphabet, and the decoder rejects it.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string base64Encode(const unsigned char* bytes, size_t n) {
    std::string out;
    out.reserve(4 * ((n + 2) / 3));
    for (size_t i = 0; i < n; i += 3) {
        // A short final group has its missing bytes treated as zero and is padded with '='. For
        // example, the single byte 0x4D gives indexes 19 and 16, so the output is "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < n) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < n) v |= bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < n ? kAlphabet[v & 63] : '=';
    }
    return out;
}

bool base64Decode(const std::string& in, std::vector<unsigned char>* out) {
    out->clear();
    out->reserve(in.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    bool padded = false;
    for (unsigned char c : in) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int v = base64Value(c);
        // Any real character after an '=' fails, as does anything not in the alphabet.
        if (padded || v < 0) return false;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // Only the low bits of acc are ever read, so bits shifted past 32 are harmless. Fewer than
        // eight leftover bits at the end are dropped.
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<unsigned char>((acc >> bits) & 0xff));
        }
    }
    return true;
}

bool inflateAtMost(const std::vector<unsigned char>& in, size_t limit, std::vector<unsigned char>* out) {
    out->clear();
    z_stream zs{};
    // Window bits 15 plus 32 let zlib detect the header itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // 32: either header
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    int rc = Z_OK;
    unsigned char chunk[16384];
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t produced = sizeof chunk - zs.avail_out;
        // The check runs before the append, so *out never grows past limit.
        if (out->size() + produced > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        out->insert(out->end(), chunk, chunk + produced);
        // All input is consumed while the output buffer still has room, but the stream has not
        // ended, so the data is truncated.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) rc = Z_DATA_ERROR;  // cut short
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

} // namespace cocos2d
