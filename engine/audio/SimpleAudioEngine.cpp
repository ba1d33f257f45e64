#include "audio/SimpleAudioEngine.h"
#include "base/lv_core_shells.h"
#include "base/CCScriptSupport.h"

CocosDenshion::SimpleAudioEngine::~SimpleAudioEngine() {
}

namespace CocosDenshion {

static SimpleAudioEngine* s_sharedAudioEngine = nullptr;

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!s_sharedAudioEngine) s_sharedAudioEngine = new (std::nothrow) SimpleAudioEngine();
    return s_sharedAudioEngine;
}

// The script side drops its pair first (a script object that still holds the
// old engine then has no native), then the engine goes; the next getInstance
// makes a fresh one.
void SimpleAudioEngine::end() {
    SimpleAudioEngine* old = s_sharedAudioEngine;
    s_sharedAudioEngine = nullptr;
    if (!old) return;
    if (cocos2d::ScriptEngineManager::hasInstance()) {
        if (cocos2d::ScriptEngineProtocol* engine = cocos2d::ScriptEngineManager::getInstance()->getScriptEngine())
            engine->unbindNativeObject(old);
    }
    old->release();
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    _musicFile = filePath ? filePath : "";
    _musicLoop = loop;
    _musicState = _musicFile.empty() ? 0 : 1;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    _musicState = 0;
    if (releaseData) _musicFile.clear();
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    (void)filePath;
    (void)loop;
    (void)pitch;
    (void)pan;
    (void)gain;
    ++_lastSoundId;
    if (_lastSoundId == 0) ++_lastSoundId;  // 0 never names a sound
    _effects[_lastSoundId] = 1;
    return _lastSoundId;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    auto it = _effects.find(soundId);
    if (it != _effects.end()) it->second = 2;
}

void SimpleAudioEngine::pauseAllEffects() {
    for (auto& e : _effects) e.second = 2;
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    auto it = _effects.find(soundId);
    if (it != _effects.end()) it->second = 1;
}

void SimpleAudioEngine::resumeAllEffects() {
    for (auto& e : _effects) e.second = 1;
}

int SimpleAudioEngine::getEffectState(unsigned int soundId) const {
    auto it = _effects.find(soundId);
    return it == _effects.end() ? 0 : it->second;
}
} // namespace CocosDenshion

