// Generated natives of the frame animations and components: cc.Animation,
// cc.AnimationFrame, cc.AnimationCache, cc.Component and
// cc.ComponentContainer.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "2d/CCAnimation.h"
#include "2d/CCAnimationCache.h"
#include "2d/CCComponent.h"
#include "2d/CCComponentContainer.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::FormDefaults;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;
using jsb::StaticDefaults;

namespace {
// Delay per unit 0 and one loop.
LV_DEFAULTS(SpriteFrameDefaults, 0.0f, 1u)
// One loop.
LV_DEFAULTS(OneLoop, 1u)
}

// --- cc.Animation

// Frames with a delay (and loops), or nothing; a frame list that does not
// convert ends in the count message.
LV_NATIVE(js_cocos2dx_Animation_create,
          StaticChain<FormDefaults<sel_static<Animation*(const Vector<AnimationFrame*>&, float, unsigned int)>(
                                       &Animation::create),
                                   OneLoop>,
                      Form<sel_static<Animation*()>(&Animation::create)>>)
LV_NATIVE(js_cocos2dx_Animation_createWithSpriteFrames,
          StaticDefaults<&Animation::createWithSpriteFrames, SpriteFrameDefaults>)
LV_NATIVE(js_cocos2dx_Animation_init, Method<&Animation::init>)
LV_NATIVE(js_cocos2dx_Animation_initWithSpriteFrames, Defaults<&Animation::initWithSpriteFrames, SpriteFrameDefaults>)
LV_NATIVE(js_cocos2dx_Animation_initWithAnimationFrames, Method<&Animation::initWithAnimationFrames>)
LV_NATIVE(js_cocos2dx_Animation_addSpriteFrame, Method<&Animation::addSpriteFrame>)
LV_NATIVE(js_cocos2dx_Animation_addSpriteFrameWithFile, Method<&Animation::addSpriteFrameWithFile>)
LV_NATIVE(js_cocos2dx_Animation_addSpriteFrameWithTexture, Method<&Animation::addSpriteFrameWithTexture>)
LV_NATIVE(js_cocos2dx_Animation_clone, Method<&Animation::clone>)
LV_NATIVE(js_cocos2dx_Animation_getDuration, Method<&Animation::getDuration>)
LV_NATIVE(js_cocos2dx_Animation_getTotalDelayUnits, Method<&Animation::getTotalDelayUnits>)
LV_NATIVE(js_cocos2dx_Animation_getDelayPerUnit, Method<&Animation::getDelayPerUnit>)
LV_NATIVE(js_cocos2dx_Animation_setDelayPerUnit, Method<&Animation::setDelayPerUnit>)
LV_NATIVE(js_cocos2dx_Animation_getFrames, Method<&Animation::getFrames>)
LV_NATIVE(js_cocos2dx_Animation_setFrames, Method<&Animation::setFrames>)
LV_NATIVE(js_cocos2dx_Animation_getLoops, Method<&Animation::getLoops>)
LV_NATIVE(js_cocos2dx_Animation_setLoops, Method<&Animation::setLoops>)
LV_NATIVE(js_cocos2dx_Animation_getRestoreOriginalFrame, Method<&Animation::getRestoreOriginalFrame>)
LV_NATIVE(js_cocos2dx_Animation_setRestoreOriginalFrame, Method<&Animation::setRestoreOriginalFrame>)

// --- cc.AnimationFrame

