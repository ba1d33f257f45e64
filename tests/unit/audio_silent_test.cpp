// The audio engine without a sound device (the unit tests run with
// ALSOFT_DRIVERS=none): an effect ends when its sound would have ended, as
// the director's frames go by (however long its file's header says it is,
// up to the limit of an effect), at most kMaxEffects effects sound at once,
// and music plays when its file could be played and ends after its length,
// as with a device (counted off the main thread when its header gives none).
// What the engine refused is remembered while the file stays the same, and
// a stop of the engine's work ends an effect's decode.
#include "audio/SimpleAudioEngine.h"
#include "base/CCDirector.h"
#include "base/CCConsole.h"
#include "base/CCScheduler.h"
#include "base/CCWorkInterrupt.h"

#include "audio_test_support.h"
#include "../audio/long_wav.h"
#include "../runner/spent_threads.h"

#include <chrono>
#include <cmath>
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

// Runs the director's scheduler for `seconds` in frames of 1/60 s.
void frames(double seconds) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) scheduler->update(1.0f / 60);
}

// The read calls the process makes while `call` runs (the kernel's count,
// which takes in every read of every file): 0 when the call reads nothing.
long readCalls() {
    char text[1024];
    int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    ssize_t n = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) ::close(fd);
    EXPECT_GT(n, 0) << "the kernel's count of read calls (/proc/self/io) cannot be read";
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* at = std::strstr(text, "syscr: ");
    return at ? std::atol(at + 7) : -1;
}
long readCallsDuring(const std::function<void()>& call) {
    const long before = readCalls();
    call();
    // (The second count's own read is the one between them.)
    return readCalls() - before - 1;
}

// The bytes the calling thread has had from read calls, and the process
// (the kernel's counts, of any file, cached or not).
long bytesRead(const char* of) {
    char text[1024];
    int fd = ::open(of, O_RDONLY | O_CLOEXEC);
    ssize_t n = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) ::close(fd);
    EXPECT_GT(n, 0) << "the kernel's count of bytes read (" << of << ") cannot be read";
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* at = std::strstr(text, "rchar: ");
    return at ? std::atol(at + 7) : -1;
}
long bytesReadDuring(const char* of, const std::function<void()>& call) {
    const long before = bytesRead(of);
    call();
    return bytesRead(of) - before;
}

