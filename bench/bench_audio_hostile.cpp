// Audio figures for sound files made to hurt. A FLAC whose header claims
// 60 000 000 frames and holds 4 410 (0.1 s of stereo): the time of its
// preloadEffect and how far it raises the process's peak memory; one of
// unknown length (the header's total is 0) the same way. A 2 GiB WAV whose
// header truthfully tells more than an effect may hold (a sparse file of
// silence): the time of its preloadEffect and of a playEffect after it, and
// how far they raise the peak memory. Then a track of
// one frame looped as music at 768 kHz and at 48 kHz, beside a 10 s track as
// the reference: the time of playMusic and of each isMusicPlaying,
// pauseMusic and resumeMusic a game calls from its frames while it plays,
// and the processor time the whole process spends per second of music.
// Last, MP3 files of GARBAGE KiB that are garbage (random bytes), damaged
// past decoding (one frame header, then junk with false sync words) and
// damaged (frame headers with noise after them, which decode to noise):
// each preloaded as an effect, played
// as one and played as music TIMES times, as a game does on every click:
// the first call and the median and longest of the others. Then a good
// WAV asked for TIMES times (playEffect, preloadEffect, playMusic) while the
// process has no file descriptor left: the first call and the median and
// longest of the others, and whether it plays once they are given back.
// Plays on OpenAL Soft's silent device unless ALSOFT_DRIVERS says otherwise.
// Nothing here is a test.
#include <fcntl.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/SimpleAudioEngine.h"
#include "../tests/audio/flac_header.h"
#include "../tests/audio/spent_descriptors.h"
#include "bench_args.h"
#include "bench_figures.h"

using CocosDenshion::SimpleAudioEngine;
using Clock = std::chrono::steady_clock;

namespace {

bool writeSound(const std::string& path, int format, int rate, int channels, long frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.3 * std::sin(2 * M_PI * 440 * double(i / size_t(channels)) / rate)) + (frames == 1 ? 0.3f : 0);
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
    return true;
}

// A WAV of `frames` stereo 16-bit frames of silence at 44.1 kHz whose
// header tells them all, written as a sparse file (it takes no disk).
bool writeSparseWav(const std::string& path, uint32_t frames) {
    const uint32_t data = frames * 4;
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,
                           0x44, 0xac, 0, 0, 0x10, 0xb1, 2, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a'};
    for (int i = 0; i < 4; ++i) {
        h[4 + i] = uint8_t((36 + data) >> (8 * i));
        h[40 + i] = uint8_t(data >> (8 * i));
    }
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, h, sizeof h) == ssize_t(sizeof h) && ftruncate(fd, off_t(sizeof h) + off_t(data)) == 0;
    return close(fd) == 0 && ok;
}

