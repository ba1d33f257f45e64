// Generated natives of the action classes: actions, the action manager,
// eases, fades, flips, follow, hide, jumps, grids and grid actions. One row
// per native on the typed toolkit (host/jsb_toolkit.h); rows in the order of
// the method tables.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;
using jsb::StaticDefaults;

namespace {
// The engine's default period of an elastic ease.
LV_DEFAULTS(PeriodDefault, 0.3f)
// Follow without a boundary.
LV_DEFAULTS(NoBoundary, Rect::ZERO)
} // namespace

// --- cc.Action

LV_NATIVE(js_cocos2dx_Action_startWithTarget, Method<&Action::startWithTarget>)
LV_NATIVE(js_cocos2dx_Action_setOriginalTarget, Method<&Action::setOriginalTarget>)
LV_NATIVE(js_cocos2dx_Action_clone, Method<&Action::clone>)
LV_NATIVE(js_cocos2dx_Action_getOriginalTarget, Method<&Action::getOriginalTarget>)
LV_NATIVE(js_cocos2dx_Action_stop, Method<&Action::stop>)
LV_NATIVE(js_cocos2dx_Action_update, Method<&Action::update>)
LV_NATIVE(js_cocos2dx_Action_getTarget, Method<&Action::getTarget>)
LV_NATIVE(js_cocos2dx_Action_step, Method<&Action::step>)
LV_NATIVE(js_cocos2dx_Action_setTag, Method<&Action::setTag>)
LV_NATIVE(js_cocos2dx_Action_getTag, Method<&Action::getTag>)
LV_NATIVE(js_cocos2dx_Action_setTarget, Method<&Action::setTarget>)
LV_NATIVE(js_cocos2dx_Action_isDone, Method<&Action::isDone>)
LV_NATIVE(js_cocos2dx_Action_reverse, Method<&Action::reverse>)

// --- cc.ActionCamera

LV_NATIVE(js_cocos2dx_ActionCamera_setEye, Chain<ActionCamera, Form<sel<void(float, float, float)>(&ActionCamera::setEye)>,
                Form<sel<void(const Vec3&)>(&ActionCamera::setEye)>>)
LV_NATIVE(js_cocos2dx_ActionCamera_getEye, Method<&ActionCamera::getEye>)
LV_NATIVE(js_cocos2dx_ActionCamera_setUp, Method<&ActionCamera::setUp>)
LV_NATIVE(js_cocos2dx_ActionCamera_getCenter, Method<&ActionCamera::getCenter>)
LV_NATIVE(js_cocos2dx_ActionCamera_setCenter, Method<&ActionCamera::setCenter>)
LV_NATIVE(js_cocos2dx_ActionCamera_getUp, Method<&ActionCamera::getUp>)

// --- cc.ActionEase

LV_NATIVE(js_cocos2dx_ActionEase_initWithAction, Method<&ActionEase::initWithAction>)
LV_NATIVE(js_cocos2dx_ActionEase_getInnerAction, Method<&ActionEase::getInnerAction>)

// --- cc.ActionInterval

LV_NATIVE(js_cocos2dx_ActionInterval_getAmplitudeRate, Method<&ActionInterval::getAmplitudeRate>)
LV_NATIVE(js_cocos2dx_ActionInterval_initWithDuration, Method<&ActionInterval::initWithDuration>)
LV_NATIVE(js_cocos2dx_ActionInterval_setAmplitudeRate, Method<&ActionInterval::setAmplitudeRate>)
LV_NATIVE(js_cocos2dx_ActionInterval_getElapsed, Method<&ActionInterval::getElapsed>)

// --- cc.ActionManager

