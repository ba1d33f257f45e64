#pragma once
// FLAC files whose header says what the test wants: the total of frames in
// STREAMINFO rewritten (60 000 000 for a file that holds a few thousand, or
// 0, which a stream whose length is not known writes).
#include <cstdint>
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
