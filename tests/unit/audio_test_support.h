#pragma once
// Sound files for the audio tests, written where the tests keep their files,
// and the means to change one as a game developer would.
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
#include "../audio/replace_keeping_time.h"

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

// The bytes of a file ("" when it cannot be read).
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
