// Listens to what the audio engine plays, with no sound card: each case runs
// in a process of its own whose OpenAL Soft device is the wave-file writer
// (ALSOFT_DRIVERS=wave, the file named in the configuration ALSOFT_CONF
// gives), and the recording is then measured: where sound starts and stops,
// its frequency (zero crossings), its loudness per channel, the largest step
// between neighbouring samples (a wrapped-around sample is a step of nearly
// full scale) and the longest silence inside a sound (a starved stream).
// Cases also check what the game's own thread sees: what its calls read
// back, how much the engine reads and how far the process's peak memory
// rises.
//
//   audio_listen DIR          makes the tones in DIR, runs every case, checks
//   audio_listen --case NAME DIR   (what the first form runs for each case)
#include "audio/SimpleAudioEngine.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCWorkInterrupt.h"

#include "flac_header.h"
#include "long_wav.h"
#include "replace_keeping_time.h"
#include "spent_descriptors.h"
#include "spent_processes.h"

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using CocosDenshion::SimpleAudioEngine;

namespace {

const int kRate = 48000;
std::string g_dir;
int g_failures = 0;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void fail(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++g_failures;
}

void expect(bool ok, const std::string& what) {
    if (!ok) fail(what);
}

// A sine tone (at half amplitude unless told otherwise, the same in every
// channel) in the given libsndfile format.
bool writeTone(const std::string& path, int format, double hz, double seconds, double amplitude = 0.5, int channels = 1,
               int rate = 44100) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    size_t frames = size_t(seconds * info.samplerate);
    std::vector<float> samples(frames * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(amplitude * std::sin(2 * M_PI * hz * double(i / size_t(channels)) / info.samplerate));
    // Written as given: a float file keeps samples at full scale unchanged.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    sf_writef_float(f, samples.data(), sf_count_t(frames));
    sf_close(f);
    return true;
}

// A sound whose every frame is `value` (a file of one frame, looped, is a
// steady level).
bool writeLevel(const std::string& path, int rate, int frames, float value) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> samples(size_t(frames), value);
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
    return true;
}

std::string file(const char* name) { return g_dir + "/" + name; }

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The read calls the process has made so far (the kernel's count, of every
// file and every thread).
long readCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = -1;
    while (io >> key >> value)
        if (key == "syscr:") return value;
    expect(false, "the kernel's count of read calls (/proc/self/io) cannot be read");
    return -1;
}

// A looped track of a frame or a few is read from its file once and then
// repeated from memory: the stream's work does not follow the number of
// times round (768 000 a second at 768 kHz), which would hold the game's
// calls to the music for hundreds of milliseconds. What a stretch of the
// loop's frames may read, at most (a read of the file, its reopening).
const long kLoopReadCalls = 64;

// A track of one frame looped as music: playMusic, isMusicPlaying every
// frame (of 20 ms), pauseMusic and resumeMusic each read back what was
// asked, the stream reads the file a few times at most, and the loop is
// heard without a gap for 0.6 s, not for 0.3 s, then 0.6 s again.
// (bench_audio_hostile times these calls.)
void playTinyLoop(SimpleAudioEngine* a, const char* name) {
    std::string path = file(name);
    long reads = readCalls();
    a->playBackgroundMusic(path.c_str(), true);
    auto frames = [&](int ms, bool playing) {
        for (auto t0 = std::chrono::steady_clock::now(); msSince(t0) < ms;) {
            expect(a->isBackgroundMusicPlaying() == playing, std::string(name) + (playing ? ": the loop plays" : ": the loop is paused"));
            sleepMs(20);
        }
        const long now = readCalls();
        std::printf("%-15s %ld read calls over %d ms of frames\n", name, now - reads, ms);
        expect(now - reads <= kLoopReadCalls, std::string(name) + ": " + std::to_string(now - reads) +
                                                  " read calls over " + std::to_string(ms) + " ms of the loop");
        reads = now;
    };
    frames(600, true);
    a->pauseBackgroundMusic();
    frames(300, false);
    a->resumeBackgroundMusic();
    frames(600, true);
    a->stopBackgroundMusic();
    expect(!a->isBackgroundMusicPlaying(), std::string(name) + ": stopped");
}

// --- the cases, as a game would play them (in the child process)

struct Case {
    const char* name;
    std::function<void(SimpleAudioEngine*)> play;
    // More of the device's configuration ([general] lines).
    const char* device = "";
    // The case makes the engine itself (its first sound is the test).
    bool makesEngine = false;
};

void playOne(SimpleAudioEngine* a, const char* tone, float pitch, float pan, float gain) {
    unsigned id = a->playEffect(file(tone).c_str(), false, pitch, pan, gain);
    expect(a->getEffectState(id) == 1, "the effect plays at once");
    sleepMs(600);
    expect(a->getEffectState(id) == 0, "an effect that ended reads 0");
}

void playMusic(SimpleAudioEngine* a, const char* tone, int ms) {
    a->playBackgroundMusic(file(tone).c_str(), false);
    expect(a->isBackgroundMusicPlaying(), std::string(tone) + ": the music plays");
    sleepMs(ms);
}

