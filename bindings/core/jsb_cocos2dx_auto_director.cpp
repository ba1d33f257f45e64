// Generated natives of the engine's global services: cc.Director (scene road,
// services, frame figures, matrix stacks, GL state), cc.Application,
// cc.Configuration and cc.Device.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "base/CCConfiguration.h"
#include "platform/CCDevice.h"

using namespace cocos2d;
using jsb::Defaults;
using jsb::Method;
using jsb::Static;

namespace {
// This is the fallback for the second parameter of Configuration getValue. A script call with only
// the key passes Value::Null, which the engine hands back when the key is not in its table, so a
// one-argument call is accepted instead of failing on the count. A script that passes its own
// second argument gets that value back for a missing key instead.
LV_DEFAULTS(NoValue, Value::Null)
}

// getInstance is a Static row on a static function, so it takes no receiver. Every other Director
// row below, the matrix-stack rows included, is a Method on a member function and needs a Director
// as its receiver, which a script first gets from this call. Application and Configuration follow
// the same pattern with their own getInstance, and Configuration's destroyInstance is static as
// well. The Device rows are all Static, so Device calls never need an instance.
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
LV_NATIVE(js_cocos2dx_Director_init, Method<&Director::init>)
LV_NATIVE(js_cocos2dx_Director_mainLoop, Method<&Director::mainLoop>)
LV_NATIVE(js_cocos2dx_Director_drawScene, Method<&Director::drawScene>)
LV_NATIVE(js_cocos2dx_Director_end, Method<&Director::end>)
LV_NATIVE(js_cocos2dx_Director_restart, Method<&Director::restart>)
LV_NATIVE(js_cocos2dx_Director_startAnimation, Method<&Director::startAnimation>)
LV_NATIVE(js_cocos2dx_Director_stopAnimation, Method<&Director::stopAnimation>)
LV_NATIVE(js_cocos2dx_Director_setAnimationInterval, Method<&Director::setAnimationInterval>)
LV_NATIVE(js_cocos2dx_Director_getFrameRate, Method<&Director::getFrameRate>)
LV_NATIVE(js_cocos2dx_Director_isNextDeltaTimeZero, Method<&Director::isNextDeltaTimeZero>)
LV_NATIVE(js_cocos2dx_Director_setNextDeltaTimeZero, Method<&Director::setNextDeltaTimeZero>)
LV_NATIVE(js_cocos2dx_Director_setActionManager, Method<&Director::setActionManager>)
LV_NATIVE(js_cocos2dx_Director_setEventDispatcher, Method<&Director::setEventDispatcher>)
LV_NATIVE(js_cocos2dx_Director_getTextureCache, Method<&Director::getTextureCache>)
LV_NATIVE(js_cocos2dx_Director_getOpenGLView, Method<&Director::getOpenGLView>)
LV_NATIVE(js_cocos2dx_Director_setOpenGLView, Method<&Director::setOpenGLView>)
LV_NATIVE(js_cocos2dx_Director_getNotificationNode, Method<&Director::getNotificationNode>)
LV_NATIVE(js_cocos2dx_Director_setNotificationNode, Method<&Director::setNotificationNode>)
LV_NATIVE(js_cocos2dx_Director_purgeCachedData, Method<&Director::purgeCachedData>)
LV_NATIVE(js_cocos2dx_Director_convertToGL, Method<&Director::convertToGL>)
LV_NATIVE(js_cocos2dx_Director_convertToUI, Method<&Director::convertToUI>)
LV_NATIVE(js_cocos2dx_Director_getZEye, Method<&Director::getZEye>)
LV_NATIVE(js_cocos2dx_Director_setProjection, Method<&Director::setProjection>)
LV_NATIVE(js_cocos2dx_Director_setViewport, Method<&Director::setViewport>)
LV_NATIVE(js_cocos2dx_Director_setAlphaBlending, Method<&Director::setAlphaBlending>)
LV_NATIVE(js_cocos2dx_Director_setDepthTest, Method<&Director::setDepthTest>)
LV_NATIVE(js_cocos2dx_Director_setGLDefaultValues, Method<&Director::setGLDefaultValues>)
LV_NATIVE(js_cocos2dx_Director_setDefaultValues, Method<&Director::setDefaultValues>)

// --- cc.Director: matrix stacks (matrices in as 16 numbers, out as affine transforms)