LV_NATIVE(js_cocos2dx_ActionManager_getActionByTag, Method<&ActionManager::getActionByTag>)
LV_NATIVE(js_cocos2dx_ActionManager_removeActionByTag, Method<&ActionManager::removeActionByTag>)
LV_NATIVE(js_cocos2dx_ActionManager_removeAllActions, Method<&ActionManager::removeAllActions>)
LV_NATIVE(js_cocos2dx_ActionManager_addAction, Method<&ActionManager::addAction>)
LV_NATIVE(js_cocos2dx_ActionManager_resumeTarget, Method<&ActionManager::resumeTarget>)
LV_NATIVE(js_cocos2dx_ActionManager_update, Method<&ActionManager::update>)
LV_NATIVE(js_cocos2dx_ActionManager_pauseTarget, Method<&ActionManager::pauseTarget>)
LV_NATIVE(js_cocos2dx_ActionManager_getNumberOfRunningActionsInTarget, Method<&ActionManager::getNumberOfRunningActionsInTarget>)
LV_NATIVE(js_cocos2dx_ActionManager_removeAllActionsFromTarget, Method<&ActionManager::removeAllActionsFromTarget>)
LV_NATIVE(js_cocos2dx_ActionManager_resumeTargets, Method<&ActionManager::resumeTargets>)
LV_NATIVE(js_cocos2dx_ActionManager_removeAction, Method<&ActionManager::removeAction>)
LV_NATIVE(js_cocos2dx_ActionManager_removeAllActionsByTag, Method<&ActionManager::removeAllActionsByTag>)
LV_NATIVE(js_cocos2dx_ActionManager_pauseAllRunningActions, Method<&ActionManager::pauseAllRunningActions>)

// --- cc.ActionTween

LV_NATIVE(js_cocos2dx_ActionTween_initWithDuration, Method<&ActionTween::initWithDuration>)
LV_NATIVE(js_cocos2dx_ActionTween_create, Static<&ActionTween::create>)

// --- cc.Animate

LV_NATIVE(js_cocos2dx_Animate_getAnimation, Chain<Animate, Form<sel<Animation*()>(&Animate::getAnimation)>>)
LV_NATIVE(js_cocos2dx_Animate_initWithAnimation, Method<&Animate::initWithAnimation>)
LV_NATIVE(js_cocos2dx_Animate_setAnimation, Method<&Animate::setAnimation>)
LV_NATIVE(js_cocos2dx_Animate_create, Static<&Animate::create>)

// --- cc.Blink

LV_NATIVE(js_cocos2dx_Blink_initWithDuration, Method<&Blink::initWithDuration>)
LV_NATIVE(js_cocos2dx_Blink_create, Static<&Blink::create>)

// --- cc.CallFunc

LV_NATIVE(js_cocos2dx_CallFunc_execute, Method<&CallFunc::execute>)

// --- cc.CardinalSplineTo

LV_NATIVE(js_cocos2dx_CardinalSplineTo_getPoints, Method<&CardinalSplineTo::getPoints>)
LV_NATIVE(js_cocos2dx_CardinalSplineTo_updatePosition, Method<&CardinalSplineTo::updatePosition>)

// --- cc.DelayTime

LV_NATIVE(js_cocos2dx_DelayTime_create, Static<&DelayTime::create>)

// --- cc.EaseBackIn

LV_NATIVE(js_cocos2dx_EaseBackIn_create, Static<&EaseBackIn::create>)

// --- cc.EaseBackInOut

LV_NATIVE(js_cocos2dx_EaseBackInOut_create, Static<&EaseBackInOut::create>)

// --- cc.EaseBackOut

LV_NATIVE(js_cocos2dx_EaseBackOut_create, Static<&EaseBackOut::create>)

// --- cc.EaseBezierAction

LV_NATIVE(js_cocos2dx_EaseBezierAction_setBezierParamer, Method<&EaseBezierAction::setBezierParamer>)
LV_NATIVE(js_cocos2dx_EaseBezierAction_create, Static<&EaseBezierAction::create>)

// --- cc.EaseBounceIn

LV_NATIVE(js_cocos2dx_EaseBounceIn_create, Static<&EaseBounceIn::create>)

// --- cc.EaseBounceInOut

LV_NATIVE(js_cocos2dx_EaseBounceInOut_create, Static<&EaseBounceInOut::create>)

// --- cc.EaseBounceOut

LV_NATIVE(js_cocos2dx_EaseBounceOut_create, Static<&EaseBounceOut::create>)

// --- cc.EaseCircleActionIn

LV_NATIVE(js_cocos2dx_EaseCircleActionIn_create, Static<&EaseCircleActionIn::create>)

