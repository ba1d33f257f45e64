// The natives of the studio components, the input delegate and the action manager with its action objects.
#include "jsb_toolkit.h"
#include "studio/CocoStudio.h"
#include "actions/CCActionInstant.h"

using namespace cocos2d;
using namespace cocostudio;
using namespace cocostudio::timeline;
using namespace jsb;

namespace {
// These four values are the defaults that the ComAttribute getters are bound with through
// Defaults, one for each getter's value type: IntZero for getInt, FloatZero for getFloat,
// BoolFalse for getBool and EmptyText for getString. They sit in an unnamed namespace, so their
// names are visible only in this file. Changing one changes what the matching getter is bound
// with.
LV_DEFAULTS(IntZero, 0)
LV_DEFAULTS(FloatZero, 0.0f)
LV_DEFAULTS(BoolFalse, false)
LV_DEFAULTS(EmptyText, std::string())
} // namespace

// --- ComAudio
LV_NATIVE(js_cocos2dx_studio_ComAudio_stopAllEffects, Method<&ComAudio::stopAllEffects>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_getEffectsVolume, Method<&ComAudio::getEffectsVolume>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_stopEffect, Method<&ComAudio::stopEffect>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_getBackgroundMusicVolume, Method<&ComAudio::getBackgroundMusicVolume>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_willPlayBackgroundMusic, Method<&ComAudio::willPlayBackgroundMusic>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_setBackgroundMusicVolume, Method<&ComAudio::setBackgroundMusicVolume>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_end, Method<&ComAudio::end>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_stopBackgroundMusic, Chain<ComAudio, Form<sel<void()>(&ComAudio::stopBackgroundMusic)>, Form<sel<void(bool)>(&ComAudio::stopBackgroundMusic)>>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_pauseBackgroundMusic, Method<&ComAudio::pauseBackgroundMusic>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_isBackgroundMusicPlaying, Method<&ComAudio::isBackgroundMusicPlaying>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_isLoop, Method<&ComAudio::isLoop>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_resumeAllEffects, Method<&ComAudio::resumeAllEffects>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_pauseAllEffects, Method<&ComAudio::pauseAllEffects>)
LV_NATIVE_PATHS(js_cocos2dx_studio_ComAudio_preloadBackgroundMusic, Method<&ComAudio::preloadBackgroundMusic>)
LV_NATIVE_PATHS(js_cocos2dx_studio_ComAudio_playBackgroundMusic, Chain<ComAudio, Form<sel<void()>(&ComAudio::playBackgroundMusic)>, Form<sel<void(const char*)>(&ComAudio::playBackgroundMusic)>, Form<sel<void(const char*, bool)>(&ComAudio::playBackgroundMusic)>>)
LV_NATIVE_PATHS(js_cocos2dx_studio_ComAudio_playEffect, Chain<ComAudio, Form<sel<unsigned int()>(&ComAudio::playEffect)>, Form<sel<unsigned int(const char*)>(&ComAudio::playEffect)>, Form<sel<unsigned int(const char*, bool)>(&ComAudio::playEffect)>>)
LV_NATIVE_PATHS(js_cocos2dx_studio_ComAudio_preloadEffect, Method<&ComAudio::preloadEffect>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_setLoop, Method<&ComAudio::setLoop>)
LV_NATIVE_PATHS(js_cocos2dx_studio_ComAudio_unloadEffect, Method<&ComAudio::unloadEffect>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_rewindBackgroundMusic, Method<&ComAudio::rewindBackgroundMusic>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_pauseEffect, Method<&ComAudio::pauseEffect>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_resumeBackgroundMusic, Method<&ComAudio::resumeBackgroundMusic>)
LV_NATIVE_PATHS(js_cocos2dx_studio_ComAudio_setFile, Method<&ComAudio::setFile>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_setEffectsVolume, Method<&ComAudio::setEffectsVolume>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_getFile, Method<&ComAudio::getFile>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_resumeEffect, Method<&ComAudio::resumeEffect>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_create, Static<&ComAudio::create>)

// --- ComController
LV_NATIVE(js_cocos2dx_studio_ComController_create, Static<&ComController::create>)

