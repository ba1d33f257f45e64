#pragma once
// Sound files for the audio tests, written where the tests keep their files,
// and the means to change one as a game developer would (or not quite).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../audio/flac_header.h"

// A quiet tone of the given length (mono unless told otherwise), in the
// given libsndfile format; its full path. Each test process writes its own
// files: CTest runs the tests of one binary side by side, and one must not
// read another's half-written tone.
inline std::string writeTestTone(const char* name, double seconds, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                 int channels = 1) {
    std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << path;
    if (!f) return path;
    size_t frames = size_t(seconds * info.samplerate);
    std::vector<float> samples(frames * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(0.1 * std::sin(double(i / size_t(channels)) / 10));
    sf_writef_float(f, samples.data(), sf_count_t(frames));
    sf_close(f);
    return path;
}

// Writes `bytes` over the file at `path` keeping the time it last changed,
// as a file rewritten within the same instant would be: the engine's memory
// of a file goes by its size and that time. False when it cannot.
inline bool rewriteKeepingTime(const std::string& path, const std::string& bytes) {
    struct stat before {};
    if (stat(path.c_str(), &before) != 0) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (fclose(f) != 0 || !ok) return false;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// The bytes of a file ("" when it cannot be read).
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Moves the time a file last changed one second on (its bytes stay).
inline bool touchLater(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += 1;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}
