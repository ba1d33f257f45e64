#pragma once
// A WAV file whose header truthfully tells a length past what an effect may
// hold: 16-bit frames of silence, written as a sparse file, so it takes no
// disk and is made at once however long it is.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// Writes `frames` frames of `channels` 16-bit channels at 44.1 kHz to
// `path`; false when the file cannot be made (or the data passes the 4 GiB
// a WAV header can tell).
inline bool writeSparseWav(const std::string& path, int channels, uint64_t frames) {
    const uint64_t data = frames * uint64_t(channels) * 2;
    if (channels < 1 || data > 0xffffffffull - 36) return false;
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0};
    auto put = [&h](int at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h[at + i] = uint8_t(v >> (8 * i));
    };
    put(4, uint32_t(36 + data), 4);
    put(22, uint32_t(channels), 2);
    put(24, 44100, 4);
    put(28, uint32_t(44100 * channels * 2), 4);
    put(32, uint32_t(channels * 2), 2);
    put(34, 16, 2);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    put(40, uint32_t(data), 4);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, h, sizeof h) == ssize_t(sizeof h) && ftruncate(fd, off_t(sizeof h + data)) == 0;
    return close(fd) == 0 && ok;
}
