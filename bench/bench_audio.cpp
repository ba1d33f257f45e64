// Audio figures: how long a frame waits for sound work. The first playEffect
// of a long file not preloaded (it decodes the file once), a second
// playEffect of it (from the cache), playMusic of a long track (it decodes
// only the first pieces; the rest streams on the engine's own thread), and
// the frame-side calls while music streams. Plays on OpenAL Soft's silent
// device unless ALSOFT_DRIVERS says otherwise. Nothing here is a test.
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SimpleAudioEngine.h"
#include "bench_args.h"
#include "bench_figures.h"

using CocosDenshion::SimpleAudioEngine;

namespace {

bool writeTone(const std::string& path, int format, int seconds) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> block(size_t(info.samplerate) * 2);
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i < info.samplerate; ++i)
            block[size_t(i) * 2] = block[size_t(i) * 2 + 1] = float(0.3 * std::sin(2 * M_PI * 440 * i / info.samplerate));
        sf_writef_float(f, block.data(), info.samplerate);
    }
    sf_close(f);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"SECONDS", "length of the sound files", 60}};
    int status = bench::parseArgs(argc, argv, "bench_audio", "Times the audio engine's calls on long sound files.", numbers);
    if (status >= 0) return status;
    int seconds = int(numbers[0].value);
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string dir = "/tmp/lv-bench-audio";
    std::system(("mkdir -p " + dir).c_str());
    struct File {
        const char* name;
        int format;
    } files[] = {{"long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                 {"long.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                 {"long.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}};
    for (auto& f : files)
        if (!writeTone(dir + "/" + f.name, f.format, seconds)) {
            fprintf(stderr, "cannot write %s\n", f.name);
            return 1;
        }
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    if (!audio->hasSoundDevice()) {
        fprintf(stderr, "no sound device (ALSOFT_DRIVERS=%s)\n", getenv("ALSOFT_DRIVERS"));
        return 1;
    }
    // First-use costs (the file utilities, the first source) are not the decoder's.
    if (!writeTone(dir + "/warm.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1)) return 1;
    audio->playEffect((dir + "/warm.wav").c_str());
    audio->stopAllEffects();
    printf("%d s stereo 44.1 kHz files\n", seconds);
    for (auto& f : files) {
        std::string path = dir + "/" + f.name;
        double first = bench::timeMs([&] { audio->playEffect(path.c_str()); });
        double second = bench::timeMs([&] { audio->playEffect(path.c_str()); });
        double music = bench::timeMs([&] { audio->playBackgroundMusic(path.c_str(), true); });
        // What a frame calls while the track streams.
        std::vector<double> calls;
        for (int i = 0; i < 200; ++i) {
            calls.push_back(bench::timeMs([&] {
                audio->isBackgroundMusicPlaying();
                audio->getEffectState(1);
            }));
            struct timespec t = {0, 5 * 1000 * 1000};
            nanosleep(&t, nullptr);
        }
        std::sort(calls.begin(), calls.end());
        printf("%-10s first playEffect (decodes) %8.2f ms   cached playEffect %6.3f ms   playMusic %6.3f ms   "
               "frame calls while streaming: median %6.3f ms, max %6.3f ms\n",
               f.name, first, second, music, calls[calls.size() / 2], calls.back());
        audio->stopAllEffects();
        audio->stopBackgroundMusic();
    }
    SimpleAudioEngine::end();
    return 0;
}
