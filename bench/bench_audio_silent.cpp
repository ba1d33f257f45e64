// Audio without a sound device: the resident memory while a game plays an
// effect (a 0.2 s footstep) every frame, CALLS times, the director's
// scheduler running a frame of 1/60 s after each, and then CALLS more with no
// frames at all (a loop of calls that never yields). Nothing here is a test.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SimpleAudioEngine.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "bench_args.h"
#include "platform/lv_platform.h"

using CocosDenshion::SimpleAudioEngine;

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"CALLS", "playEffect calls in each half", 2000000},
                                          {"INTERVAL", "calls between two lines of figures", 250000}};
    int status = bench::parseArgs(argc, argv, "bench_audio_silent",
                                  "Plays effects without a sound device and prints the resident memory every INTERVAL "
                                  "calls.",
                                  numbers);
    if (status >= 0) return status;
    long calls = numbers[0].value, interval = numbers[1].value;
    setenv("ALSOFT_DRIVERS", "none", 1);
    std::string path = "/tmp/lv-bench-audio-silent.wav";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::vector<float> samples(size_t(0.2 * info.samplerate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(0.3 * std::sin(double(i) / 10));
    sf_writef_float(f, samples.data(), sf_count_t(samples.size()));
    sf_close(f);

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
    SimpleAudioEngine::end();
    return 0;
}