std::vector<Case> cases() {
    return {
        {"wav", [](SimpleAudioEngine* a) { playOne(a, "tone440.wav", 1, 0, 1); }},
        {"ogg", [](SimpleAudioEngine* a) { playOne(a, "tone440.ogg", 1, 0, 1); }},
        {"flac", [](SimpleAudioEngine* a) { playOne(a, "tone440.flac", 1, 0, 1); }},
        {"gain", [](SimpleAudioEngine* a) { playOne(a, "tone440.wav", 1, 0, 0.5f); }},
        {"pan", [](SimpleAudioEngine* a) { playOne(a, "tone440.wav", 1, -1, 1); }},
        {"pitch", [](SimpleAudioEngine* a) { playOne(a, "tone440.wav", 2, 0, 1); }},
        {"float_effect", [](SimpleAudioEngine* a) { playOne(a, "float440.wav", 1, 0, 1); }},
        {"float_music", [](SimpleAudioEngine* a) { playMusic(a, "float440.wav", 600); }},
        {"full_effect", [](SimpleAudioEngine* a) { playOne(a, "full440.ogg", 1, 0, 1); }},
        {"full_music", [](SimpleAudioEngine* a) { playMusic(a, "full440.ogg", 600); }},
        {"stereo_left", [](SimpleAudioEngine* a) { playOne(a, "stereo440.wav", 1, -1, 1); }},
        {"stereo_right", [](SimpleAudioEngine* a) { playOne(a, "stereo440.wav", 1, 1, 1); }},
        // A device that mixes 85 ms at a time (as sound servers may ask)
        // takes more than a few thousand frames of a 384 kHz track per mix.
        {"music_384k", [](SimpleAudioEngine* a) { playMusic(a, "hires440.wav", 1400); }, "period_size = 4096\n"},
        {"pause",
         [](SimpleAudioEngine* a) {
             unsigned id = a->playEffect(file("long440.wav").c_str());
             sleepMs(200);
             a->pauseEffect(id);
             expect(a->getEffectState(id) == 2, "paused reads 2");
             sleepMs(300);
             a->resumeEffect(id);
             expect(a->getEffectState(id) == 1, "resumed reads 1");
             sleepMs(1100);
             expect(a->getEffectState(id) == 0, "the resumed effect ended");
         }},
        {"music_loop",
         [](SimpleAudioEngine* a) {
             a->playBackgroundMusic(file("short440.ogg").c_str(), true);
             sleepMs(900);
             expect(a->isBackgroundMusicPlaying(), "a looping track still plays past its end");
             a->stopBackgroundMusic();
             expect(!a->isBackgroundMusicPlaying(), "stopped music is not playing");
             sleepMs(200);
             a->playBackgroundMusic(file("short440.ogg").c_str(), false);
             expect(a->isBackgroundMusicPlaying(), "music plays");
             sleepMs(700);
             expect(!a->isBackgroundMusicPlaying(), "a track that ended is not playing");
             expect(a->willPlayBackgroundMusic(), "the ended track is kept");
         }},
        {"effects_volume",
         [](SimpleAudioEngine* a) {
             a->setEffectsVolume(0.5f);
             a->playEffect(file("tone440.wav").c_str());
             sleepMs(500);
             a->playBackgroundMusic(file("tone440.flac").c_str(), false);
             sleepMs(600);
         }},
        {"limit",
         [](SimpleAudioEngine* a) {
             std::vector<unsigned> ids;
             for (int i = 0; i < 40; ++i) ids.push_back(a->playEffect(file("long440.wav").c_str(), false, 1, 0, 0.02f));
             int playing = 0;
             for (unsigned id : ids) playing += a->getEffectState(id) == 1;
             expect(playing == SimpleAudioEngine::kMaxEffects, "40 effects at once: the source limit plays, got " + std::to_string(playing));
             expect(a->getEffectState(ids[0]) == 0 && a->getEffectState(ids[7]) == 0, "the oldest effects were stopped");
             expect(a->getEffectState(ids[39]) == 1, "the newest effect plays");
             a->stopAllEffects();
             // Looping effects are never taken: past the limit a new one does not sound.
             ids.clear();
             for (int i = 0; i < 33; ++i) ids.push_back(a->playEffect(file("tone440.wav").c_str(), true, 1, 0, 0.02f));
             expect(a->getEffectState(ids[0]) == 1 && a->getEffectState(ids[32]) == 0, "33 looping effects: the last has no source");
             a->stopEffect(ids[5]);
             expect(a->getEffectState(ids[5]) == 0, "a stopped effect reads 0");
             unsigned again = a->playEffect(file("tone440.wav").c_str(), true, 1, 0, 0.02f);
             expect(a->getEffectState(again) == 1, "stop frees the source for a new effect");
             a->stopAllEffects();
             // Ended effects give their sources back.
             for (int i = 0; i < 32; ++i) a->playEffect(file("tone440.wav").c_str(), false, 1, 0, 0.02f);
             sleepMs(500);
             ids.clear();
             for (int i = 0; i < 32; ++i) ids.push_back(a->playEffect(file("tone440.wav").c_str(), false, 1, 0, 0.02f));
             playing = 0;
             for (unsigned id : ids) playing += a->getEffectState(id) == 1;
             expect(playing == 32, "the sources of ended effects are reused, got " + std::to_string(playing));
             sleepMs(500);
         }},
        {"stop",
         [](SimpleAudioEngine* a) {
             unsigned id = a->playEffect(file("tone440.wav").c_str(), true);
             sleepMs(500);
             expect(a->getEffectState(id) == 1, "a looping effect still plays past its end");
             a->stopEffect(id);
             expect(a->getEffectState(id) == 0, "stopped reads 0");
             sleepMs(300);
         }},
        // A stop of the engine's work (the application's check answers
        // "stop" at its fourth question) ends the decode of an effect: it
        // is not kept and not heard; the next playEffect decodes it afresh,
        // and only that one is heard.
        {"stopped_decode",
         [](SimpleAudioEngine* a) {
             static int asked = 0;
             cocos2d::WorkInterrupt::setCheck([](const cocos2d::Ref*) { return ++asked > 3; });
             cocos2d::WorkInterrupt::raise();
             unsigned id = a->playEffect(file("tone440.wav").c_str());
             cocos2d::WorkInterrupt::lower();
             expect(asked > 3, "the decode asked whether to stop");
             expect(a->getEffectState(id) == 0 && a->getCachedEffectCount() == 0, "a stopped decode is not kept");
             sleepMs(300);
             id = a->playEffect(file("tone440.wav").c_str());
             expect(a->getEffectState(id) == 1 && a->getCachedEffectCount() == 1, "the next call decodes it afresh");
             sleepMs(500);
         }},
        {"restart",
         [](SimpleAudioEngine* a) {
             a->setEffectsVolume(0.5f);
             a->setBackgroundMusicVolume(0.5f);
             a->playBackgroundMusic(file("tone440.wav").c_str(), true);
             unsigned id = a->playEffect(file("tone440.wav").c_str(), true);
             sleepMs(500);
             cocos2d::Director* director = cocos2d::Director::getInstance();
             director->restart();
             director->mainLoop();
             expect(!a->isBackgroundMusicPlaying() && !a->willPlayBackgroundMusic(), "a restart ends the music");
             expect(a->getEffectState(id) == 0, "a restart stops the looping effect");
             expect(a->getEffectsVolume() == 1.0f && a->getBackgroundMusicVolume() == 1.0f,
                    "a restart sets the volumes back to 1");
             sleepMs(300);
         }},
        // Effects whose FLAC header lies about their length: the memory
        // they take follows the samples their files hold, and they are
        // heard for those (0.1 s each).
        {"header_lies",
         [](SimpleAudioEngine* a) {
             struct rusage before {}, after {};
             getrusage(RUSAGE_SELF, &before);
             a->preloadEffect(file("claims60M.flac").c_str());
             a->preloadEffect(file("claims0.flac").c_str());
             getrusage(RUSAGE_SELF, &after);
             double rise = double(after.ru_maxrss - before.ru_maxrss) / 1024;
             std::printf("%-15s peak memory rose by %.1f MiB for two 1.4 KB files\n", "header_lies", rise);
             expect(rise < 32, "two effects of 0.1 s raised the peak memory by " + std::to_string(rise) + " MiB");
             expect(a->getCachedEffectCount() == 2, "a FLAC of unknown length is decoded as an effect");
             for (const char* name : {"claims60M.flac", "claims0.flac"}) {
                 unsigned id = a->playEffect(file(name).c_str());
                 expect(a->getEffectState(id) == 1, std::string(name) + ": plays");
                 sleepMs(400);
             }
         }},
        // A 2 GiB WAV whose header truthfully tells more than an effect may
        // hold: refused before it is read (the peak memory stays), and the
        // refusal kept while the file stays as it is; fixed (it holds a short
        // tone by the next call), it is read again and the tone is heard.
        {"too_long",
         [](SimpleAudioEngine* a) {
             std::string path = file("too_long.wav");
             struct rusage before {}, after {};
             getrusage(RUSAGE_SELF, &before);
             auto t0 = std::chrono::steady_clock::now();
             a->preloadEffect(path.c_str());
             double preload = msSince(t0);
             t0 = std::chrono::steady_clock::now();
             unsigned id = a->playEffect(path.c_str());
             double play = msSince(t0);
             getrusage(RUSAGE_SELF, &after);
             double rise = double(after.ru_maxrss - before.ru_maxrss) / 1024;
             std::printf("%-15s preloadEffect %.1f ms, playEffect %.1f ms, peak memory rose by %.1f MiB\n", "too_long", preload, play, rise);
             expect(rise < 32, "a 2 GiB effect refused raised the peak memory by " + std::to_string(rise) + " MiB");
             expect(a->getEffectState(id) == 0 && a->getCachedEffectCount() == 0, "an effect too long by its header is refused");
             a->preloadEffect(path.c_str());
             expect(a->getEffectState(a->playEffect(path.c_str())) == 0 && a->getCachedEffectCount() == 0,
                    "the refusal is kept for the file");
             std::filesystem::copy_file(file("tone440.wav"), path, std::filesystem::copy_options::overwrite_existing);
             id = a->playEffect(path.c_str());
             expect(a->getEffectState(id) == 1, "fixed, the file is read again");
             sleepMs(500);
         }},
        // Sounds asked for while no file descriptor is left: nothing is
        // heard and nothing is kept, so an effect, a preloaded effect and a
        // track are each heard once descriptors are back (0.3 s apiece).
        {"descriptors_spent",
         [](SimpleAudioEngine* a) {
             const std::string effect = file("tone440.wav"), preloaded = file("tone440.ogg");
             SpentDescriptors spent;
             expect(spent.spend(), "every descriptor spent");
             unsigned id = a->playEffect(effect.c_str());
             a->preloadEffect(preloaded.c_str());
             a->playBackgroundMusic(file("tone440.flac").c_str());
             const bool music = a->isBackgroundMusicPlaying();
             spent.giveBack();
             expect(a->getEffectState(id) == 0 && a->getCachedEffectCount() == 0 && !music, "nothing plays without a descriptor");
             for (const std::string& path : {effect, preloaded}) {
                 expect(a->getEffectState(a->playEffect(path.c_str())) == 1, path + ": heard once descriptors are back");
                 sleepMs(500);
             }
             playMusic(a, "tone440.flac", 600);
         }},
        // Files refused as no sound, then replaced by sounds of the same
        // size with their modification times kept: the effect's written
        // over in place, the track's a new file renamed over it. Both are
        // read again and heard (0.3 s apiece).
        {"replaced_same_size",
         [](SimpleAudioEngine* a) {
             const std::string effect = file("replaced.wav"), track = file("replaced.flac");
             unsigned id = a->playEffect(effect.c_str());
             a->playBackgroundMusic(track.c_str());
             expect(a->getEffectState(id) == 0 && !a->isBackgroundMusicPlaying(), "files of no sound are refused");
             auto bytesOf = [](const std::string& path) {
                 std::ifstream in(path, std::ios::binary);
                 return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             };
             expect(replaceKeepingTime(effect, bytesOf(file("tone440.wav")), false) &&
                        replaceKeepingTime(track, bytesOf(file("tone440.flac")), true),
                    "the sounds written over the refused files, their size and modification time kept");
             expect(a->getEffectState(a->playEffect(effect.c_str())) == 1, "the effect written over in place plays");
             sleepMs(500);
             playMusic(a, "replaced.flac", 600);
         }},
        // The first sounds come while the user's process limit is reached:
        // the device is not opened, for a cause the log names, and sounds
        // keep their state. Once threads are back, the first sound after a
        // restart opens it and is heard (0.3 s); in the other case the next
        // sound (of a missing file) opens it, and the looping music kept is
        // heard from then on (0.6 s), a paused effect kept stays paused.
        {"threads_spent_restart",
         [](SimpleAudioEngine*) {
             std::vector<std::string> log;
             auto previous = cocos2d::setLogSink([&](const std::string& line) {
                 if (line.compare(0, 6, "audio:") == 0) log.push_back(line);
             });
             SpentProcesses spent;
             expect(spent.spend({file("threads_spent_restart.out.wav")}), "every thread spent");
             SimpleAudioEngine* a = SimpleAudioEngine::getInstance();
             unsigned id = a->playEffect(file("tone440.wav").c_str());
             expect(!a->hasSoundDevice() && a->getEffectState(id) == 1,
                    "no device while no thread can be made; the effect keeps its state");
             a->update(1.0f);  // its sound is over, unheard
             spent.giveBack();
             cocos2d::Director* director = cocos2d::Director::getInstance();
             director->restart();
             director->mainLoop();
             playOne(a, "tone440.wav", 1, 0, 1);
             expect(a->hasSoundDevice(), "the first sound after the restart opens the device");
             cocos2d::setLogSink(previous);
             expect(log == std::vector<std::string>{"audio: the sound device is not opened (its mixing thread cannot start: "
                                                    "Resource temporarily unavailable); sounds keep their state but are not "
                                                    "heard, and the next sound tries it again"},
                    "one line, with the cause: " + (log.empty() ? std::string("none") : log[0]));
         },
         "", true},
        {"threads_spent_music",
         [](SimpleAudioEngine*) {
             SpentProcesses spent;
             expect(spent.spend({file("threads_spent_music.out.wav")}), "every thread spent");
             SimpleAudioEngine* a = SimpleAudioEngine::getInstance();
             a->playBackgroundMusic(file("long440.wav").c_str(), true);
             unsigned held = a->playEffect(file("tone440.wav").c_str(), true);
             a->pauseEffect(held);
             expect(!a->hasSoundDevice() && a->isBackgroundMusicPlaying() && a->getEffectState(held) == 2,
                    "no device while no thread can be made; music and effect keep their state");
             spent.giveBack();
             a->playEffect(file("missing.wav").c_str());
             expect(a->hasSoundDevice(), "the next sound opens the device");
             expect(a->isBackgroundMusicPlaying() && a->getEffectState(held) == 2,
                    "the music kept plays on the device, the paused effect stays paused");
             sleepMs(600);
             a->stopBackgroundMusic();
             a->stopEffect(held);
             sleepMs(300);
         },
         "", true},
        {"tiny_loop_768k", [](SimpleAudioEngine* a) { playTinyLoop(a, "frame768k.wav"); }},
        {"tiny_loop_48k", [](SimpleAudioEngine* a) { playTinyLoop(a, "frame48k.wav"); }},
        {"cache",
         [](SimpleAudioEngine* a) {
             a->preloadEffect(file("tone440.wav").c_str());
             a->preloadEffect(file("tone440.wav").c_str());
             expect(a->getCachedEffectCount() == 1, "one decode per path");
             unsigned id = a->playEffect(file("tone440.wav").c_str(), true);
             a->unloadEffect(file("tone440.wav").c_str());
             expect(a->getCachedEffectCount() == 0 && a->getEffectState(id) == 0, "unload stops the effects of that file");
             unsigned missing = a->playEffect(file("missing.wav").c_str());
             expect(missing > id && a->getEffectState(missing) == 0, "a missing sound: a new id, not playing");
             unsigned bad = a->playEffect(file("bad.wav").c_str());
             expect(a->getEffectState(bad) == 0, "an undecodable sound does not play");
             a->playBackgroundMusic(file("bad.wav").c_str());
             expect(!a->isBackgroundMusicPlaying() && !a->willPlayBackgroundMusic(), "undecodable music does not play");
         }},
    };
}