// --- cc.EaseCircleActionInOut

LV_NATIVE(js_cocos2dx_EaseCircleActionInOut_create, Static<&EaseCircleActionInOut::create>)

// --- cc.EaseCircleActionOut

LV_NATIVE(js_cocos2dx_EaseCircleActionOut_create, Static<&EaseCircleActionOut::create>)

// --- cc.EaseCubicActionIn

LV_NATIVE(js_cocos2dx_EaseCubicActionIn_create, Static<&EaseCubicActionIn::create>)

// --- cc.EaseCubicActionInOut

LV_NATIVE(js_cocos2dx_EaseCubicActionInOut_create, Static<&EaseCubicActionInOut::create>)

// --- cc.EaseCubicActionOut

LV_NATIVE(js_cocos2dx_EaseCubicActionOut_create, Static<&EaseCubicActionOut::create>)

// --- cc.EaseElastic

LV_NATIVE(js_cocos2dx_EaseElastic_setPeriod, Method<&EaseElastic::setPeriod>)
LV_NATIVE(js_cocos2dx_EaseElastic_initWithAction, Defaults<&EaseElastic::initWithAction, PeriodDefault>)
LV_NATIVE(js_cocos2dx_EaseElastic_getPeriod, Method<&EaseElastic::getPeriod>)

// --- cc.EaseElasticIn

LV_NATIVE(js_cocos2dx_EaseElasticIn_create, StaticChain<Form<sel_static<EaseElasticIn*(ActionInterval*)>(&EaseElasticIn::create)>,
                      Form<sel_static<EaseElasticIn*(ActionInterval*, float)>(&EaseElasticIn::create)>>)

// --- cc.EaseElasticInOut

LV_NATIVE(js_cocos2dx_EaseElasticInOut_create, StaticChain<Form<sel_static<EaseElasticInOut*(ActionInterval*)>(&EaseElasticInOut::create)>,
                      Form<sel_static<EaseElasticInOut*(ActionInterval*, float)>(&EaseElasticInOut::create)>>)

// --- cc.EaseElasticOut

LV_NATIVE(js_cocos2dx_EaseElasticOut_create, StaticChain<Form<sel_static<EaseElasticOut*(ActionInterval*)>(&EaseElasticOut::create)>,
                      Form<sel_static<EaseElasticOut*(ActionInterval*, float)>(&EaseElasticOut::create)>>)

// --- cc.EaseExponentialIn

LV_NATIVE(js_cocos2dx_EaseExponentialIn_create, Static<&EaseExponentialIn::create>)

// --- cc.EaseExponentialInOut

LV_NATIVE(js_cocos2dx_EaseExponentialInOut_create, Static<&EaseExponentialInOut::create>)

// --- cc.EaseExponentialOut

LV_NATIVE(js_cocos2dx_EaseExponentialOut_create, Static<&EaseExponentialOut::create>)

// --- cc.EaseIn

LV_NATIVE(js_cocos2dx_EaseIn_create, Static<&EaseIn::create>)

// --- cc.EaseInOut

LV_NATIVE(js_cocos2dx_EaseInOut_create, Static<&EaseInOut::create>)

// --- cc.EaseOut

LV_NATIVE(js_cocos2dx_EaseOut_create, Static<&EaseOut::create>)

// --- cc.EaseQuadraticActionIn

LV_NATIVE(js_cocos2dx_EaseQuadraticActionIn_create, Static<&EaseQuadraticActionIn::create>)

// --- cc.EaseQuadraticActionInOut

LV_NATIVE(js_cocos2dx_EaseQuadraticActionInOut_create, Static<&EaseQuadraticActionInOut::create>)

// --- cc.EaseQuadraticActionOut

LV_NATIVE(js_cocos2dx_EaseQuadraticActionOut_create, Static<&EaseQuadraticActionOut::create>)

// --- cc.EaseQuarticActionIn

LV_NATIVE(js_cocos2dx_EaseQuarticActionIn_create, Static<&EaseQuarticActionIn::create>)

// --- cc.EaseQuarticActionInOut

LV_NATIVE(js_cocos2dx_EaseQuarticActionInOut_create, Static<&EaseQuarticActionInOut::create>)

