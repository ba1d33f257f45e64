// The studio components' behaviour beyond their records: the audio component
// on the shared audio engine, the controller's scheduling on entering, the
// render component made around a node, and the input flags' delegate.
#include "studio/CocoStudio.h"

#include "audio/SimpleAudioEngine.h"

using namespace cocos2d;
using CocosDenshion::SimpleAudioEngine;

namespace cocostudio {

// --- ComController

void ComController::onEnter() {
    Component::onEnter();
    // Its update rides on the owner's: a controller wants one every frame.
    if (_owner) _owner->scheduleUpdate();
}

// --- ComRender

ComRender::ComRender(Node* node, const char* comName) {
    _name = comName ? comName : "";
    setNode(node);
}

ComRender* ComRender::create(Node* node, const char* comName) {
    ComRender* c = new (std::nothrow) ComRender(node, comName);
    if (!c) return nullptr;
    c->init();
    c->autorelease();
    return c;
}

// --- ComAudio: every call goes to the one audio engine, so what a script
// reads back is the engine's own state, shared with cc.audioEngine.

namespace {
SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }
} // namespace

void ComAudio::setBackgroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }
float ComAudio::getBackgroundMusicVolume() { return audio()->getBackgroundMusicVolume(); }
void ComAudio::setEffectsVolume(float volume) { audio()->setEffectsVolume(volume); }
float ComAudio::getEffectsVolume() { return audio()->getEffectsVolume(); }
void ComAudio::end() { SimpleAudioEngine::end(); }

// Preloading names the component's file and plays it once.
void ComAudio::preloadBackgroundMusic(const char* filePath) {
    audio()->preloadBackgroundMusic(filePath);
    setFile(filePath);
    setLoop(false);
}

void ComAudio::playBackgroundMusic(const char* filePath, bool loop) { audio()->playBackgroundMusic(filePath, loop); }
void ComAudio::playBackgroundMusic(const char* filePath) { audio()->playBackgroundMusic(filePath, false); }
void ComAudio::playBackgroundMusic() { audio()->playBackgroundMusic(_file.c_str(), _loop); }
void ComAudio::stopBackgroundMusic(bool releaseData) { audio()->stopBackgroundMusic(releaseData); }
void ComAudio::stopBackgroundMusic() { audio()->stopBackgroundMusic(false); }
void ComAudio::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }
void ComAudio::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }
void ComAudio::rewindBackgroundMusic() { audio()->rewindBackgroundMusic(); }
bool ComAudio::willPlayBackgroundMusic() { return audio()->willPlayBackgroundMusic(); }
bool ComAudio::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }

unsigned int ComAudio::playEffect(const char* filePath, bool loop) { return audio()->playEffect(filePath, loop); }
unsigned int ComAudio::playEffect(const char* filePath) { return audio()->playEffect(filePath, false); }
unsigned int ComAudio::playEffect() { return audio()->playEffect(_file.c_str(), _loop); }
void ComAudio::pauseEffect(unsigned int soundId) { audio()->pauseEffect(soundId); }
void ComAudio::pauseAllEffects() { audio()->pauseAllEffects(); }
void ComAudio::resumeEffect(unsigned int soundId) { audio()->resumeEffect(soundId); }
void ComAudio::resumeAllEffects() { audio()->resumeAllEffects(); }
void ComAudio::stopEffect(unsigned int soundId) { audio()->stopEffect(soundId); }
void ComAudio::stopAllEffects() { audio()->stopAllEffects(); }

void ComAudio::preloadEffect(const char* filePath) {
    audio()->preloadEffect(filePath);
    setFile(filePath);
    setLoop(false);
}

void ComAudio::unloadEffect(const char* filePath) { audio()->unloadEffect(filePath); }

} // namespace cocostudio