int runCase(const std::string& name) {
    for (auto& c : cases()) {
        if (name != c.name) continue;
        if (c.makesEngine) {
            c.play(nullptr);
            SimpleAudioEngine::end();
            return g_failures ? 1 : 0;
        }
        SimpleAudioEngine* a = SimpleAudioEngine::getInstance();
        if (!a->hasSoundDevice()) {
            fail("the wave-file device did not open");
            return 1;
        }
        sleepMs(100);  // silence before the sound
        c.play(a);
        SimpleAudioEngine::end();  // closes the recording
        return g_failures ? 1 : 0;
    }
    fail("no case " + name);
    return 1;
}

// --- the recordings (in the parent)

struct Recording {
    std::vector<float> left, right;
    bool ok{false};
};

Recording readRecording(const std::string& path) {
    Recording r;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return r;
    size_t pos = 12;
    int channels = 0, bits = 0, tag = 0;
    auto u16 = [&](size_t at) { return int(uint8_t(bytes[at])) | int(uint8_t(bytes[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    while (pos + 8 <= bytes.size()) {
        uint32_t size = u32(pos + 4);
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0) {
            tag = u16(pos + 8);
            channels = u16(pos + 10);
            bits = u16(pos + 22);
            if (tag == 0xFFFE) tag = u16(pos + 32);
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            // The writer may not know the size yet: read to the end.
            size_t start = pos + 8, end = bytes.size();
            size_t frame = size_t(channels) * size_t(bits / 8);
            if (channels != 2 || !frame) return r;
            for (size_t at = start; at + frame <= end; at += frame) {
                float s[2];
                for (int c = 0; c < 2; ++c) {
                    size_t o = at + size_t(c) * size_t(bits / 8);
                    if (tag == 3 && bits == 32) {
                        std::memcpy(&s[c], &bytes[o], 4);
                    } else if (bits == 16) {
                        s[c] = float(int16_t(u16(o))) / 32768.0f;
                    } else {
                        return r;
                    }
                }
                r.left.push_back(s[0]);
                r.right.push_back(s[1]);
            }
            r.ok = true;
            return r;
        }
        pos += 8 + size + (size & 1);
    }
    return r;
}

// Sounding stretches (5 ms windows above a threshold), as [start, end) in
// frames, joined across gaps shorter than 20 ms.
std::vector<std::pair<size_t, size_t>> sounding(const Recording& r) {
    const size_t win = kRate / 200;
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t at = 0; at + win <= r.left.size(); at += win) {
        float peak = 0;
        for (size_t i = at; i < at + win; ++i) peak = std::max(peak, std::max(std::fabs(r.left[i]), std::fabs(r.right[i])));
        if (peak < 0.004f) continue;
        if (!runs.empty() && at - runs.back().second < size_t(kRate / 50))
            runs.back().second = at + win;
        else
            runs.push_back({at, at + win});
    }
    return runs;
}

double seconds(size_t frames) { return double(frames) / kRate; }

// Frequency (positive-going zero crossings) and loudness of [start, end).
struct Measure {
    double hz{0}, rmsLeft{0}, rmsRight{0};
};
Measure measure(const Recording& r, size_t start, size_t end) {
    Measure m;
    // Away from the edges of the sound.
    start += kRate / 50;
    end = end > start + kRate / 50 ? end - kRate / 50 : start;
    size_t crossings = 0, first = 0, last = 0;
    double sl = 0, sr = 0;
    for (size_t i = start + 1; i < end; ++i) {
        float prev = r.left[i - 1] + r.right[i - 1], cur = r.left[i] + r.right[i];
        if (prev <= 0 && cur > 0) {
            if (!crossings) first = i;
            last = i;
            ++crossings;
        }
        sl += double(r.left[i]) * r.left[i];
        sr += double(r.right[i]) * r.right[i];
    }
    if (crossings > 1) m.hz = double(crossings - 1) / seconds(last - first);
    if (end > start + 1) {
        m.rmsLeft = std::sqrt(sl / double(end - start - 1));
        m.rmsRight = std::sqrt(sr / double(end - start - 1));
    }
    return m;
}

// The largest step between neighbouring samples of either channel.
double largestStep(const Recording& r) {
    double step = 0;
    for (size_t i = 1; i < r.left.size(); ++i)
        step = std::max(step, double(std::max(std::fabs(r.left[i] - r.left[i - 1]), std::fabs(r.right[i] - r.right[i - 1]))));
    return step;
}

// The longest run of silent samples between sounding ones in [start, end),
// in seconds.
double longestSilence(const Recording& r, size_t start, size_t end) {
    size_t longest = 0, run = 0;
    bool heard = false;
    for (size_t i = start; i < end && i < r.left.size(); ++i) {
        if (std::fabs(r.left[i]) + std::fabs(r.right[i]) < 0.004f) {
            ++run;
            continue;
        }
        if (heard) longest = std::max(longest, run);
        heard = true;
        run = 0;
    }
    return seconds(longest);
}

bool near(double v, double want, double tolerance) { return std::fabs(v - want) <= tolerance; }

std::string fmt(const char* f, double a, double b = 0, double c = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

int runAll(const char* self) {
    if (!writeTone(file("tone440.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 440, 0.3) ||
        !writeTone(file("long440.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 440, 1.0) ||
        !writeTone(file("tone440.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 440, 0.3) ||
        !writeTone(file("short440.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 440, 0.25) ||
        !writeTone(file("tone440.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 440, 0.3) ||
        !writeTone(file("float440.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 440, 0.3) ||
        !writeTone(file("full440.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 440, 0.3, 1.0) ||
        !writeTone(file("stereo440.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 440, 0.3, 0.5, 2) ||
        !writeTone(file("hires440.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 440, 1.0, 0.5, 2, 384000) ||
        !writeTone(file("held.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 440, 0.1, 0.5, 2) ||
        !claimFlacFrames(file("held.flac"), file("claims60M.flac"), 60000000) ||
        !claimFlacFrames(file("held.flac"), file("claims0.flac"), 0) || !writeLevel(file("frame768k.wav"), 768000, 1, 0.25f) ||
        !writeLevel(file("frame48k.wav"), 48000, 1, 0.25f) || !writeSparseWav(file("too_long.wav"), 2, (uint64_t(2) << 30) / 4))
        return 1;
    { std::ofstream(file("bad.wav")) << "RIFF, but not a sound"; }
    // No sound, as large as the sounds that will replace them.
    for (const char* name : {"wav", "flac"}) {
        const std::string tone = file((std::string("tone440.") + name).c_str());
        std::ofstream(file((std::string("replaced.") + name).c_str()), std::ios::binary)
            << std::string(size_t(std::filesystem::file_size(tone)), 'x');
    }

    // Every case at once, each with its own recording.
    std::vector<std::pair<std::string, pid_t>> children;
    for (auto& c : cases()) {
        std::string conf = file((std::string(c.name) + ".conf").c_str());
        std::string wav = file((std::string(c.name) + ".out.wav").c_str());
        std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = " << kRate
                            << "\nhrtf = false\n" << c.device << "[wave]\nfile = " << wav << "\n";
        pid_t pid = fork();
        if (pid == 0) {
            setenv("ALSOFT_CONF", conf.c_str(), 1);
            setenv("ALSOFT_DRIVERS", "wave", 1);
            execl(self, self, "--case", c.name, g_dir.c_str(), (char*)nullptr);
            _exit(127);
        }
        children.push_back({c.name, pid});
    }
    for (auto& child : children) {
        int status = 0;
        waitpid(child.second, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(child.first + ": the playing process failed");
    }

    auto load = [](const char* name) { return readRecording(file((std::string(name) + ".out.wav").c_str())); };
    // The plain 440 Hz effect: heard at 440 Hz for its 0.3 s, then silence.
    double reference = 0;
    for (const char* name : {"wav", "ogg", "flac"}) {
        Recording r = load(name);
        auto runs = sounding(r);
        if (!r.ok || runs.size() != 1) {
            fail(std::string(name) + ": one stretch of sound expected, got " + std::to_string(runs.size()));
            continue;
        }
        Measure m = measure(r, runs[0].first, runs[0].second);
        std::printf("%-15s %.3f s at %.1f Hz, rms %.3f / %.3f\n", name, seconds(runs[0].second - runs[0].first), m.hz,
                    m.rmsLeft, m.rmsRight);
        expect(near(seconds(runs[0].second - runs[0].first), 0.3, 0.04), std::string(name) + ": heard for its length");
        expect(near(m.hz, 440, 5), std::string(name) + fmt(": heard at 440 Hz, not %.1f", m.hz));
        expect(runs[0].second + kRate / 5 < r.left.size(), std::string(name) + ": silence after");
        if (!reference) reference = m.rmsLeft;
    }
    struct Check {
        const char* name;
        std::function<void(const Recording&, const std::vector<std::pair<size_t, size_t>>&)> check;
    };
    std::vector<Check> checks = {
        {"gain",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             Measure m = measure(r, runs[0].first, runs[0].second);
             std::printf("%-15s %.3f of the plain effect's amplitude\n", "gain", m.rmsLeft / reference);
             expect(near(m.rmsLeft / reference, 0.5, 0.05), fmt("gain 0.5 halves the amplitude: ratio %.3f", m.rmsLeft / reference));
         }},
        {"pan",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             Measure m = measure(r, runs[0].first, runs[0].second);
             std::printf("%-15s rms left %.3f, right %.3f\n", "pan", m.rmsLeft, m.rmsRight);
             expect(m.rmsRight < 0.25 * m.rmsLeft, fmt("pan left: right %.3f, left %.3f", m.rmsRight, m.rmsLeft));
         }},
        {"pitch",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             Measure m = measure(r, runs[0].first, runs[0].second);
             std::printf("%-15s %.3f s at %.1f Hz\n", "pitch", seconds(runs[0].second - runs[0].first), m.hz);
             expect(near(m.hz, 880, 10), fmt("pitch 2 doubles the frequency: %.1f Hz", m.hz));
             expect(near(seconds(runs[0].second - runs[0].first), 0.15, 0.03), "pitch 2 halves the length");
         }},
        {"pause",
         [&](const Recording&, const std::vector<std::pair<size_t, size_t>>& runs) {
             if (runs.size() != 2) return fail("pause: two stretches of sound expected, got " + std::to_string(runs.size()));
             double gap = seconds(runs[1].first - runs[0].second);
             double heard = seconds(runs[0].second - runs[0].first + runs[1].second - runs[1].first);
             std::printf("%-15s silent %.3f s, heard %.3f s in all\n", "pause", gap, heard);
             expect(near(gap, 0.3, 0.08), fmt("pause gives silence for the pause: %.3f s", gap));
             expect(near(heard, 1.0, 0.06), fmt("resume continues where it paused: %.3f s heard", heard));
         }},
        {"music_loop",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             if (runs.size() != 2) return fail("music_loop: two stretches of sound expected, got " + std::to_string(runs.size()));
             double looped = seconds(runs[0].second - runs[0].first);
             std::printf("%-15s looped for %.3f s without a gap, then %.3f s\n", "music_loop", looped,
                         seconds(runs[1].second - runs[1].first));
             expect(looped > 0.8, fmt("a looping track of 0.25 s plays on without a gap: %.3f s", looped));
             expect(near(seconds(runs[1].second - runs[1].first), 0.25, 0.04), "a track not looped plays once");
             Measure m = measure(r, runs[0].first, runs[0].second);
             expect(near(m.hz, 440, 5), fmt("music at 440 Hz: %.1f", m.hz));
         }},
        {"effects_volume",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             if (runs.size() != 2) return fail("effects_volume: two stretches expected, got " + std::to_string(runs.size()));
             double effect = measure(r, runs[0].first, runs[0].second).rmsLeft / reference;
             double music = measure(r, runs[1].first, runs[1].second).rmsLeft / reference;
             std::printf("%-15s effect %.3f, music %.3f of the plain effect\n", "effects_volume", effect, music);
             expect(near(effect, 0.5, 0.05), "the effects volume scales effects");
             expect(near(music, 1.0, 0.08), "the effects volume leaves music alone");
         }},
        {"restart",
         [&](const Recording&, const std::vector<std::pair<size_t, size_t>>& runs) {
             double heard = seconds(runs[0].second - runs[0].first);
             std::printf("%-15s heard %.3f s, then silence\n", "restart", heard);
             expect(runs.size() == 1 && near(heard, 0.5, 0.06),
                    fmt("a restart silences looping music and effects: heard %.3f s", heard));
         }},
        {"music_384k",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             double heard = seconds(runs.back().second - runs[0].first);
             double gap = longestSilence(r, runs[0].first, runs.back().second);
             std::printf("%-15s heard %.3f s, longest silence inside %.4f s\n", "music_384k", heard, gap);
             expect(runs.size() == 1 && gap < 0.001, fmt("384 kHz music plays without a gap: silent for %.4f s", gap));
             expect(near(heard, 1.0, 0.05), fmt("384 kHz music is heard for its length: %.3f s", heard));
         }},
        {"header_lies",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             if (runs.size() != 2) return fail("header_lies: two stretches of sound expected, got " + std::to_string(runs.size()));
             for (auto& run : runs) {
                 Measure m = measure(r, run.first, run.second);
                 std::printf("%-15s %.3f s at %.1f Hz\n", "header_lies", seconds(run.second - run.first), m.hz);
                 expect(near(seconds(run.second - run.first), 0.1, 0.03) && near(m.hz, 440, 10),
                        fmt("header_lies: heard for the 0.1 s the file holds, at 440 Hz: %.3f s at %.1f Hz",
                            seconds(run.second - run.first), m.hz));
             }
         }},
        {"too_long",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             Measure m = measure(r, runs[0].first, runs[0].second);
             double heard = seconds(runs[0].second - runs[0].first);
             std::printf("%-15s then the tone: %.3f s at %.1f Hz\n", "too_long", heard, m.hz);
             expect(runs.size() == 1 && near(heard, 0.3, 0.04) && near(m.hz, 440, 5),
                    fmt("too_long: only the tone is heard, for its 0.3 s at 440 Hz: %.3f s at %.1f Hz", heard, m.hz));
         }},
        {"stopped_decode",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             if (runs.size() != 1) return fail("stopped_decode: one stretch of sound expected, got " + std::to_string(runs.size()));
             Measure m = measure(r, runs[0].first, runs[0].second);
             double heard = seconds(runs[0].second - runs[0].first);
             std::printf("%-15s heard once: %.3f s at %.1f Hz\n", "stopped_decode", heard, m.hz);
             expect(near(heard, 0.3, 0.04) && near(m.hz, 440, 5),
                    fmt("stopped_decode: only the whole tone is heard, for its 0.3 s at 440 Hz: %.3f s at %.1f Hz", heard, m.hz));
         }},
        {"threads_spent_music",
         [&](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
             double heard = seconds(runs[0].second - runs[0].first);
             Measure m = measure(r, runs[0].first, runs[0].second);
             std::printf("%-15s heard %.3f s at %.1f Hz\n", "threads_spent_music", heard, m.hz);
             expect(runs.size() == 1 && near(heard, 0.6, 0.08) && near(m.hz, 440, 5),
                    fmt("the music kept is heard once the device opens: %.3f s at %.1f Hz", heard, m.hz));
         }},
        {"stop",
         [&](const Recording&, const std::vector<std::pair<size_t, size_t>>& runs) {
             double heard = seconds(runs[0].second - runs[0].first);
             std::printf("%-15s heard %.3f s, then silence\n", "stop", heard);
             expect(runs.size() == 1 && near(heard, 0.5, 0.06), fmt("stop silences a looping effect: heard %.3f s", heard));
         }},
    };
    // A one-frame loop is a steady level, heard without a gap while it
    // plays and not while it is paused.
    for (const char* name : {"tiny_loop_768k", "tiny_loop_48k"})
        checks.push_back({name, [&, name](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
                              if (runs.size() != 2)
                                  return fail(std::string(name) + ": two stretches of sound expected, got " + std::to_string(runs.size()));
                              double first = seconds(runs[0].second - runs[0].first), gap = seconds(runs[1].first - runs[0].second),
                                     second = seconds(runs[1].second - runs[1].first);
                              double silent = std::max(longestSilence(r, runs[0].first, runs[0].second),
                                                       longestSilence(r, runs[1].first, runs[1].second));
                              std::printf("%-15s heard %.3f s, paused %.3f s, heard %.3f s, longest silence inside %.4f s\n", name,
                                          first, gap, second, silent);
                              // (A device starved by a loaded machine catches up
                              // without mixing what it missed: the lengths heard
                              // are checked loosely, the gaps exactly.)
                              expect(near(gap, 0.3, 0.15) && first + second > 0.6,
                                     std::string(name) + fmt(": heard 0.6 s, paused 0.3 s, heard 0.6 s: %.3f, %.3f, %.3f", first, gap, second));
                              expect(silent < 0.001, std::string(name) + fmt(": the loop never runs dry (silent for %.4f s)", silent));
                          }});
    // Sounds that could not be opened, or were replaced after a refusal:
    // each tone is heard once, whole.
    struct Tones {
        const char* name;
        size_t count;
    };
    for (Tones tones : {Tones{"descriptors_spent", 3}, Tones{"replaced_same_size", 2}, Tones{"threads_spent_restart", 1}})
        checks.push_back({tones.name, [&, tones](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
                              if (runs.size() != tones.count)
                                  return fail(std::string(tones.name) + ": " + std::to_string(tones.count) +
                                              " stretches of sound expected, got " + std::to_string(runs.size()));
                              for (auto& run : runs) {
                                  Measure m = measure(r, run.first, run.second);
                                  double heard = seconds(run.second - run.first);
                                  std::printf("%-15s %.3f s at %.1f Hz\n", tones.name, heard, m.hz);
                                  expect(near(heard, 0.3, 0.04) && near(m.hz, 440, 5),
                                         std::string(tones.name) + fmt(": each tone heard for its 0.3 s at 440 Hz: %.3f s at %.1f Hz", heard, m.hz));
                              }
                          }});
    // Float files are as loud as the same 16-bit file, as effect and as music.
    for (const char* name : {"float_effect", "float_music"})
        checks.push_back({name, [&, name](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
                              double ratio = measure(r, runs[0].first, runs[0].second).rmsLeft / reference;
                              std::printf("%-15s %.3f of the 16-bit file's loudness\n", name, ratio);
                              expect(runs.size() == 1 && near(ratio, 1.0, 0.05), std::string(name) + fmt(": as loud as 16-bit: %.3f", ratio));
                          }});
    // A full-scale Vorbis tone never jumps to the opposite sign: the largest
    // step is the sine's own (2 pi 440 / 48000 of its amplitude, under 0.06).
    for (const char* name : {"full_effect", "full_music"})
        checks.push_back({name, [&, name](const Recording& r, const std::vector<std::pair<size_t, size_t>>&) {
                              double step = largestStep(r);
                              std::printf("%-15s largest step %.3f\n", name, step);
                              expect(step < 0.1, std::string(name) + fmt(": no sample wraps around (step %.3f)", step));
                          }});
    // Pan places a stereo effect as it places a mono one.
    struct Side {
        const char* name;
        bool left;
    };
    for (Side side : {Side{"stereo_left", true}, Side{"stereo_right", false}})
        checks.push_back({side.name, [&, side](const Recording& r, const std::vector<std::pair<size_t, size_t>>& runs) {
                              Measure m = measure(r, runs[0].first, runs[0].second);
                              double near_ = side.left ? m.rmsLeft : m.rmsRight, far_ = side.left ? m.rmsRight : m.rmsLeft;
                              std::printf("%-15s rms left %.3f, right %.3f\n", side.name, m.rmsLeft, m.rmsRight);
                              expect(far_ < 0.25 * near_ && near_ > 0.5 * reference,
                                     std::string(side.name) + fmt(": heard on its side only (%.3f, %.3f)", near_, far_));
                          }});
    for (auto& c : checks) {
        Recording r = load(c.name);
        auto runs = sounding(r);
        if (!r.ok || runs.empty()) {
            fail(std::string(c.name) + ": nothing was heard");
            continue;
        }
        c.check(r, runs);
    }
    if (g_failures) return 1;
    std::printf("PASS\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0) {
        g_dir = argv[3];
        return runCase(argv[2]);
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: audio_listen DIR\n");
        return 2;
    }
    g_dir = argv[1];
    std::string mk = "mkdir -p '" + g_dir + "'";
    if (std::system(mk.c_str()) != 0) return 1;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;
    return runAll(self);
}
