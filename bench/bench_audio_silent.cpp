// Audio without a sound device: the resident memory while a game plays an
// effect (a 0.2 s footstep) every frame, CALLS times, the director's
// scheduler running a frame of 1/60 s after each, and then CALLS more with no
// frames at all (a loop of calls that never yields). Then music of MINUTES
// minutes from a FLAC whose header gives no length (as a streaming encoder
// leaves it): the time of playMusic, of a second playMusic at once after it,
// of the isMusicPlaying a game calls every frame while the length is counted,
// of stopMusic and of end(), and how long the length took to be learned.
// Nothing here is a test.
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SimpleAudioEngine.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "../tests/audio/flac_header.h"
#include "bench_args.h"
#include "bench_figures.h"
#include "platform/lv_platform.h"

using CocosDenshion::SimpleAudioEngine;

namespace {

// A sine at 0.3 of full scale, `step` radians a frame, of `seconds` at
// 44.1 kHz in `channels` channels; false after naming the file that could
// not be written.
bool writeTone(const std::string& path, int format, int channels, double seconds, double step) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::vector<float> block(size_t(info.samplerate) * size_t(channels));
    for (long frame = 0, frames = long(seconds * info.samplerate); frame < frames;) {
        const long n = std::min(frames - frame, long(info.samplerate));
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) block[size_t(i * channels + c)] = float(0.3 * std::sin(double(frame + i) * step));
        sf_writef_float(f, block.data(), n);
        frame += n;
    }
    sf_close(f);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"CALLS", "playEffect calls in each half", 2000000},
                                          {"INTERVAL", "calls between two lines of figures", 250000},
                                          {"MINUTES", "length of the music track", 30}};
    int status = bench::parseArgs(argc, argv, "bench_audio_silent",
                                  "Plays effects without a sound device and prints the resident memory every INTERVAL "
                                  "calls.",
                                  numbers);
    if (status >= 0) return status;
    long calls = numbers[0].value, interval = numbers[1].value, minutes = numbers[2].value;
    setenv("ALSOFT_DRIVERS", "none", 1);
    std::string path = "/tmp/lv-bench-audio-silent.wav";
    if (!writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 0.2, 1.0 / 10)) return 1;

    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    if (audio->hasSoundDevice()) {
        fprintf(stderr, "a sound device opened; this measures the engine without one\n");
        return 1;
    }
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    audio->playEffect(path.c_str());  // the file's length is read once
    long start = lv::platform::residentKiB();
    printf("resident at the start: %ld KiB\n", start);
    for (int half = 0; half < 2; ++half) {
        bool frames = half == 0;
        for (long i = 1; i <= calls; ++i) {
            audio->playEffect(path.c_str());
            if (frames) scheduler->update(1.0f / 60);
            if (i % interval == 0)
                printf("%-10s %8ld calls: resident %ld KiB (%+ld KiB)\n", frames ? "a frame" : "no frames", i,
                       lv::platform::residentKiB(), lv::platform::residentKiB() - start);
        }
    }

    // The track: a 440 Hz tone, written once and kept for the next runs.
    const std::string told = "/tmp/lv-bench-audio-silent-" + std::to_string(minutes) + "min.flac";
    const std::string unknown = "/tmp/lv-bench-audio-silent-" + std::to_string(minutes) + "min-unknown.flac";
    if (FILE* kept = fopen(unknown.c_str(), "rb")) {
        fclose(kept);
    } else {
        if (!writeTone(told, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, double(minutes * 60), 2 * M_PI * 440 / 44100)) return 1;
        if (!claimFlacFrames(told, unknown, 0)) {
            fprintf(stderr, "cannot write %s\n", unknown.c_str());
            return 1;
        }
    }
    using Clock = std::chrono::steady_clock;
    audio->stopAllEffects();
    double first = bench::timeMs([&] { audio->playBackgroundMusic(unknown.c_str()); });
    double second = bench::timeMs([&] { audio->playBackgroundMusic(unknown.c_str()); });
    // The frames while the length is counted, until the track reads stopped
    // (the frames run the played time past the track's length at once).
    std::vector<double> playing;
    scheduler->update(float(minutes * 60 + 1));
    auto t0 = Clock::now();
    bool stillPlaying = true;
    while (stillPlaying && std::chrono::duration<double>(Clock::now() - t0).count() < 120) {
        playing.push_back(bench::timeMs([&] { stillPlaying = audio->isBackgroundMusicPlaying(); }));
        scheduler->update(1.0f / 60);
        struct timespec frame = {0, 16 * 1000 * 1000};
        nanosleep(&frame, nullptr);
    }
    double learned = std::chrono::duration<double>(Clock::now() - t0).count();
    double again = bench::timeMs([&] { audio->playBackgroundMusic(unknown.c_str()); });
    double stop = bench::timeMs([&] { audio->playBackgroundMusic(unknown.c_str()); audio->stopBackgroundMusic(); });
    audio->playBackgroundMusic(unknown.c_str());
    printf("%ld min FLAC without a length: playMusic %.2f ms, again at once %.2f ms; isMusicPlaying each frame median %.3f ms, "
           "max %.2f ms; it read stopped %.2f s after its end%s; playMusic once learned %.2f ms; playMusic and stopMusic %.2f ms\n",
           minutes, first, second, bench::median(playing), playing.empty() ? 0.0 : *std::max_element(playing.begin(), playing.end()),
           learned, stillPlaying ? " (NEVER)" : "", again, stop);
    double end = bench::timeMs([] { SimpleAudioEngine::end(); });
    printf("end() while a length is counted: %.2f ms\n", end);
    return 0;
}