// --- cc.EaseQuarticActionOut

LV_NATIVE(js_cocos2dx_EaseQuarticActionOut_create, Static<&EaseQuarticActionOut::create>)

// --- cc.EaseQuinticActionIn

LV_NATIVE(js_cocos2dx_EaseQuinticActionIn_create, Static<&EaseQuinticActionIn::create>)

// --- cc.EaseQuinticActionInOut

LV_NATIVE(js_cocos2dx_EaseQuinticActionInOut_create, Static<&EaseQuinticActionInOut::create>)

// --- cc.EaseQuinticActionOut

LV_NATIVE(js_cocos2dx_EaseQuinticActionOut_create, Static<&EaseQuinticActionOut::create>)

// --- cc.EaseRateAction

LV_NATIVE(js_cocos2dx_EaseRateAction_setRate, Method<&EaseRateAction::setRate>)
LV_NATIVE(js_cocos2dx_EaseRateAction_initWithAction, Method<&EaseRateAction::initWithAction>)
LV_NATIVE(js_cocos2dx_EaseRateAction_getRate, Method<&EaseRateAction::getRate>)

// --- cc.EaseSineIn

LV_NATIVE(js_cocos2dx_EaseSineIn_create, Static<&EaseSineIn::create>)

// --- cc.EaseSineInOut

LV_NATIVE(js_cocos2dx_EaseSineInOut_create, Static<&EaseSineInOut::create>)

// --- cc.EaseSineOut

LV_NATIVE(js_cocos2dx_EaseSineOut_create, Static<&EaseSineOut::create>)

// --- cc.FadeIn

LV_NATIVE(js_cocos2dx_FadeIn_setReverseAction, Method<&FadeIn::setReverseAction>)
LV_NATIVE(js_cocos2dx_FadeIn_create, Static<&FadeIn::create>)

// --- cc.FadeOut

LV_NATIVE(js_cocos2dx_FadeOut_setReverseAction, Method<&FadeOut::setReverseAction>)
LV_NATIVE(js_cocos2dx_FadeOut_create, Static<&FadeOut::create>)

// --- cc.FadeOutBLTiles

LV_NATIVE(js_cocos2dx_FadeOutBLTiles_create, Static<&FadeOutBLTiles::create>)

// --- cc.FadeOutDownTiles

LV_NATIVE(js_cocos2dx_FadeOutDownTiles_create, Static<&FadeOutDownTiles::create>)

// --- cc.FadeOutTRTiles

LV_NATIVE(js_cocos2dx_FadeOutTRTiles_turnOnTile, Method<&FadeOutTRTiles::turnOnTile>)
LV_NATIVE(js_cocos2dx_FadeOutTRTiles_turnOffTile, Method<&FadeOutTRTiles::turnOffTile>)
LV_NATIVE(js_cocos2dx_FadeOutTRTiles_transformTile, Method<&FadeOutTRTiles::transformTile>)
LV_NATIVE(js_cocos2dx_FadeOutTRTiles_testFunc, Method<&FadeOutTRTiles::testFunc>)
LV_NATIVE(js_cocos2dx_FadeOutTRTiles_create, Static<&FadeOutTRTiles::create>)

// --- cc.FadeOutUpTiles

LV_NATIVE(js_cocos2dx_FadeOutUpTiles_transformTile, Method<&FadeOutUpTiles::transformTile>)
LV_NATIVE(js_cocos2dx_FadeOutUpTiles_create, Static<&FadeOutUpTiles::create>)

// --- cc.FadeTo

LV_NATIVE(js_cocos2dx_FadeTo_initWithDuration, Method<&FadeTo::initWithDuration>)
LV_NATIVE(js_cocos2dx_FadeTo_create, Static<&FadeTo::create>)

// --- cc.FiniteTimeAction

LV_NATIVE(js_cocos2dx_FiniteTimeAction_setDuration, Method<&FiniteTimeAction::setDuration>)
LV_NATIVE(js_cocos2dx_FiniteTimeAction_getDuration, Method<&FiniteTimeAction::getDuration>)

// --- cc.FlipX