struct SilentAudio : testing::Test {
    SimpleAudioEngine* audio{nullptr};
    std::string tone, longTone, oggTone;
    void SetUp() override {
        tone = writeTestTone("silent_tone.wav", 0.3);
        longTone = writeTestTone("silent_long.wav", 1.0);
        oggTone = writeTestTone("silent_tone.ogg", 0.3, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        audio = SimpleAudioEngine::getInstance();
        ASSERT_FALSE(audio->hasSoundDevice());
    }
    void TearDown() override { SimpleAudioEngine::end(); }
};

TEST_F(SilentAudio, EffectsEndWhenTheirSoundWould) {
    struct Row {
        const char* what;
        std::string path;
        bool loop;
        float pitch;
        // (seconds of frames since the play, the state then)
        std::vector<std::pair<double, int>> states;
    };
    const Row rows[] = {
        {"a 0.3 s wav", tone, false, 1, {{0, 1}, {0.25, 1}, {0.35, 0}}},
        {"a 0.3 s ogg", oggTone, false, 1, {{0.25, 1}, {0.35, 0}}},
        {"pitch 2 halves the length", tone, false, 2, {{0.1, 1}, {0.2, 0}}},
        {"pitch 0.5 doubles it", tone, false, 0.5f, {{0.55, 1}, {0.65, 0}}},
        {"a looping effect plays on", tone, true, 1, {{5, 1}}},
        {"a missing file never plays", testing::TempDir() + "missing.wav", false, 1, {{0, 0}}},
    };
    for (const Row& row : rows) {
        unsigned id = audio->playEffect(row.path.c_str(), row.loop, row.pitch);
        double at = 0;
        for (auto& s : row.states) {
            frames(s.first - at);
            at = s.first;
            EXPECT_EQ(audio->getEffectState(id), s.second) << row.what << " after " << at << " s";
        }
        audio->stopAllEffects();
    }
}

TEST_F(SilentAudio, PausedEffectsKeepTheirTime) {
    unsigned id = audio->playEffect(tone.c_str());
    frames(0.2);
    audio->pauseEffect(id);
    frames(1);
    EXPECT_EQ(audio->getEffectState(id), 2);
    audio->resumeEffect(id);
    frames(0.05);
    EXPECT_EQ(audio->getEffectState(id), 1);
    frames(0.1);
    EXPECT_EQ(audio->getEffectState(id), 0);
}

TEST_F(SilentAudio, AtMostTheSourceLimitSounds) {
    const int limit = SimpleAudioEngine::kMaxEffects;
    std::vector<unsigned> ids;
    for (int i = 0; i < limit + 8; ++i) ids.push_back(audio->playEffect(longTone.c_str()));
    int playing = 0;
    for (unsigned id : ids) playing += audio->getEffectState(id) == 1;
    EXPECT_EQ(playing, limit);
    EXPECT_EQ(audio->getEffectState(ids[0]), 0) << "the oldest effect gave way";
    EXPECT_EQ(audio->getEffectState(ids[7]), 0);
    EXPECT_EQ(audio->getEffectState(ids.back()), 1);
    audio->stopAllEffects();

    // Looping effects are never taken: past the limit a new one does not sound.
    ids.clear();
    for (int i = 0; i <= limit; ++i) ids.push_back(audio->playEffect(tone.c_str(), true));
    EXPECT_EQ(audio->getEffectState(ids[0]), 1);
    EXPECT_EQ(audio->getEffectState(ids.back()), 0);
    audio->stopEffect(ids[5]);
    EXPECT_EQ(audio->getEffectState(audio->playEffect(tone.c_str(), true)), 1) << "a stop frees a place";
}

// The length of an effect is that of the samples its file holds: a FLAC
// header may claim any total of frames, or none (0: a stream whose length
// was not known when it was written).
TEST_F(SilentAudio, EffectsLastAsLongAsTheSamplesTheirFilesHold) {
    std::string flac = writeTestTone("silent_tone.flac", 0.1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2);
    std::string lying = testing::TempDir() + std::to_string(getpid()) + "_silent_lying.flac";
    std::string unknown = testing::TempDir() + std::to_string(getpid()) + "_silent_unknown.flac";
    ASSERT_TRUE(claimFlacFrames(flac, lying, 60000000));
    ASSERT_TRUE(claimFlacFrames(flac, unknown, 0));
    const struct {
        const char* what;
        std::string path;
    } rows[] = {
        {"a FLAC whose header tells its 4 410 frames", flac},
        {"a FLAC whose header claims 60 000 000 frames", lying},
        {"a FLAC whose header gives no length", unknown},
    };
    for (auto& row : rows) {
        unsigned id = audio->playEffect(row.path.c_str());
        frames(0.05);
        EXPECT_EQ(audio->getEffectState(id), 1) << row.what << ": sounds for its 0.1 s";
        frames(0.1);
        EXPECT_EQ(audio->getEffectState(id), 0) << row.what << ": over after its 0.1 s";
    }
    EXPECT_EQ(audio->getCachedEffectCount(), 3u);
}

// Music without a device plays when a device would play it: not when its
// file is missing or cannot be decoded (its name kept only when it opens).
TEST_F(SilentAudio, MusicPlaysWhenItsFileCanBePlayed) {
    std::string bad = testing::TempDir() + std::to_string(getpid()) + "_silent_bad.wav";
    { std::ofstream(bad) << "RIFF, but not a sound"; }
    std::string empty = writeTestTone("silent_empty.wav", 0);
    const struct {
        const char* what;
        std::string path;
        bool playing, willPlay;
    } rows[] = {
        {"a missing file", testing::TempDir() + "missing.ogg", false, false},
        {"a file that is not a sound", bad, false, false},
        {"a sound without a frame (over at once)", empty, false, true},
        {"a sound", tone, true, true},
        {"an Ogg Vorbis sound", oggTone, true, true},
    };
    for (bool loop : {false, true})
        for (auto& row : rows) {
            audio->playBackgroundMusic(tone.c_str(), true);
            audio->playBackgroundMusic(row.path.c_str(), loop);
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), row.playing) << row.what << (loop ? ", looped" : "");
            EXPECT_EQ(audio->willPlayBackgroundMusic(), row.willPlay) << row.what << (loop ? ", looped" : "");
            audio->stopBackgroundMusic(true);
            audio->preloadBackgroundMusic(row.path.c_str());
            EXPECT_EQ(audio->willPlayBackgroundMusic(), row.willPlay) << row.what << ", preloaded";
            audio->stopBackgroundMusic(true);
        }
}

