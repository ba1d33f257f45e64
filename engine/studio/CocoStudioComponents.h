#pragma once
// The studio components: attributes, the controller with its input flags,
// the render component and the audio component. Relies on the core
// component, node and touch classes.
#include <string>
#include <vector>

#include "2d/CCComponent.h"
#include "2d/CCNode.h"
#include "base/CCTouch.h"

namespace cocostudio {

// --- components

class ComAttribute : public cocos2d::Component {
public:
    static ComAttribute* create();
    ComAttribute() { _name = "CCComAttribute"; }
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool parse(const std::string& jsonFile);

private:
    struct Entry {
        enum { Int, Float, Bool, String } kind;
        double number;
        std::string text;
    };
    std::vector<std::pair<std::string, Entry>> _values;
    const Entry* find(const std::string& key) const;
    void put(const std::string& key, Entry entry);
};

// Flags of a touch/key/accelerometer receiver; never made by scripts.
class InputDelegate {
public:
    virtual ~InputDelegate() = default;
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled) { _accelerometerEnabled = enabled; }
    virtual bool isKeypadEnabled() const { return _keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled) { _keypadEnabled = enabled; }
    virtual void setTouchMode(cocos2d::Touch::DispatchMode mode) { _touchMode = mode; }
    virtual cocos2d::Touch::DispatchMode getTouchMode() const { return _touchMode; }
    virtual void setTouchPriority(int priority) { _touchPriority = priority; }
    virtual int getTouchPriority() const { return _touchPriority; }

private:
    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keypadEnabled = false;
    cocos2d::Touch::DispatchMode _touchMode = cocos2d::Touch::DispatchMode::ALL_AT_ONCE;
    int _touchPriority = 0;
};

// A script's behaviour on a node: entering the scene schedules the owner's
// update, so the controller's update runs every frame while the owner runs.
class ComController : public cocos2d::Component, public InputDelegate {
public:
    static ComController* create();
    ComController() { _name = "CCComController"; }
    void onEnter() override;
};

class ComRender : public cocos2d::Component {
public:
    static ComRender* create();
    static ComRender* create(cocos2d::Node* node, const char* comName);
    ComRender() { _name = "CCComRender"; }
    // Holds `node` (retained) under the component name `comName`.
    ComRender(cocos2d::Node* node, const char* comName);
    ~ComRender() override;
    void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _render; }

private:
    cocos2d::Node* _render = nullptr;
};

// A sound on a node: its file and loop flag, played through the shared audio
// engine, whose state (music, effects, volumes) every call reads and drives.
class ComAudio : public cocos2d::Component {
public:
    static ComAudio* create();
    ComAudio() { _name = "CCComAudio"; }
    void setFile(const char* file) { _file = file ? file : ""; }
    const char* getFile() const { return _file.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume();
    void setEffectsVolume(float volume);
    float getEffectsVolume();
    void end();

    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop);
    void playBackgroundMusic(const char* filePath);
    void playBackgroundMusic();
    void stopBackgroundMusic(bool releaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();

    unsigned int playEffect(const char* filePath, bool loop);
    unsigned int playEffect(const char* filePath);
    unsigned int playEffect();
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* filePath);
    void unloadEffect(const char* filePath);

private:
    std::string _file;
    bool _loop = false;
};

} // namespace cocostudio