// --- ComRender
LV_NATIVE(js_cocos2dx_studio_ComRender_constructor, ConstructChain<ComRender, NewForm<>, NewForm<Node*, const char*>>)
LV_NATIVE(js_cocos2dx_studio_ComRender_getNode, Method<&ComRender::getNode>)
LV_NATIVE(js_cocos2dx_studio_ComRender_setNode, Method<&ComRender::setNode>)
LV_NATIVE(js_cocos2dx_studio_ComRender_create, StaticChain<Form<sel_static<ComRender*()>(&ComRender::create)>, Form<sel_static<ComRender*(Node*, const char*)>(&ComRender::create)>>)

// --- InputDelegate (reached on the objects that are one, such as controllers)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_isAccelerometerEnabled, Method<&InputDelegate::isAccelerometerEnabled>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_setKeypadEnabled, Method<&InputDelegate::setKeypadEnabled>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_getTouchMode, Method<&InputDelegate::getTouchMode>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_setAccelerometerEnabled, Method<&InputDelegate::setAccelerometerEnabled>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_isKeypadEnabled, Method<&InputDelegate::isKeypadEnabled>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_isTouchEnabled, Method<&InputDelegate::isTouchEnabled>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_setTouchPriority, Method<&InputDelegate::setTouchPriority>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_getTouchPriority, Method<&InputDelegate::getTouchPriority>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_setTouchEnabled, Method<&InputDelegate::setTouchEnabled>)
LV_NATIVE(js_cocos2dx_studio_InputDelegate_setTouchMode, Method<&InputDelegate::setTouchMode>)

// --- ComAttribute
LV_NATIVE(js_cocos2dx_studio_ComAttribute_getFloat, Defaults<&ComAttribute::getFloat, FloatZero>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_getBool, Defaults<&ComAttribute::getBool, BoolFalse>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_getString, Defaults<&ComAttribute::getString, EmptyText>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_setFloat, Method<&ComAttribute::setFloat>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_setString, Method<&ComAttribute::setString>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_setInt, Method<&ComAttribute::setInt>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_parse, Method<&ComAttribute::parse>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_getInt, Defaults<&ComAttribute::getInt, IntZero>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_setBool, Method<&ComAttribute::setBool>)
LV_NATIVE(js_cocos2dx_studio_ComAttribute_create, Static<&ComAttribute::create>)

// --- ActionObject
LV_NATIVE(js_cocos2dx_studio_ActionObject_setCurrentTime, Method<&ActionObject::setCurrentTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_pause, Method<&ActionObject::pause>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_setName, Method<&ActionObject::setName>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_setUnitTime, Method<&ActionObject::setUnitTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_getTotalTime, Method<&ActionObject::getTotalTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_getName, Method<&ActionObject::getName>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_stop, Method<&ActionObject::stop>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_play, Chain<ActionObject, Form<sel<void(CallFunc*)>(&ActionObject::play)>, Form<sel<void()>(&ActionObject::play)>>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_getCurrentTime, Method<&ActionObject::getCurrentTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_removeActionNode, Method<&ActionObject::removeActionNode>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_getLoop, Method<&ActionObject::getLoop>)
// The binary reader's arguments have no script form: the call always fails.
LV_NATIVE(js_cocos2dx_studio_ActionObject_initWithBinary, Method<&ActionObject::initWithBinary>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_addActionNode, Method<&ActionObject::addActionNode>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_getUnitTime, Method<&ActionObject::getUnitTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_isPlaying, Method<&ActionObject::isPlaying>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_updateToFrameByTime, Method<&ActionObject::updateToFrameByTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_setLoop, Method<&ActionObject::setLoop>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_simulationActionUpdate, Method<&ActionObject::simulationActionUpdate>)

// --- ActionManagerEx
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_stopActionByName, Method<&ActionManagerEx::stopActionByName>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_getActionByName, Method<&ActionManagerEx::getActionByName>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_initWithBinary, Method<&ActionManagerEx::initWithBinary>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_playActionByName, Chain<ActionManagerEx, Form<sel<ActionObject*(const char*, const char*, CallFunc*)>(&ActionManagerEx::playActionByName)>, Form<sel<ActionObject*(const char*, const char*)>(&ActionManagerEx::playActionByName)>>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_releaseActions, Method<&ActionManagerEx::releaseActions>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_destroyInstance, Static<&ActionManagerEx::destroyInstance>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_getInstance, Static<&ActionManagerEx::getInstance>)