// A header that tells a length past what an effect may hold (512 MiB of
// 16-bit samples) is refused without reading the file, and the refusal is
// kept for that file as it is: it is not read again, while a file that has
// changed since is read again at once, whether it was fixed by a copy over
// it or rewritten in place with a short tone of the same size, keeping its
// modification time. Up to the limit the header is not believed: the file
// is read to its end.
TEST_F(SilentAudio, EffectsTooLongByTheirHeaderAreRefusedAndRemembered) {
    const uint64_t monoLimit = (uint64_t(512) << 20) / 2;  // frames
    std::string held = writeTestTone("silent_held.flac", 0.1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2);
    std::string base = testing::TempDir() + std::to_string(getpid());
    const struct {
        const char* what;
        std::string path;
        bool made;
        bool refused;
        bool sameSizeTone;  // the held FLAC is as long as the file: it is written over it, keeping its times
    } rows[] = {
        {"a mono WAV that tells a frame past the limit", base + "_past_mono.wav", writeSparseWav(base + "_past_mono.wav", 1, monoLimit + 1), true,
         false},
        {"a stereo WAV that tells a frame past the limit", base + "_past_stereo.wav",
         writeSparseWav(base + "_past_stereo.wav", 2, monoLimit / 2 + 1), true, false},
        {"a FLAC that claims 2^35 frames and holds 4 410", base + "_claims_2p35.flac",
         claimFlacFrames(held, base + "_claims_2p35.flac", uint64_t(1) << 35), true, true},
        {"a FLAC that claims the limit and holds 4 410", base + "_claims_limit.flac",
         claimFlacFrames(held, base + "_claims_limit.flac", monoLimit / 2), false, false},
    };
    for (auto& row : rows) {
        ASSERT_TRUE(row.made) << row.what;
        const size_t cached = audio->getCachedEffectCount();
        audio->preloadEffect(row.path.c_str());
        unsigned id = audio->playEffect(row.path.c_str());
        if (!row.refused) {
            EXPECT_EQ(audio->getEffectState(id), 1) << row.what << ": read to its end, it plays";
            frames(0.15);
            EXPECT_EQ(audio->getEffectState(id), 0) << row.what << ": over after the 0.1 s it holds";
            continue;
        }
        EXPECT_EQ(audio->getEffectState(id), 0) << row.what << ": refused";
        EXPECT_EQ(audio->getCachedEffectCount(), cached) << row.what << ": a refusal is not a cached effect";
        EXPECT_EQ(readCallsDuring([&] {
                      audio->preloadEffect(row.path.c_str());
                      audio->playEffect(row.path.c_str());
                  }),
                  0)
            << row.what << ": the refusal is kept, the file not read again";
        if (row.sameSizeTone) {
            ASSERT_TRUE(replaceKeepingTime(row.path, fileBytes(held), false)) << row.what;
            id = audio->playEffect(row.path.c_str());
            EXPECT_EQ(audio->getEffectState(id), 1) << row.what << ": rewritten with its size and modification time kept, it is read again";
        } else {
            std::filesystem::copy_file(tone, row.path, std::filesystem::copy_options::overwrite_existing);
            id = audio->playEffect(row.path.c_str());
            EXPECT_EQ(audio->getEffectState(id), 1) << row.what << ": fixed, the file is read again";
        }
        EXPECT_EQ(audio->getCachedEffectCount(), cached + 1) << row.what;
        audio->stopAllEffects();
    }
}