LV_NATIVE(js_cocos2dx_FlipX_initWithFlipX, Method<&FlipX::initWithFlipX>)
LV_NATIVE(js_cocos2dx_FlipX_create, Static<&FlipX::create>)

// --- cc.FlipX3D

LV_NATIVE(js_cocos2dx_FlipX3D_initWithSize, Method<&FlipX3D::initWithSize>)
LV_NATIVE(js_cocos2dx_FlipX3D_initWithDuration, Method<sel<bool(float)>(&FlipX3D::initWithDuration)>)
LV_NATIVE(js_cocos2dx_FlipX3D_create, Static<&FlipX3D::create>)

// --- cc.FlipY

LV_NATIVE(js_cocos2dx_FlipY_initWithFlipY, Method<&FlipY::initWithFlipY>)
LV_NATIVE(js_cocos2dx_FlipY_create, Static<&FlipY::create>)

// --- cc.FlipY3D

LV_NATIVE(js_cocos2dx_FlipY3D_create, Static<&FlipY3D::create>)

// --- cc.Follow

LV_NATIVE(js_cocos2dx_Follow_setBoundarySet, Method<&Follow::setBoundarySet>)
LV_NATIVE(js_cocos2dx_Follow_initWithTarget, Defaults<&Follow::initWithTarget, NoBoundary>)
LV_NATIVE(js_cocos2dx_Follow_isBoundarySet, Method<&Follow::isBoundarySet>)
LV_NATIVE(js_cocos2dx_Follow_create, StaticDefaults<&Follow::create, NoBoundary>)

// --- cc.Grid3D

LV_NATIVE(js_cocos2dx_Grid3D_getNeedDepthTestForBlit, Method<&Grid3D::getNeedDepthTestForBlit>)
LV_NATIVE(js_cocos2dx_Grid3D_setNeedDepthTestForBlit, Method<&Grid3D::setNeedDepthTestForBlit>)
LV_NATIVE(js_cocos2dx_Grid3D_create, StaticChain<Form<sel_static<Grid3D*(const Size&)>(&Grid3D::create)>,
                      Form<sel_static<Grid3D*(const Size&, Texture2D*, bool)>(&Grid3D::create)>>)

// --- cc.Grid3DAction

LV_NATIVE(js_cocos2dx_Grid3DAction_getGrid, Method<&Grid3DAction::getGrid>)

// --- cc.GridAction

LV_NATIVE(js_cocos2dx_GridAction_getGrid, Method<&GridAction::getGrid>)
LV_NATIVE(js_cocos2dx_GridAction_initWithDuration, Method<&GridAction::initWithDuration>)

// --- cc.GridBase

LV_NATIVE(js_cocos2dx_GridBase_setGridSize, Method<&GridBase::setGridSize>)
LV_NATIVE(js_cocos2dx_GridBase_afterBlit, Method<&GridBase::afterBlit>)
LV_NATIVE(js_cocos2dx_GridBase_afterDraw, Method<&GridBase::afterDraw>)
LV_NATIVE(js_cocos2dx_GridBase_beforeDraw, Method<&GridBase::beforeDraw>)
LV_NATIVE(js_cocos2dx_GridBase_calculateVertexPoints, Method<&GridBase::calculateVertexPoints>)
LV_NATIVE(js_cocos2dx_GridBase_isTextureFlipped, Method<&GridBase::isTextureFlipped>)
LV_NATIVE(js_cocos2dx_GridBase_getGridSize, Method<&GridBase::getGridSize>)
LV_NATIVE(js_cocos2dx_GridBase_getStep, Method<&GridBase::getStep>)
LV_NATIVE(js_cocos2dx_GridBase_set2DProjection, Method<&GridBase::set2DProjection>)
LV_NATIVE(js_cocos2dx_GridBase_setStep, Method<&GridBase::setStep>)
LV_NATIVE(js_cocos2dx_GridBase_setTextureFlipped, Method<&GridBase::setTextureFlipped>)
LV_NATIVE(js_cocos2dx_GridBase_blit, Method<&GridBase::blit>)
LV_NATIVE(js_cocos2dx_GridBase_setActive, Method<&GridBase::setActive>)
LV_NATIVE(js_cocos2dx_GridBase_getReuseGrid, Method<&GridBase::getReuseGrid>)
LV_NATIVE(js_cocos2dx_GridBase_initWithSize, Chain<GridBase, Form<sel<bool(const Size&)>(&GridBase::initWithSize)>,
                Form<sel<bool(const Size&, Texture2D*, bool)>(&GridBase::initWithSize)>>)
