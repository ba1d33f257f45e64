#pragma once
// FLAC files whose header says what the test wants: the total of frames in
// STREAMINFO rewritten (60 000 000 for a file that holds a few thousand, or
// 0, which a stream whose length is not known writes).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Copies the FLAC file `from` to `to` with `total` as the frames its header
// claims; false when `from` does not start with STREAMINFO.
inline bool claimFlacFrames(const std::string& from, const std::string& to, uint64_t total) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "fLaC", a block header (type 0: STREAMINFO, 34 bytes), then block
    // sizes (4 bytes), frame sizes (6) and one 64-bit field: rate (20 bits),
    // channels (3), bits per sample (5) and the total (36).
    if (bytes.size() < 42 || std::string(bytes.data(), 4) != "fLaC" || (bytes[4] & 0x7f) != 0) return false;
    uint64_t field = 0;
    for (int i = 0; i < 8; ++i) field = field << 8 | uint8_t(bytes[size_t(18 + i)]);
    const uint64_t mask = (uint64_t(1) << 36) - 1;
    field = (field & ~mask) | (total & mask);
    for (int i = 7; i >= 0; --i, field >>= 8) bytes[size_t(18 + i)] = char(field & 0xff);
    std::ofstream out(to, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// A FLAC file of `frames` 16-bit frames at one steady level, made at once
// however long it is: every block (up to 65 535 frames) holds one constant
// subframe a channel, a dozen bytes, so a track of hours takes a megabyte
// and decodes in seconds. The header claims `claimed` frames (0: a stream
// whose length was not known when it was written). False when it cannot
// be written.
inline bool writeSteadyFlac(const std::string& path, uint32_t rate, int channels, uint64_t frames, uint64_t claimed,
                            int16_t level = 4096, uint32_t blockFrames = 65535) {
    if (channels < 1 || channels > 2 || blockFrames < 16 || blockFrames > 65535 || rate == 0 || rate >= (1u << 20))
        return false;
    auto crc8 = [](const std::vector<uint8_t>& b) {
        uint8_t c = 0;
        for (uint8_t x : b) {
            c ^= x;
            for (int i = 0; i < 8; ++i) c = uint8_t(c & 0x80 ? (c << 1) ^ 0x07 : c << 1);
        }
        return c;
    };
    auto crc16 = [](const std::vector<uint8_t>& b) {
        uint16_t c = 0;
        for (uint8_t x : b) {
            c ^= uint16_t(x << 8);
            for (int i = 0; i < 8; ++i) c = uint16_t(c & 0x8000 ? (c << 1) ^ 0x8005 : c << 1);
        }
        return c;
    };
    std::vector<uint8_t> out = {'f', 'L', 'a', 'C', 0x80, 0, 0, 34};
    // STREAMINFO: block sizes, frame sizes (unknown), then rate (20 bits),
    // channels - 1 (3), bits - 1 (5) and the total (36); no MD5.
    for (int i = 0; i < 2; ++i) out.insert(out.end(), {uint8_t(blockFrames >> 8), uint8_t(blockFrames)});
    out.insert(out.end(), 6, 0);
    const uint64_t info = uint64_t(rate) << 44 | uint64_t(channels - 1) << 41 | uint64_t(15) << 36 | (claimed & ((uint64_t(1) << 36) - 1));
    for (int i = 7; i >= 0; --i) out.push_back(uint8_t(info >> (8 * i)));
    out.insert(out.end(), 16, 0);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    uint64_t done = 0;
    for (uint32_t number = 0; ok && done < frames; ++number) {
        const uint32_t n = uint32_t(std::min<uint64_t>(blockFrames, frames - done));
        // Frame header: fixed block sizes, the size as 16 bits after the
        // number, the rate and bits from STREAMINFO, channels independent.
        std::vector<uint8_t> frame = {0xff, 0xf8, 0x70, uint8_t((channels - 1) << 4 | 4 << 1)};
        // The frame number, UTF-8 coded (up to 31 bits).
        if (number < 0x80) {
            frame.push_back(uint8_t(number));
        } else {
            int extra = number < (1u << 11) ? 1 : number < (1u << 16) ? 2 : number < (1u << 21) ? 3 : number < (1u << 26) ? 4 : 5;
            frame.push_back(uint8_t((0xff00 >> (extra + 1)) | (number >> (6 * extra))));
            for (int i = extra - 1; i >= 0; --i) frame.push_back(uint8_t(0x80 | ((number >> (6 * i)) & 0x3f)));
        }
        frame.insert(frame.end(), {uint8_t((n - 1) >> 8), uint8_t(n - 1)});
        frame.push_back(crc8(frame));
        for (int c = 0; c < channels; ++c) frame.insert(frame.end(), {0x00, uint8_t(uint16_t(level) >> 8), uint8_t(level)});
        const uint16_t sum = crc16(frame);
        frame.insert(frame.end(), {uint8_t(sum >> 8), uint8_t(sum)});
        ok = fwrite(frame.data(), 1, frame.size(), f) == frame.size();
        done += n;
    }
    return fclose(f) == 0 && ok;
}