// Music that does not loop ends after its length as the frames go by, as
// a device's stream runs dry: paused time does not count, a rewind plays the
// whole track again, and an ended track is kept but not started by a rewind.
TEST_F(SilentAudio, MusicEndsAfterItsLength) {
    std::string flac = writeTestTone("silent_music.flac", 0.1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2);
    std::string unknown = testing::TempDir() + std::to_string(getpid()) + "_silent_music_unknown.flac";
    ASSERT_TRUE(claimFlacFrames(flac, unknown, 0));
    // (an action before the frames, seconds of frames, playing after them)
    enum Action { None, Pause, Resume, Rewind };
    struct Step {
        Action action;
        double seconds;
        bool playing;
    };
    const struct {
        const char* what;
        std::string path;
        bool loop;
        std::vector<Step> steps;
    } rows[] = {
        {"a 0.3 s wav", tone, false, {{None, 0, true}, {None, 0.25, true}, {None, 0.1, false}, {None, 5, false}}},
        {"a 0.3 s ogg", oggTone, false, {{None, 0.25, true}, {None, 0.1, false}}},
        {"a FLAC whose header gives no length (0.1 s)", unknown, false, {{None, 0.05, true}, {None, 0.1, false}}},
        {"a looped track plays on", tone, true, {{None, 5, true}, {Pause, 1, false}, {Resume, 5, true}}},
        {"paused time does not count", tone, false,
         {{None, 0.2, true}, {Pause, 1, false}, {Resume, 0.05, true}, {None, 0.1, false}}},
        {"a rewind plays the track again", tone, false, {{None, 0.2, true}, {Rewind, 0.25, true}, {None, 0.1, false}}},
        {"a paused, rewound track waits", tone, false, {{Pause, 0.5, false}, {Rewind, 0.5, false}, {Resume, 0.25, true}, {None, 0.1, false}}},
        {"an ended track is not started by a rewind", tone, false, {{None, 0.35, false}, {Rewind, 0.1, false}, {Resume, 0.1, false}}},
    };
    for (auto& row : rows) {
        audio->playBackgroundMusic(row.path.c_str(), row.loop);
        double at = 0;
        for (auto& step : row.steps) {
            if (step.action == Pause) audio->pauseBackgroundMusic();
            if (step.action == Resume) audio->resumeBackgroundMusic();
            if (step.action == Rewind) audio->rewindBackgroundMusic();
            frames(step.seconds);
            at += step.seconds;
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), step.playing) << row.what << ", " << at << " s of frames";
        }
        EXPECT_TRUE(audio->willPlayBackgroundMusic()) << row.what << ": the track is kept";
        audio->stopBackgroundMusic(true);
    }
}

} // namespace

// A restart gives the new game the sound numbering of a first start, and
// its effects follow the frames of the scheduler the new game runs, not of
// one the old game put in.
TEST_F(SilentAudio, ARestartStartsTheEffectsAfresh) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    const unsigned first = audio->playEffect(tone.c_str());
    audio->playEffect(tone.c_str());
    auto* own = new cocos2d::Scheduler();
    director->setScheduler(own);
    own->release();
    audio->playEffect(tone.c_str());
    director->restart();
    director->mainLoop();
    ASSERT_NE(director->getScheduler(), own);
    unsigned id = audio->playEffect(tone.c_str());
    EXPECT_EQ(id, first);
    EXPECT_EQ(audio->getEffectState(id), 1);
    frames(0.35);
    EXPECT_EQ(audio->getEffectState(id), 0) << "the effect follows the new game's frames";
}

namespace {

// Bytes of no sound file at all, as a broken download leaves them.
std::string garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) c = char((x = x * 1103515245u + 12345u) >> 24);
    return bytes;
}