LV_NATIVE(js_cocos2dx_Director_resetMatrixStack, Method<&Director::resetMatrixStack>)
LV_NATIVE(js_cocos2dx_Director_pushMatrix, Method<&Director::pushMatrix>)
LV_NATIVE(js_cocos2dx_Director_popMatrix, Method<&Director::popMatrix>)
LV_NATIVE(js_cocos2dx_Director_loadIdentityMatrix, Method<&Director::loadIdentityMatrix>)
LV_NATIVE(js_cocos2dx_Director_loadMatrix, Method<&Director::loadMatrix>)
LV_NATIVE(js_cocos2dx_Director_multiplyMatrix, Method<&Director::multiplyMatrix>)
LV_NATIVE(js_cocos2dx_Director_getMatrix, Method<&Director::getMatrix>)

// --- cc.Application

LV_NATIVE(js_cocos2dx_Application_getInstance, Static<&Application::getInstance>)
LV_NATIVE(js_cocos2dx_Application_getCurrentLanguage, Method<&Application::getCurrentLanguage>)
LV_NATIVE(js_cocos2dx_Application_getTargetPlatform, Method<&Application::getTargetPlatform>)
LV_NATIVE(js_cocos2dx_Application_openURL, Method<&Application::openURL>)

// --- cc.Configuration

LV_NATIVE(js_cocos2dx_Configuration_getInstance, Static<&Configuration::getInstance>)
LV_NATIVE(js_cocos2dx_Configuration_destroyInstance, Static<&Configuration::destroyInstance>)
LV_NATIVE(js_cocos2dx_Configuration_init, Method<&Configuration::init>)
LV_NATIVE(js_cocos2dx_Configuration_getInfo, Method<&Configuration::getInfo>)
LV_NATIVE(js_cocos2dx_Configuration_gatherGPUInfo, Method<&Configuration::gatherGPUInfo>)
LV_NATIVE(js_cocos2dx_Configuration_loadConfigFile, Method<&Configuration::loadConfigFile>)
LV_NATIVE(js_cocos2dx_Configuration_checkForGLExtension, Method<&Configuration::checkForGLExtension>)
LV_NATIVE(js_cocos2dx_Configuration_getValue, Defaults<&Configuration::getValue, NoValue>)
LV_NATIVE(js_cocos2dx_Configuration_setValue, Method<&Configuration::setValue>)
LV_NATIVE(js_cocos2dx_Configuration_getMaxTextureSize, Method<&Configuration::getMaxTextureSize>)
LV_NATIVE(js_cocos2dx_Configuration_getMaxModelviewStackDepth, Method<&Configuration::getMaxModelviewStackDepth>)
LV_NATIVE(js_cocos2dx_Configuration_getMaxTextureUnits, Method<&Configuration::getMaxTextureUnits>)
LV_NATIVE(js_cocos2dx_Configuration_getMaxSupportDirLightInShader,
          Method<&Configuration::getMaxSupportDirLightInShader>)
LV_NATIVE(js_cocos2dx_Configuration_getMaxSupportPointLightInShader,
          Method<&Configuration::getMaxSupportPointLightInShader>)
LV_NATIVE(js_cocos2dx_Configuration_getMaxSupportSpotLightInShader,
          Method<&Configuration::getMaxSupportSpotLightInShader>)
LV_NATIVE(js_cocos2dx_Configuration_supportsNPOT, Method<&Configuration::supportsNPOT>)
LV_NATIVE(js_cocos2dx_Configuration_supportsPVRTC, Method<&Configuration::supportsPVRTC>)
LV_NATIVE(js_cocos2dx_Configuration_supportsETC, Method<&Configuration::supportsETC>)
LV_NATIVE(js_cocos2dx_Configuration_supportsS3TC, Method<&Configuration::supportsS3TC>)
LV_NATIVE(js_cocos2dx_Configuration_supportsATITC, Method<&Configuration::supportsATITC>)
LV_NATIVE(js_cocos2dx_Configuration_supportsBGRA8888, Method<&Configuration::supportsBGRA8888>)
LV_NATIVE(js_cocos2dx_Configuration_supportsDiscardFramebuffer, Method<&Configuration::supportsDiscardFramebuffer>)
LV_NATIVE(js_cocos2dx_Configuration_supportsShareableVAO, Method<&Configuration::supportsShareableVAO>)

// --- cc.Device

LV_NATIVE(js_cocos2dx_Device_getDPI, Static<&Device::getDPI>)
LV_NATIVE(js_cocos2dx_Device_setAccelerometerEnabled, Static<&Device::setAccelerometerEnabled>)
LV_NATIVE(js_cocos2dx_Device_setAccelerometerInterval, Static<&Device::setAccelerometerInterval>)
LV_NATIVE(js_cocos2dx_Device_setKeepScreenOn, Static<&Device::setKeepScreenOn>)
