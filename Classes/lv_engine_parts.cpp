/*
 * Thin wrappers the application delegate calls to tell scripts and the audio engine that the game
 * went to the background, came back or ends.
 */
#include "lv_engine_parts.h"

#include "audio/SimpleAudioEngine.h"
#include "platform/desktop/CCGLViewImpl.h"

void lv_dispatch_custom_event(cocos2d::Director* director, const char* name) {
    // The director serves only as the check for a dispatcher; the event itself goes out by name
    // alone.
    if (director->getEventDispatcher()) cocos2d::lv_dispatch_custom_event_now(name);
}

void lv_pause_audio() {
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseAllEffects();
}

void lv_resume_audio() {
    CocosDenshion::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    CocosDenshion::SimpleAudioEngine::getInstance()->resumeAllEffects();
}

void lv_end_audio() { CocosDenshion::SimpleAudioEngine::end(); }
