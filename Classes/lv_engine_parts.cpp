#include "lv_engine_parts.h"

#if __has_include("base/CCEventDispatcher.h")
#include "base/CCEventDispatcher.h"
#define LV_HAVE_EVENT_DISPATCHER 1
#endif
#if __has_include("audio/include/SimpleAudioEngine.h")
#include "audio/include/SimpleAudioEngine.h"
#define LV_HAVE_AUDIO 1
#elif __has_include("audio/SimpleAudioEngine.h")
#include "audio/SimpleAudioEngine.h"
#define LV_HAVE_AUDIO 1
#endif

#ifdef LV_HAVE_EVENT_DISPATCHER
namespace {
// The dispatcher's custom events, when the dispatcher has them.
template <class D>
auto dispatchCustom(D* d, const char* name, int) -> decltype(d->dispatchCustomEvent(name, nullptr), void()) {
    d->dispatchCustomEvent(name, nullptr);
}
template <class D>
void dispatchCustom(D*, const char*, long) {}
} // namespace
#endif

void lv_dispatch_custom_event(cocos2d::Director* director, const char* name) {
#ifdef LV_HAVE_EVENT_DISPATCHER
    if (cocos2d::EventDispatcher* dispatcher = director->getEventDispatcher()) dispatchCustom(dispatcher, name, 0);
#else
    (void)director;
    (void)name;
#endif
}

void lv_pause_audio() {
#ifdef LV_HAVE_AUDIO
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseAllEffects();
#endif
}

void lv_resume_audio() {
#ifdef LV_HAVE_AUDIO
    CocosDenshion::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    CocosDenshion::SimpleAudioEngine::getInstance()->resumeAllEffects();
#endif
}