// A mono 16-bit WAV whose data chunk is empty, padded with a chunk the
// reader skips to `size` bytes (at least 52).
std::string emptyWav(size_t size) {
    std::string b = "RIFF____WAVEfmt ";
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += char(v >> (8 * i));
    };
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    b += "JUNK";
    put(uint32_t(size - b.size() - 4 - 8), 4);
    b.resize(size - 8, '\0');
    b += "data";
    put(0, 4);
    for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = char(uint32_t(size - 8) >> (8 * i));
    return b;
}

int threadsOfProcess() {
    int n = 0;
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/task")) n += entry.is_directory();
    return n;
}

// The threads of the process once those that have ended are gone from
// /proc: a joined thread can still be listed for a moment while the kernel
// lets it go (longer on a loaded machine). Waits up to two seconds for the
// count to come down to `most`, and returns it.
int threadsOfProcessSettled(int most) {
    int n = threadsOfProcess();
    for (int i = 0; i < 200 && n > most; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        n = threadsOfProcess();
    }
    return n;
}

} // namespace

// A file refused as a sound is not read again while it is the same file
// (the same inode with the same size, modification and change times):
// effects and music take it for what it was without a read from it, also
// after a restart. Written over with a playable sound of the same size,
// its modification time kept (as cp -p leaves it), or unloaded as an
// effect, it is read again.
TEST_F(SilentAudio, ARefusedFileIsNotReadAgainWhileItIsTheSame) {
    const std::string playable = fileBytes(tone);
    const std::string held = writeTestTone("silent_refused_held.flac", 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2);
    const std::string heldBytes = fileBytes(held);
    std::string claims = testing::TempDir() + std::to_string(getpid()) + "_claims.flac";
    ASSERT_TRUE(claimFlacFrames(held, claims, (uint64_t(1) << 36) - 1));
    const struct {
        const char* what;
        const char* name;
        std::string bytes, fixed;
        bool musicOpens;  // as music: the track is kept (willPlay)
        bool musicPlays;  // (and then it is read: only an effect is refused)
    } rows[] = {
        {"garbage named .mp3", "garbage.mp3", garbage(playable.size()), playable, false, false},
        {"a WAV without a sample", "empty.wav", emptyWav(playable.size()), playable, true, false},
        {"a FLAC whose header claims 2^36 frames", "claims.flac", fileBytes(claims), heldBytes, true, true},
    };
    cocos2d::Director* director = cocos2d::Director::getInstance();
    for (auto& row : rows) {
        ASSERT_EQ(row.bytes.size(), row.fixed.size()) << row.what;
        for (bool unload : {false, true}) {
            std::string path = testing::TempDir() + std::to_string(getpid()) + (unload ? "_unloaded_" : "_changed_") + row.name;
            { std::ofstream(path, std::ios::binary) << row.bytes; }
            audio->preloadEffect(path.c_str());
            const size_t cached = audio->getCachedEffectCount();
            EXPECT_EQ(readCallsDuring([&] {
                          EXPECT_EQ(audio->getEffectState(audio->playEffect(path.c_str())), 0) << row.what << ": the refusal holds";
                          audio->preloadEffect(path.c_str());
                          director->restart();
                          director->mainLoop();
                          EXPECT_EQ(audio->getEffectState(audio->playEffect(path.c_str())), 0)
                              << row.what << ": the refusal outlives a restart";
                      }),
                      0)
                << row.what << ": as an effect, the refused file is not read again";
            const long musicReads = readCallsDuring([&] { audio->playBackgroundMusic(path.c_str()); });
            EXPECT_EQ(audio->willPlayBackgroundMusic(), row.musicOpens) << row.what << ": as music";
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), row.musicPlays) << row.what << ": as music";
            if (!row.musicPlays) {
                EXPECT_EQ(musicReads, 0) << row.what << ": as music, the refused file is not read again";
            }
            audio->stopBackgroundMusic(true);
            EXPECT_EQ(audio->getCachedEffectCount(), cached) << row.what;
            if (unload) {
                audio->unloadEffect(path.c_str());
                EXPECT_GT(readCallsDuring([&] { audio->playEffect(path.c_str()); }), 0) << row.what << ": once unloaded, it is read again";
            }
            ASSERT_TRUE(replaceKeepingTime(path, row.fixed, false)) << row.what;
            const char* how = ": written over with its size and modification time kept";
            EXPECT_EQ(audio->getEffectState(audio->playEffect(path.c_str())), 1) << row.what << how << ", it is read again";
            audio->playBackgroundMusic(path.c_str());
            EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << row.what << how << ", it plays as music";
            audio->stopBackgroundMusic(true);
            audio->stopAllEffects();
        }
    }
}

