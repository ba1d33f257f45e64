// The natives of the studio components and of the action manager with its action objects.
#include "jsb_toolkit.h"
#include "studio/CocoStudio.h"

using namespace cocos2d;
using namespace cocostudio;
using namespace cocostudio::timeline;
using namespace jsb;

namespace {
// These are the values the ComAttribute getters receive when a script leaves out their trailing
// argument. getInt uses IntZero, getFloat FloatZero, getBool BoolFalse and getString EmptyText.
// Each set serves exactly one getter in this file; the other natives here are bound through
// Method, Static or Chain and use none of them.
LV_DEFAULTS(IntZero, 0)
LV_DEFAULTS(FloatZero, 0.0f)
LV_DEFAULTS(BoolFalse, false)
LV_DEFAULTS(EmptyText, std::string())
} // namespace

// --- ComAudio
LV_NATIVE(js_cocos2dx_studio_ComAudio_getEffectsVolume, Method<&ComAudio::getEffectsVolume>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_getBackgroundMusicVolume, Method<&ComAudio::getBackgroundMusicVolume>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_setBackgroundMusicVolume, Method<&ComAudio::setBackgroundMusicVolume>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_end, Method<&ComAudio::end>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_isLoop, Method<&ComAudio::isLoop>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_setLoop, Method<&ComAudio::setLoop>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_setFile, Method<&ComAudio::setFile>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_setEffectsVolume, Method<&ComAudio::setEffectsVolume>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_getFile, Method<&ComAudio::getFile>)
LV_NATIVE(js_cocos2dx_studio_ComAudio_create, Static<&ComAudio::create>)

// --- ComController
LV_NATIVE(js_cocos2dx_studio_ComController_create, Static<&ComController::create>)

// --- ComRender
LV_NATIVE(js_cocos2dx_studio_ComRender_getNode, Method<&ComRender::getNode>)
LV_NATIVE(js_cocos2dx_studio_ComRender_setNode, Method<&ComRender::setNode>)
LV_NATIVE(js_cocos2dx_studio_ComRender_create, Static<&ComRender::create>)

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
LV_NATIVE(js_cocos2dx_studio_ActionObject_play, Method<&ActionObject::play>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_getCurrentTime, Method<&ActionObject::getCurrentTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_getLoop, Method<&ActionObject::getLoop>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_getUnitTime, Method<&ActionObject::getUnitTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_isPlaying, Method<&ActionObject::isPlaying>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_updateToFrameByTime, Method<&ActionObject::updateToFrameByTime>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_setLoop, Method<&ActionObject::setLoop>)
LV_NATIVE(js_cocos2dx_studio_ActionObject_simulationActionUpdate, Method<&ActionObject::simulationActionUpdate>)

// --- ActionManagerEx
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_stopActionByName, Method<&ActionManagerEx::stopActionByName>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_getActionByName, Method<&ActionManagerEx::getActionByName>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_playActionByName, Chain<ActionManagerEx, Form<&ActionManagerEx::playActionByName>>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_releaseActions, Method<&ActionManagerEx::releaseActions>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_destroyInstance, Static<&ActionManagerEx::destroyInstance>)
LV_NATIVE(js_cocos2dx_studio_ActionManagerEx_getInstance, Static<&ActionManagerEx::getInstance>)
