// The audio engine without a sound device (the unit tests run with
// ALSOFT_DRIVERS=none): an effect ends when its sound would have ended, as
// the director's frames go by (however long its file's header says it is,
// up to the limit of an effect), at most kMaxEffects effects sound at once,
// and music plays when its file could be played and ends after its length,
// as with a device.
#include "audio/SimpleAudioEngine.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

#include "audio_test_support.h"
#include "../audio/long_wav.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using CocosDenshion::SimpleAudioEngine;

namespace {

// Runs the director's scheduler for `seconds` in frames of 1/60 s.
void frames(double seconds) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) scheduler->update(1.0f / 60);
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
// kept for that file: it is not read again (here it holds a short tone by
// then) until the effect is unloaded. Up to the limit the header is not
// believed: the file is read to its end.
TEST_F(SilentAudio, EffectsTooLongByTheirHeaderAreRefusedAndRemembered) {
    const uint64_t monoLimit = (uint64_t(512) << 20) / 2;  // frames
    std::string held = writeTestTone("silent_held.flac", 0.1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2);
    std::string base = testing::TempDir() + std::to_string(getpid());
    const struct {
        const char* what;
        std::string path;
        bool made;
        bool refused;
    } rows[] = {
        {"a mono WAV that tells a frame past the limit", base + "_past_mono.wav", writeSparseWav(base + "_past_mono.wav", 1, monoLimit + 1), true},
        {"a stereo WAV that tells a frame past the limit", base + "_past_stereo.wav",
         writeSparseWav(base + "_past_stereo.wav", 2, monoLimit / 2 + 1), true},
        {"a FLAC that claims 2^35 frames and holds 4 410", base + "_claims_2p35.flac",
         claimFlacFrames(held, base + "_claims_2p35.flac", uint64_t(1) << 35), true},
        {"a FLAC that claims the limit and holds 4 410", base + "_claims_limit.flac",
         claimFlacFrames(held, base + "_claims_limit.flac", monoLimit / 2), false},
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
        std::filesystem::copy_file(tone, row.path, std::filesystem::copy_options::overwrite_existing);
        audio->preloadEffect(row.path.c_str());
        EXPECT_EQ(audio->getEffectState(audio->playEffect(row.path.c_str())), 0) << row.what << ": the refusal is kept";
        audio->unloadEffect(row.path.c_str());
        id = audio->playEffect(row.path.c_str());
        EXPECT_EQ(audio->getEffectState(id), 1) << row.what << ": once unloaded, the file is read again";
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