double cpuSeconds() {
    struct timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void sleepMs(int ms) {
    struct timespec t = {ms / 1000, long(ms % 1000) * 1000 * 1000};
    nanosleep(&t, nullptr);
}

struct Calls {
    std::vector<double> playing, pause, resume;
};

double maxOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"SECONDS", "seconds each looped track plays", 3},
                                          {"TIMES", "calls of each kind on each damaged MP3, and without descriptors", 100},
                                          {"GARBAGE", "KiB of the garbage MP3", 128}};
    int status = bench::parseArgs(argc, argv, "bench_audio_hostile",
                                  "Times the audio engine on a FLAC that lies about its length, a WAV too long for an effect, one-frame "
                                  "tracks looped as music, damaged MP3 files and a sound asked for while no file descriptor is left.",
                                  numbers);
    if (status >= 0) return status;
    int seconds = int(numbers[0].value);
    const int times = int(numbers[1].value);
    const size_t garbageBytes = size_t(numbers[2].value) * 1024;
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string dir = "/tmp/lv-bench-audio-hostile";
    std::system(("mkdir -p " + dir).c_str());
    std::string honest = dir + "/honest.flac", lying = dir + "/lying.flac", unknown = dir + "/unknown.flac";
    if (!writeSound(honest, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 4410) ||
        !claimFlacFrames(honest, lying, 60000000) || !claimFlacFrames(honest, unknown, 0) ||
        !writeSound(dir + "/frame768k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 768000, 2, 1) ||
        !writeSound(dir + "/frame48k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 1) ||
        !writeSound(dir + "/long48k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 48000L * 10) ||
        !writeSparseWav(dir + "/2GiB.wav", (uint32_t(1) << 31) / 4)) {
        fprintf(stderr, "cannot write the sound files in %s\n", dir.c_str());
        return 1;
    }
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    if (!audio->hasSoundDevice()) {
        fprintf(stderr, "no sound device (ALSOFT_DRIVERS=%s)\n", getenv("ALSOFT_DRIVERS"));
        return 1;
    }
    // First-use costs (the file utilities, the first buffer) are not the decoder's.
    audio->preloadEffect(honest.c_str());
    audio->unloadEffect(honest.c_str());

    printf("FLAC of 4 410 stereo frames (0.1 s, %ld bytes) whose header claims:\n", long(std::ifstream(lying, std::ios::ate | std::ios::binary).tellg()));
    struct Flac {
        const char* what;
        std::string path;
    } flacs[] = {{"4 410 frames (true)", honest}, {"60 000 000 frames", lying}, {"0 frames (unknown)", unknown}};
    for (auto& f : flacs) {
        std::vector<double> times;
        long before = bench::peakKiB();
        size_t cached = 0;
        for (int run = 0; run < 5; ++run) {
            times.push_back(bench::timeMs([&] { audio->preloadEffect(f.path.c_str()); }));
            cached = audio->getCachedEffectCount();
            audio->unloadEffect(f.path.c_str());
        }
        printf("  %-22s preloadEffect median %8.2f ms, max %8.2f ms; peak memory %+8.1f MiB; %s\n", f.what, bench::median(times),
               maxOf(times), double(bench::peakKiB() - before) / 1024, cached ? "decoded" : "refused");
    }

    {
        std::string huge = dir + "/2GiB.wav";
        long before = bench::peakKiB();
        double preload = bench::timeMs([&] { audio->preloadEffect(huge.c_str()); });
        unsigned id = 0;
        double play = bench::timeMs([&] { id = audio->playEffect(huge.c_str()); });
        printf("WAV of 2 GiB (%.1f min of stereo) whose header tells it all: preloadEffect %8.2f ms, playEffect after it %8.2f ms; "
               "peak memory %+8.1f MiB; %s\n",
               double((uint32_t(1) << 31) / 4) / 44100 / 60, preload, play, double(bench::peakKiB() - before) / 1024,
               audio->getEffectState(id) ? "played" : "refused");
        audio->stopAllEffects();
        audio->unloadEffect(huge.c_str());
    }

    printf("looped music, %d s each: the calls a frame makes while it plays\n", seconds);
    struct Track {
        const char* what;
        const char* name;
    } tracks[] = {{"1 frame at 768 kHz", "frame768k.wav"}, {"1 frame at 48 kHz", "frame48k.wav"}, {"10 s at 48 kHz", "long48k.wav"}};
    for (auto& t : tracks) {
        std::string path = dir + "/" + t.name;
        double cpu0 = cpuSeconds();
        auto t0 = Clock::now();
        double play = bench::timeMs([&] { audio->playBackgroundMusic(path.c_str(), true); });
        Calls calls;
        bool wrong = false;  // the state read back is not the one asked for
        for (int frame = 0; std::chrono::duration<double>(Clock::now() - t0).count() < seconds; ++frame) {
            // A pause every tenth frame, the resume on the next.
            if (frame % 10 == 5) calls.pause.push_back(bench::timeMs([&] { audio->pauseBackgroundMusic(); }));
            if (frame % 10 == 6) calls.resume.push_back(bench::timeMs([&] { audio->resumeBackgroundMusic(); }));
            bool playing = false;
            calls.playing.push_back(bench::timeMs([&] { playing = audio->isBackgroundMusicPlaying(); }));
            wrong |= playing != (frame % 10 != 5);
            sleepMs(16);
        }
        double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        double cpu = cpuSeconds() - cpu0;
        audio->stopBackgroundMusic(true);
        printf("  %-19s playMusic %8.2f ms | isMusicPlaying median %7.3f max %8.2f ms | pauseMusic median %7.3f max %8.2f ms | "
               "resumeMusic median %7.3f max %8.2f ms | processor %5.1f%% of the time%s\n",
               t.what, play, bench::median(calls.playing), maxOf(calls.playing), bench::median(calls.pause), maxOf(calls.pause),
               bench::median(calls.resume), maxOf(calls.resume), 100 * cpu / wall, wrong ? " | WRONG STATE READ" : "");
    }

    printf("damaged MP3 files, %d calls of each kind:\n", times);
    std::string garbage(garbageBytes, '\0'), damaged, junk = std::string("\xff\xfb\x90\x64", 4) + std::string(100, '\0');
    while (junk.size() < garbageBytes) junk += std::string("\xff\xf3junkjunk", 10);
    uint32_t x = 7;
    for (char& c : garbage) c = char((x = x * 1103515245u + 12345u) >> 24);
    while (damaged.size() < garbageBytes) {
        damaged += std::string("\xff\xfb\x90\x64", 4);
        for (int i = 0; i < 413; ++i) damaged += char((x = x * 1103515245u + 12345u) >> 24);
    }
    struct Damaged {
        const char* what;
        const char* name;
        const std::string& bytes;
    } mp3s[] = {{"garbage", "garbage.mp3", garbage},
                {"a header, then junk", "junk.mp3", junk},
                {"false frame headers", "damaged.mp3", damaged}};
    for (auto& m : mp3s) {
        std::string path = dir + "/" + m.name;
        std::ofstream(path, std::ios::binary) << m.bytes;
        struct Kind {
            const char* what;
            std::function<void()> call;
        } kinds[] = {{"preloadEffect", [&] { audio->preloadEffect(path.c_str()); }},
                     {"playEffect", [&] { audio->stopEffect(audio->playEffect(path.c_str())); }},
                     {"playMusic", [&] { audio->playBackgroundMusic(path.c_str()); }}};
        for (auto& k : kinds) {
            std::vector<double> rest;
            double first = bench::timeMs(k.call);
            for (int i = 1; i < times; ++i) rest.push_back(bench::timeMs(k.call));
            printf("  %-20s %7zu KiB  %-13s first %8.2f ms, then median %8.3f ms, max %8.2f ms\n", m.what, m.bytes.size() / 1024, k.what,
                   first, bench::median(rest), maxOf(rest));
        }
        audio->stopBackgroundMusic(true);
        audio->unloadEffect(path.c_str());
    }
    printf("a 0.1 s WAV asked for while no file descriptor is left, %d calls of each kind:\n", times);
    {
        std::string good = dir + "/unopened.wav";
        if (!writeSound(good, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 4410)) return 1;
        struct Kind {
            const char* what;
            std::function<void()> call;
            std::function<bool()> plays;
        } kinds[] = {{"playEffect", [&] { audio->stopEffect(audio->playEffect(good.c_str())); },
                      [&] {
                          unsigned id = audio->playEffect(good.c_str());
                          bool on = audio->getEffectState(id) != 0;
                          audio->stopEffect(id);
                          return on;
                      }},
                     {"preloadEffect", [&] { audio->preloadEffect(good.c_str()); },
                      [&] {
                          audio->preloadEffect(good.c_str());
                          return audio->getCachedEffectCount() > 0;
                      }},
                     {"playMusic", [&] { audio->playBackgroundMusic(good.c_str()); },
                      [&] {
                          audio->playBackgroundMusic(good.c_str());
                          bool on = audio->isBackgroundMusicPlaying();
                          audio->stopBackgroundMusic(true);
                          return on;
                      }}};
        for (auto& k : kinds) {
            audio->unloadEffect(good.c_str());
            SpentDescriptors spent;
            if (!spent.spend()) {
                fprintf(stderr, "cannot spend the file descriptors\n");
                return 1;
            }
            std::vector<double> rest;
            double first = bench::timeMs(k.call);
            for (int i = 1; i < times; ++i) rest.push_back(bench::timeMs(k.call));
            spent.giveBack();
            printf("  %-13s first %8.3f ms, then median %8.4f ms, max %8.3f ms; once descriptors are back: %s\n", k.what, first,
                   bench::median(rest), maxOf(rest), k.plays() ? "plays" : "SILENT");
        }
        audio->stopBackgroundMusic(true);
        audio->unloadEffect(good.c_str());
    }
    SimpleAudioEngine::end();
    return 0;
}
