// Generated natives of the audio engine (cc.AudioEngine, the engine's
// CocosDenshion::SimpleAudioEngine) and the plist parser's init
// (cc.PlistParser), one toolkit row each. The background-music functions
// keep the engine's names in their natives and messages; their script names
// say "Music" (the method table maps them).
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/CCSAXParser.h"

using namespace cocos2d;
using CocosDenshion::SimpleAudioEngine;
using jsb::Defaults;
using jsb::Method;
using jsb::Static;

namespace {
// These are the trailing arguments filled in when a script leaves them off, listed in the engine's
// parameter order. LoopOff fills playBackgroundMusic's loop flag. KeepData fills
// stopBackgroundMusic's release-data flag, so a bare stop keeps the loaded music data.
// EffectDefaults fills playEffect's loop, pitch, pan and gain. A call such as playEffect(path)
// therefore runs with loop false, pitch 1.0, pan 0.0 and gain 1.0. Reordering these values would
// feed them to the wrong parameters.
LV_DEFAULTS(LoopOff, false)
LV_DEFAULTS(KeepData, false)
LV_DEFAULTS(EffectDefaults, false, 1.0f, 0.0f, 1.0f)
} // namespace

// --- cc.AudioEngine

LV_NATIVE(js_cocos2dx_SimpleAudioEngine_end, Static<&SimpleAudioEngine::end>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_getBackgroundMusicVolume, Method<&SimpleAudioEngine::getBackgroundMusicVolume>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_getEffectsVolume, Method<&SimpleAudioEngine::getEffectsVolume>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_getInstance, Static<&SimpleAudioEngine::getInstance>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_isBackgroundMusicPlaying, Method<&SimpleAudioEngine::isBackgroundMusicPlaying>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_pauseAllEffects, Method<&SimpleAudioEngine::pauseAllEffects>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_pauseBackgroundMusic, Method<&SimpleAudioEngine::pauseBackgroundMusic>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_pauseEffect, Method<&SimpleAudioEngine::pauseEffect>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_playBackgroundMusic, Defaults<&SimpleAudioEngine::playBackgroundMusic, LoopOff>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_playEffect, Defaults<&SimpleAudioEngine::playEffect, EffectDefaults>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_preloadBackgroundMusic, Method<&SimpleAudioEngine::preloadBackgroundMusic>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_preloadEffect, Method<&SimpleAudioEngine::preloadEffect>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_resumeAllEffects, Method<&SimpleAudioEngine::resumeAllEffects>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_resumeBackgroundMusic, Method<&SimpleAudioEngine::resumeBackgroundMusic>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_resumeEffect, Method<&SimpleAudioEngine::resumeEffect>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_rewindBackgroundMusic, Method<&SimpleAudioEngine::rewindBackgroundMusic>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_setBackgroundMusicVolume, Method<&SimpleAudioEngine::setBackgroundMusicVolume>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_setEffectsVolume, Method<&SimpleAudioEngine::setEffectsVolume>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_stopAllEffects, Method<&SimpleAudioEngine::stopAllEffects>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_stopBackgroundMusic, Defaults<&SimpleAudioEngine::stopBackgroundMusic, KeepData>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_stopEffect, Method<&SimpleAudioEngine::stopEffect>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_unloadEffect, Method<&SimpleAudioEngine::unloadEffect>)
LV_NATIVE(js_cocos2dx_SimpleAudioEngine_willPlayBackgroundMusic, Method<&SimpleAudioEngine::willPlayBackgroundMusic>)

// --- cc.PlistParser

LV_NATIVE(js_cocos2dx_SAXParser_init, Method<&SAXParser::init>)
