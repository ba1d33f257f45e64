#pragma once
// The simple audio engine: one background music track streamed from its file
// and any number of sound effects (decoded once, cached by path), played
// through OpenAL Soft and decoded by libsndfile. Without a sound device it
// keeps the same state (music, effects, volumes, ids) and plays nothing: an
// effect then ends when its sound would have ended, as the director's frames
// go by. A device kept shut by the process (no thread for its mixer, no
// descriptor left) is tried again at the next sound, which then carries on
// what was kept: the music from its start, each effect from where it was.
//
// No call waits on a whole file's decode for music: a track whose header
// tells no length has it counted on a thread of the engine's own. An
// effect's decode (the one wait a call has on purpose) gives up between its
// blocks when the application stops the engine's work (base/CCWorkInterrupt.h);
// the effect is then not kept. A file refused as no sound, a sound without
// samples or one too long for an effect is remembered for the file as it is
// (its device and inode, size, modification and change times), and is not
// read again until one of them changes or the effect is unloaded. A file
// that could not be opened at all (out of descriptors or memory) tells
// nothing of itself: the failure is named with its cause and not kept.
#include "base/lv_core_forward.h"
#include <string>
#include <unordered_map>
#include <vector>

namespace CocosDenshion {
using cocos2d::Ref;

class SimpleAudioEngine : public Ref {
public:
    SimpleAudioEngine();
    ~SimpleAudioEngine() override;
    // The one shared engine, made on first use; end() stops every sound,
    // frees the device and destroys it.
    static SimpleAudioEngine* getInstance();
    static void end();
    bool init() { return true; }
    // Stops the music (forgetting its track) and every effect, and sets both
    // volumes back to 1; the director's reset does it at a restart.
    void silenceForRestart();

    // Background music: one track, read from its file a piece at a time.
    virtual void preloadBackgroundMusic(const char* filePath);
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic() { return !_musicFile.empty(); }
    // True while the track is heard: not paused, stopped, or ended.
    virtual bool isBackgroundMusicPlaying();
    bool isBackgroundMusicLooping() const { return _musicLoop; }

    // Effects: every playEffect gives a new sound id (from 1 on), also when
    // the sound cannot be played (its state then reads 0). pitch scales the
    // speed (and so the frequency), pan runs from -1 (left) to 1 (right),
    // gain scales the amplitude (from 0 to 1). A stereo effect keeps its
    // two channels at pan 0; panned, it is heard as one voice at that place.
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    virtual void unloadEffect(const char* filePath);
    // 1 playing, 2 paused, 0 not playing (ended, stopped or unknown id).
    int getEffectState(unsigned int soundId) const;

    // At most this many effects sound at once: past it, the oldest effect
    // that does not loop is stopped for the new one.
    static constexpr int kMaxEffects = 32;
    // Whether a sound device plays what the engine is asked.
    bool hasSoundDevice() const { return _player != nullptr; }
    // Decoded effects kept in the cache (without a device: effects whose
    // length is known); not the files refused, which are kept apart so that
    // they are not read again.
    size_t getCachedEffectCount() const;
    // Without a device: the time of effects and music that are not paused
    // runs on by dt seconds, and those that reach their end are over (a
    // looped sound never does). The director's scheduler calls it every
    // frame once an effect or a track that does not loop has been played.
    void update(float dt);

protected:
    struct Player;  // the device and everything played on it
    Player* _player{nullptr};
    // The device is opened when the engine is made. When the process could
    // not give it a thread or a descriptor then, the next sound tries again
    // (and so does the first sound after a restart, whatever kept it shut);
    // the cause is logged once until it opens.
    bool _retryDevice{false};
    bool _toldUnopened{false};
    void openDevice();
    void tryDeviceAgain();
    // What was kept without a device goes on with the one just opened.
    void adoptSilentSounds();
    // Effect `id` of the file on the device, `offset` seconds into its
    // sound; nothing when it cannot be played.
    void startEffect(unsigned int id, const char* filePath, bool loop, float pitch, float pan, float gain, float offset,
                     bool paused);
    struct LengthCounter;  // the thread that counts a track's frames
    struct Sounds;         // reading sound files, with the refusals
    LengthCounter* _lengthCounter{nullptr};

    // What a sound file was when it was read: which file (device and inode),
    // its size, and when its contents and its inode last changed
    // (nanoseconds). A refusal or a learned length holds for it while the
    // file is still so: a copy that keeps the modification time (cp -p, tar,
    // unzip) still changes the change time, or the inode.
    struct FileStamp {
        unsigned long long device{0}, inode{0};
        long long size{-1};
        long long modified{0}, changed{0};
        bool operator==(const FileStamp& o) const {
            return device == o.device && inode == o.inode && size == o.size && modified == o.modified && changed == o.changed;
        }
    };
    // Files refused as sounds, by full path: none can be played (it does not
    // open as a sound of one or two channels), it holds no sample (music of
    // it ends at once), or it is too long for an effect (as music it plays).
    // Forgotten when the file changes and at unloadEffect; a restart keeps
    // them, as it keeps the decoded effects. Only what the file's bytes
    // say is kept: a file the system would not open is never here.
    enum class Refused : unsigned char { NoSound, NoSamples, TooLong };
    struct Refusal {
        FileStamp stamp;
        Refused why;
    };
    std::unordered_map<std::string, Refusal> _refused;
    // Why `full` is refused, when it is still so (else null).
    const Refused* refusalOf(const std::string& full);
    void refuse(const std::string& full, const FileStamp& stamp, Refused why);
    unsigned int _lastSoundId{0};
    std::string _musicFile;
    bool _musicLoop{false};
    int _musicState{0};
    // Without a device: the track's length (below 0 while it is counted)
    // and how long it has played since it started or was rewound (seconds);
    // the lengths learned by counting, by full path, and the file counted.
    double _musicLength{0};
    double _musicPlayed{0};
    struct LearnedLength {
        FileStamp stamp;
        double seconds;
    };
    std::unordered_map<std::string, LearnedLength> _learnedLengths;
    std::string _countedPath;
    FileStamp _countedStamp;
    // The length the counting thread has found, once it has: the track ends
    // if it has played past it.
    void learnMusicLength();
    void stopCounting();
    // Without a device: the effects sounding or paused, oldest first (at
    // most kMaxEffects), the length of each sound by full path, and the
    // scheduler whose frames move them on (held while it does).
    struct SilentEffect {
        unsigned int id;
        std::string path;
        double length;  // seconds its sound lasts at the effect's pitch
        double left;    // of them
        float pitch, pan, gain;
        bool loop;
        bool paused;
    };
    std::vector<SilentEffect> _effects;
    std::unordered_map<std::string, double> _lengths;
    cocos2d::Scheduler* _scheduler{nullptr};
    // The seconds a sound lasts and its full path; -1 (the file named in the
    // log) when it cannot be played.
    double silentLength(const char* filePath, std::string& full);
    void followFrames();
    void stopFollowingFrames();
    SilentEffect* findSilent(unsigned int soundId);

public:
    virtual float getBackgroundMusicVolume() const { return _backgroundMusicVolume; }
    virtual void setBackgroundMusicVolume(float value);
    virtual float getEffectsVolume() const { return _effectsVolume; }
    virtual void setEffectsVolume(float value);

protected:
    float _backgroundMusicVolume{1.0f};
    float _effectsVolume{1.0f};
};

} // namespace CocosDenshion