LV_NATIVE(js_cocos2dx_AnimationFrame_create, Static<&AnimationFrame::create>)
LV_NATIVE(js_cocos2dx_AnimationFrame_initWithSpriteFrame, Method<&AnimationFrame::initWithSpriteFrame>)
LV_NATIVE(js_cocos2dx_AnimationFrame_clone, Method<&AnimationFrame::clone>)
LV_NATIVE(js_cocos2dx_AnimationFrame_getDelayUnits, Method<&AnimationFrame::getDelayUnits>)
LV_NATIVE(js_cocos2dx_AnimationFrame_setDelayUnits, Method<&AnimationFrame::setDelayUnits>)
LV_NATIVE(js_cocos2dx_AnimationFrame_getSpriteFrame, Method<&AnimationFrame::getSpriteFrame>)
LV_NATIVE(js_cocos2dx_AnimationFrame_setSpriteFrame, Method<&AnimationFrame::setSpriteFrame>)
// The constant getter comes first, so the other one is never reached.
LV_NATIVE(js_cocos2dx_AnimationFrame_getUserInfo,
          Chain<AnimationFrame, Form<sel<const ValueMap&() const>(&AnimationFrame::getUserInfo)>,
                Form<sel<ValueMap&()>(&AnimationFrame::getUserInfo)>>)
LV_NATIVE(js_cocos2dx_AnimationFrame_setUserInfo, Method<&AnimationFrame::setUserInfo>)

// --- cc.AnimationCache

LV_NATIVE(js_cocos2dx_AnimationCache_getInstance, Static<&AnimationCache::getInstance>)
LV_NATIVE(js_cocos2dx_AnimationCache_destroyInstance, Static<&AnimationCache::destroyInstance>)
LV_NATIVE(js_cocos2dx_AnimationCache_init, Method<&AnimationCache::init>)
LV_NATIVE(js_cocos2dx_AnimationCache_addAnimation, Method<&AnimationCache::addAnimation>)
LV_NATIVE(js_cocos2dx_AnimationCache_getAnimation, Method<&AnimationCache::getAnimation>)
LV_NATIVE(js_cocos2dx_AnimationCache_removeAnimation, Method<&AnimationCache::removeAnimation>)
LV_NATIVE(js_cocos2dx_AnimationCache_addAnimationsWithDictionary,
          Method<&AnimationCache::addAnimationsWithDictionary>)
LV_NATIVE(js_cocos2dx_AnimationCache_addAnimationsWithFile, Method<&AnimationCache::addAnimationsWithFile>)

// --- cc.Component (its `update` is also the marker the host's component
// dispatch compares with: a script's own `update` replaces it)

LV_NATIVE(js_cocos2dx_Component_create, Static<&Component::create>)
LV_NATIVE(js_cocos2dx_Component_init, Method<&Component::init>)
LV_NATIVE(js_cocos2dx_Component_update, Method<&Component::update>)
LV_NATIVE(js_cocos2dx_Component_isEnabled, Method<&Component::isEnabled>)
LV_NATIVE(js_cocos2dx_Component_setEnabled, Method<&Component::setEnabled>)
LV_NATIVE(js_cocos2dx_Component_getName, Method<&Component::getName>)
LV_NATIVE(js_cocos2dx_Component_setName, Method<&Component::setName>)
LV_NATIVE(js_cocos2dx_Component_getOwner, Method<&Component::getOwner>)
LV_NATIVE(js_cocos2dx_Component_setOwner, Method<&Component::setOwner>)

// --- cc.ComponentContainer

LV_NATIVE(js_cocos2dx_ComponentContainer_add, Method<&ComponentContainer::add>)
LV_NATIVE(js_cocos2dx_ComponentContainer_get, Method<&ComponentContainer::get>)
LV_NATIVE(js_cocos2dx_ComponentContainer_isEmpty, Method<&ComponentContainer::isEmpty>)
// A bound object goes to the component form (without a native it ends the
// call); anything else is a name.
LV_NATIVE(js_cocos2dx_ComponentContainer_remove,
          Chain<ComponentContainer, Form<sel<bool(Component*)>(&ComponentContainer::remove)>,
                Form<sel<bool(const std::string&)>(&ComponentContainer::remove)>>)
LV_NATIVE(js_cocos2dx_ComponentContainer_removeAll, Method<&ComponentContainer::removeAll>)
LV_NATIVE(js_cocos2dx_ComponentContainer_visit, Method<&ComponentContainer::visit>)
