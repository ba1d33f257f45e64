// Generated natives of cc.Director: the scene road, the services and the
// frame figures.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"

using namespace cocos2d;
using jsb::Method;
using jsb::Static;

// getInstance is a static member, so its address is a plain function pointer and goes through
// Static, with no Director to call it on. Every other row hands Method a pointer to a Director
// member function, which needs an object. Method and Static receive only that pointer, so each
// native's argument count, argument types and result type come from the Director declaration. A
// changed signature there changes what the script call accepts with no edit here. Paired values
// such as the scheduler, the content scale factor and the display stats have their get and set
// halves as separate rows.
LV_NATIVE(js_cocos2dx_Director_getInstance, Static<&Director::getInstance>)
LV_NATIVE(js_cocos2dx_Director_runWithScene, Method<&Director::runWithScene>)
LV_NATIVE(js_cocos2dx_Director_replaceScene, Method<&Director::replaceScene>)
LV_NATIVE(js_cocos2dx_Director_pushScene, Method<&Director::pushScene>)
LV_NATIVE(js_cocos2dx_Director_popScene, Method<&Director::popScene>)
LV_NATIVE(js_cocos2dx_Director_popToRootScene, Method<&Director::popToRootScene>)
LV_NATIVE(js_cocos2dx_Director_popToSceneStackLevel, Method<&Director::popToSceneStackLevel>)
LV_NATIVE(js_cocos2dx_Director_getRunningScene, Method<&Director::getRunningScene>)
LV_NATIVE(js_cocos2dx_Director_isSendCleanupToScene, Method<&Director::isSendCleanupToScene>)
LV_NATIVE(js_cocos2dx_Director_getScheduler, Method<&Director::getScheduler>)
LV_NATIVE(js_cocos2dx_Director_setScheduler, Method<&Director::setScheduler>)
LV_NATIVE(js_cocos2dx_Director_getActionManager, Method<&Director::getActionManager>)
LV_NATIVE(js_cocos2dx_Director_getEventDispatcher, Method<&Director::getEventDispatcher>)
LV_NATIVE(js_cocos2dx_Director_getTextureCache, Method<&Director::getTextureCache>)
LV_NATIVE(js_cocos2dx_Director_getTotalFrames, Method<&Director::getTotalFrames>)
LV_NATIVE(js_cocos2dx_Director_getDeltaTime, Method<&Director::getDeltaTime>)
LV_NATIVE(js_cocos2dx_Director_getAnimationInterval, Method<&Director::getAnimationInterval>)
LV_NATIVE(js_cocos2dx_Director_getSecondsPerFrame, Method<&Director::getSecondsPerFrame>)
LV_NATIVE(js_cocos2dx_Director_getWinSize, Method<&Director::getWinSize>)
LV_NATIVE(js_cocos2dx_Director_getWinSizeInPixels, Method<&Director::getWinSizeInPixels>)
LV_NATIVE(js_cocos2dx_Director_getVisibleSize, Method<&Director::getVisibleSize>)
LV_NATIVE(js_cocos2dx_Director_getVisibleOrigin, Method<&Director::getVisibleOrigin>)
LV_NATIVE(js_cocos2dx_Director_getContentScaleFactor, Method<&Director::getContentScaleFactor>)
LV_NATIVE(js_cocos2dx_Director_setContentScaleFactor, Method<&Director::setContentScaleFactor>)
LV_NATIVE(js_cocos2dx_Director_isPaused, Method<&Director::isPaused>)
LV_NATIVE(js_cocos2dx_Director_pause, Method<&Director::pause>)
LV_NATIVE(js_cocos2dx_Director_resume, Method<&Director::resume>)
LV_NATIVE(js_cocos2dx_Director_isDisplayStats, Method<&Director::isDisplayStats>)
LV_NATIVE(js_cocos2dx_Director_setDisplayStats, Method<&Director::setDisplayStats>)
LV_NATIVE(js_cocos2dx_Director_setClearColor, Method<&Director::setClearColor>)