LV_NATIVE(js_cocos2dx_GridBase_beforeBlit, Method<&GridBase::beforeBlit>)
LV_NATIVE(js_cocos2dx_GridBase_setReuseGrid, Method<&GridBase::setReuseGrid>)
LV_NATIVE(js_cocos2dx_GridBase_isActive, Method<&GridBase::isActive>)
LV_NATIVE(js_cocos2dx_GridBase_reuse, Method<&GridBase::reuse>)
LV_NATIVE(js_cocos2dx_GridBase_create, StaticChain<Form<sel_static<GridBase*(const Size&)>(&GridBase::create)>,
                      Form<sel_static<GridBase*(const Size&, Texture2D*, bool)>(&GridBase::create)>>)

// --- cc.Hide

LV_NATIVE(js_cocos2dx_Hide_create, Static<&Hide::create>)

// --- cc.JumpBy

LV_NATIVE(js_cocos2dx_JumpBy_initWithDuration, Method<&JumpBy::initWithDuration>)
LV_NATIVE(js_cocos2dx_JumpBy_create, Static<&JumpBy::create>)

// --- cc.JumpTiles3D

LV_NATIVE(js_cocos2dx_JumpTiles3D_setAmplitudeRate, Method<&JumpTiles3D::setAmplitudeRate>)
LV_NATIVE(js_cocos2dx_JumpTiles3D_initWithDuration, Method<&JumpTiles3D::initWithDuration>)
LV_NATIVE(js_cocos2dx_JumpTiles3D_getAmplitude, Method<&JumpTiles3D::getAmplitude>)
LV_NATIVE(js_cocos2dx_JumpTiles3D_getAmplitudeRate, Method<&JumpTiles3D::getAmplitudeRate>)
LV_NATIVE(js_cocos2dx_JumpTiles3D_setAmplitude, Method<&JumpTiles3D::setAmplitude>)
LV_NATIVE(js_cocos2dx_JumpTiles3D_create, Static<&JumpTiles3D::create>)

// --- cc.JumpTo

LV_NATIVE(js_cocos2dx_JumpTo_initWithDuration, Method<&JumpTo::initWithDuration>)
LV_NATIVE(js_cocos2dx_JumpTo_create, Static<&JumpTo::create>)

// --- cc.Lens3D

LV_NATIVE(js_cocos2dx_Lens3D_setConcave, Method<&Lens3D::setConcave>)
LV_NATIVE(js_cocos2dx_Lens3D_initWithDuration, Method<&Lens3D::initWithDuration>)
LV_NATIVE(js_cocos2dx_Lens3D_setLensEffect, Method<&Lens3D::setLensEffect>)
LV_NATIVE(js_cocos2dx_Lens3D_getLensEffect, Method<&Lens3D::getLensEffect>)
LV_NATIVE(js_cocos2dx_Lens3D_setPosition, Method<&Lens3D::setPosition>)
LV_NATIVE(js_cocos2dx_Lens3D_getPosition, Method<&Lens3D::getPosition>)
LV_NATIVE(js_cocos2dx_Lens3D_create, Static<&Lens3D::create>)

// --- cc.Liquid

LV_NATIVE(js_cocos2dx_Liquid_setAmplitudeRate, Method<&Liquid::setAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Liquid_initWithDuration, Method<&Liquid::initWithDuration>)
LV_NATIVE(js_cocos2dx_Liquid_getAmplitude, Method<&Liquid::getAmplitude>)
LV_NATIVE(js_cocos2dx_Liquid_getAmplitudeRate, Method<&Liquid::getAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Liquid_setAmplitude, Method<&Liquid::setAmplitude>)
LV_NATIVE(js_cocos2dx_Liquid_create, Static<&Liquid::create>)