// An effect's decode asks the engine's work interrupt between its blocks
// (and before each read from the disk), and gives up when the application
// stops the work: the effect is then not kept, nothing is logged, and the
// next call decodes it afresh. Here the application's check answers "stop"
// at its fourth question, well inside a decode of 2 s of sound.
namespace {
int g_asked = 0;
bool stopAtTheFourthAsk(const cocos2d::Ref*) { return ++g_asked > 3; }
} // namespace

TEST_F(SilentAudio, AStopEndsAnEffectsDecodeAndKeepsNothing) {
    struct Format {
        const char* name;
        int format;
    };
    const Format formats[] = {{"stop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                              {"stop.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                              {"stop.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                              {"stop.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
    std::vector<std::string> log;
    auto previous = cocos2d::setLogSink([&](const std::string& line) { log.push_back(line); });
    cocos2d::WorkInterrupt::setCheck(stopAtTheFourthAsk);
    for (const Format& f : formats) {
        SF_INFO probe{};
        probe.samplerate = 44100, probe.channels = 2, probe.format = f.format;
        if (!sf_format_check(&probe)) continue;  // (a libsndfile that cannot write it)
        std::string path = writeTestTone(f.name, 2, f.format, 2);
        for (bool play : {false, true}) {
            const size_t cached = audio->getCachedEffectCount();
            g_asked = 0;
            log.clear();
            cocos2d::WorkInterrupt::raise();
            unsigned id = 0;
            if (play)
                id = audio->playEffect(path.c_str());
            else
                audio->preloadEffect(path.c_str());
            cocos2d::WorkInterrupt::lower();
            const std::string what = std::string(f.name) + (play ? ", playEffect" : ", preloadEffect");
            EXPECT_GT(g_asked, 3) << what << ": the decode asked whether to stop";
            EXPECT_EQ(audio->getCachedEffectCount(), cached) << what << ": a stopped decode is not kept";
            if (play) {
                EXPECT_EQ(audio->getEffectState(id), 0) << what;
            }
            EXPECT_TRUE(log.empty()) << what << ": " << (log.empty() ? "" : log[0]);
            id = audio->playEffect(path.c_str());
            EXPECT_EQ(audio->getEffectState(id), 1) << what << ": the next call decodes it afresh";
            frames(2.05);
            EXPECT_EQ(audio->getEffectState(id), 0) << what << ": whole, it lasts its 2 s";
            EXPECT_EQ(audio->getCachedEffectCount(), cached + 1) << what;
            audio->unloadEffect(path.c_str());
        }
    }
    cocos2d::WorkInterrupt::setCheck(nullptr);
    cocos2d::setLogSink(previous);
}

// A track whose header gives no length has its samples counted off the
// main thread: playMusic of one of 13.5 hours returns once it has read a
// few blocks of it (counting it reads the whole file, for seconds), as does
// the next playMusic, and end() gives the count up where it is. One thread
// counts, however many tracks are played. A track counted at once (short)
// or on the thread ends once it would have, as the frames go by: while its
// length is unknown it plays on. (bench_audio_silent times these calls.)
TEST_F(SilentAudio, MusicWithoutALengthHasItCountedOffTheMainThread) {
    const std::string base = testing::TempDir() + std::to_string(getpid());
    const std::string endless = base + "_endless.flac";
    ASSERT_TRUE(writeSteadyFlac(endless, 44100, 2, uint64_t(1) << 31, 0));
    const long size = long(std::filesystem::file_size(endless));
    const int threadsBefore = threadsOfProcess();
    for (int i = 0; i < 20; ++i) {
        const long read = bytesReadDuring("/proc/thread-self/io", [&] { audio->playBackgroundMusic(endless.c_str()); });
        ASSERT_LT(read, size / 8) << "playMusic " << i + 1 << " of a track of 13.5 hours without a length read "
                                   << read << " of its " << size << " bytes";
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    }
    EXPECT_LE(threadsOfProcess(), threadsBefore + 1) << "one thread counts";
    frames(1);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "the length is not known yet: it plays on";
    const long read = bytesReadDuring("/proc/self/io", [] { SimpleAudioEngine::end(); });
    EXPECT_LT(read, size / 2) << "end() gives the count up (" << read << " of " << size << " bytes read meanwhile)";
    EXPECT_LE(threadsOfProcessSettled(threadsBefore), threadsBefore) << "the counting thread is gone with the engine";
    audio = SimpleAudioEngine::getInstance();

    struct Row {
        const char* what;
        double seconds;
    };
    const Row rows[] = {
        {"0.1 s (counted at once)", 0.1},
        {"3 s (counted on the engine's thread)", 3},
    };
    for (const Row& row : rows) {
        const std::string path = base + "_" + std::to_string(int(row.seconds * 10)) + "_unknown.flac";
        ASSERT_TRUE(writeSteadyFlac(path, 44100, 2, uint64_t(row.seconds * 44100), 0));
        // Another track's count in progress is dropped: it never ends this one.
        audio->playBackgroundMusic(endless.c_str());
        for (int time = 0; time < 2; ++time) {
            const std::string what = std::string(row.what) + (time ? ", played again" : "");
            audio->playBackgroundMusic(path.c_str());
            frames(row.seconds - 0.05);
            EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << what << ": plays for its length";
            frames(0.1);
            bool playing = true;
            for (int i = 0; i < 500 && playing; ++i) {
                playing = audio->isBackgroundMusicPlaying();
                if (playing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_FALSE(playing) << what << ": over once its length is known";
            EXPECT_TRUE(audio->willPlayBackgroundMusic()) << what;
        }
        // A restart drops the count too: the new game starts in silence.
        audio->playBackgroundMusic(endless.c_str());
        cocos2d::Director::getInstance()->restart();
        cocos2d::Director::getInstance()->mainLoop();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << row.what << ": after a restart";
    }
}

// A track whose length must be counted while no thread can be made plays on
// until it is stopped, with one line naming it and the cause (nothing is
// thrown); once threads are back, the next track's count starts again and
// ends it after its length.
TEST_F(SilentAudio, MusicWhoseCountCannotStartPlaysOnAndTheNextIsCounted) {
    const std::string path = testing::TempDir() + std::to_string(getpid()) + "_3s_uncounted.flac";
    ASSERT_TRUE(writeSteadyFlac(path, 44100, 2, uint64_t(3 * 44100), 0));
    std::vector<std::string> log;
    auto previous = cocos2d::setLogSink([&](const std::string& line) { log.push_back(line); });
    {
        SpentThreads spent;
        ASSERT_TRUE(spent.spend());
        EXPECT_NO_THROW(audio->playBackgroundMusic(path.c_str()));
    }
    cocos2d::setLogSink(previous);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "sound \"" + path + "\": its length cannot be counted (the counting thread cannot start: "
                      "Resource temporarily unavailable); it plays until it is stopped");
    frames(3.5);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "its length unknown, it plays on";

    audio->playBackgroundMusic(path.c_str());
    frames(3.1);
    bool playing = true;
    for (int i = 0; i < 500 && playing; ++i) {
        playing = audio->isBackgroundMusicPlaying();
        if (playing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(playing) << "counted once threads are back";
}
