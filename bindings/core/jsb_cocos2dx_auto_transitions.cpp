// Generated natives of the 37 scene transitions (cc.TransitionScene and its
// subclasses, and cc.TransitionEaseScene), one toolkit row each. Every class
// has the family's create(duration, scene); the flips add the orientation,
// TransitionFade the colour (overload chains by count), TransitionPageTurn
// and TransitionSceneOriented take their third argument always.
// cc.TransitionEaseScene's easeActionWithAction finds the easing part of any
// transition that has one (the receiver check reaches a second base); on a
// transition without one it fails like a missing native.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "2d/CCTransition.h"
#include "2d/CCTransitionPageTurn.h"
#include "2d/CCTransitionProgress.h"
#include "actions/CCActionInterval.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Form;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;

using Orientation = TransitionScene::Orientation;

// --- the family: create(duration, scene)

LV_NATIVE(js_cocos2dx_TransitionCrossFade_create, Static<&TransitionCrossFade::create>)
LV_NATIVE(js_cocos2dx_TransitionFadeBL_create, Static<&TransitionFadeBL::create>)
LV_NATIVE(js_cocos2dx_TransitionFadeDown_create, Static<&TransitionFadeDown::create>)
LV_NATIVE(js_cocos2dx_TransitionFadeTR_create, Static<&TransitionFadeTR::create>)
LV_NATIVE(js_cocos2dx_TransitionFadeUp_create, Static<&TransitionFadeUp::create>)
LV_NATIVE(js_cocos2dx_TransitionJumpZoom_create, Static<&TransitionJumpZoom::create>)
LV_NATIVE(js_cocos2dx_TransitionMoveInB_create, Static<&TransitionMoveInB::create>)
LV_NATIVE(js_cocos2dx_TransitionMoveInL_create, Static<&TransitionMoveInL::create>)
LV_NATIVE(js_cocos2dx_TransitionMoveInR_create, Static<&TransitionMoveInR::create>)
LV_NATIVE(js_cocos2dx_TransitionMoveInT_create, Static<&TransitionMoveInT::create>)
LV_NATIVE(js_cocos2dx_TransitionProgress_create, Static<&TransitionProgress::create>)
LV_NATIVE(js_cocos2dx_TransitionProgressHorizontal_create, Static<&TransitionProgressHorizontal::create>)
LV_NATIVE(js_cocos2dx_TransitionProgressInOut_create, Static<&TransitionProgressInOut::create>)
LV_NATIVE(js_cocos2dx_TransitionProgressOutIn_create, Static<&TransitionProgressOutIn::create>)
LV_NATIVE(js_cocos2dx_TransitionProgressRadialCCW_create, Static<&TransitionProgressRadialCCW::create>)
LV_NATIVE(js_cocos2dx_TransitionProgressRadialCW_create, Static<&TransitionProgressRadialCW::create>)
LV_NATIVE(js_cocos2dx_TransitionProgressVertical_create, Static<&TransitionProgressVertical::create>)
LV_NATIVE(js_cocos2dx_TransitionRotoZoom_create, Static<&TransitionRotoZoom::create>)
LV_NATIVE(js_cocos2dx_TransitionScene_create, Static<&TransitionScene::create>)
LV_NATIVE(js_cocos2dx_TransitionShrinkGrow_create, Static<&TransitionShrinkGrow::create>)
LV_NATIVE(js_cocos2dx_TransitionSlideInB_create, Static<&TransitionSlideInB::create>)
LV_NATIVE(js_cocos2dx_TransitionSlideInL_create, Static<&TransitionSlideInL::create>)
LV_NATIVE(js_cocos2dx_TransitionSlideInR_create, Static<&TransitionSlideInR::create>)
LV_NATIVE(js_cocos2dx_TransitionSlideInT_create, Static<&TransitionSlideInT::create>)
LV_NATIVE(js_cocos2dx_TransitionSplitCols_create, Static<&TransitionSplitCols::create>)
LV_NATIVE(js_cocos2dx_TransitionSplitRows_create, Static<&TransitionSplitRows::create>)
LV_NATIVE(js_cocos2dx_TransitionTurnOffTiles_create, Static<&TransitionTurnOffTiles::create>)

// --- the flips: create(duration, scene[, orientation])

LV_NATIVE(js_cocos2dx_TransitionFlipAngular_create,
          StaticChain<Form<sel_static<TransitionFlipAngular*(float, Scene*)>(&TransitionFlipAngular::create)>,
                      Form<sel_static<TransitionFlipAngular*(float, Scene*, Orientation)>(&TransitionFlipAngular::create)>>)
LV_NATIVE(js_cocos2dx_TransitionFlipX_create,
          StaticChain<Form<sel_static<TransitionFlipX*(float, Scene*)>(&TransitionFlipX::create)>,
                      Form<sel_static<TransitionFlipX*(float, Scene*, Orientation)>(&TransitionFlipX::create)>>)
LV_NATIVE(js_cocos2dx_TransitionFlipY_create,
          StaticChain<Form<sel_static<TransitionFlipY*(float, Scene*)>(&TransitionFlipY::create)>,
                      Form<sel_static<TransitionFlipY*(float, Scene*, Orientation)>(&TransitionFlipY::create)>>)
LV_NATIVE(js_cocos2dx_TransitionZoomFlipAngular_create,
          StaticChain<Form<sel_static<TransitionZoomFlipAngular*(float, Scene*)>(&TransitionZoomFlipAngular::create)>,
                      Form<sel_static<TransitionZoomFlipAngular*(float, Scene*, Orientation)>(&TransitionZoomFlipAngular::create)>>)
LV_NATIVE(js_cocos2dx_TransitionZoomFlipX_create,
          StaticChain<Form<sel_static<TransitionZoomFlipX*(float, Scene*)>(&TransitionZoomFlipX::create)>,
                      Form<sel_static<TransitionZoomFlipX*(float, Scene*, Orientation)>(&TransitionZoomFlipX::create)>>)
LV_NATIVE(js_cocos2dx_TransitionZoomFlipY_create,
          StaticChain<Form<sel_static<TransitionZoomFlipY*(float, Scene*)>(&TransitionZoomFlipY::create)>,
                      Form<sel_static<TransitionZoomFlipY*(float, Scene*, Orientation)>(&TransitionZoomFlipY::create)>>)

// --- cc.TransitionScene

LV_NATIVE(js_cocos2dx_TransitionScene_finish, Method<&TransitionScene::finish>)
LV_NATIVE(js_cocos2dx_TransitionScene_hideOutShowIn, Method<&TransitionScene::hideOutShowIn>)
LV_NATIVE(js_cocos2dx_TransitionScene_initWithDuration, Method<&TransitionScene::initWithDuration>)

// --- cc.TransitionSceneOriented: the orientation is always given

LV_NATIVE(js_cocos2dx_TransitionSceneOriented_create, Static<&TransitionSceneOriented::create>)
LV_NATIVE(js_cocos2dx_TransitionSceneOriented_initWithDuration,
          Method<sel<bool(float, Scene*, Orientation)>(&TransitionSceneOriented::initWithDuration)>)

// --- cc.TransitionFade: black, or the colour given

LV_NATIVE(js_cocos2dx_TransitionFade_create,
          StaticChain<Form<sel_static<TransitionFade*(float, Scene*)>(&TransitionFade::create)>,
                      Form<sel_static<TransitionFade*(float, Scene*, const Color3B&)>(&TransitionFade::create)>>)
LV_NATIVE(js_cocos2dx_TransitionFade_initWithDuration,
          Chain<TransitionFade, Form<sel<bool(float, Scene*)>(&TransitionFade::initWithDuration)>,
                Form<sel<bool(float, Scene*, const Color3B&)>(&TransitionFade::initWithDuration)>>)

// --- cc.TransitionPageTurn: the backwards flag is always given

LV_NATIVE(js_cocos2dx_TransitionPageTurn_create, Static<&TransitionPageTurn::create>)
LV_NATIVE(js_cocos2dx_TransitionPageTurn_initWithDuration,
          Method<sel<bool(float, Scene*, bool)>(&TransitionPageTurn::initWithDuration)>)
LV_NATIVE(js_cocos2dx_TransitionPageTurn_actionWithSize, Method<&TransitionPageTurn::actionWithSize>)

// --- the actions the transitions run (virtual: a subclass's own version
// runs for its objects)

LV_NATIVE(js_cocos2dx_TransitionMoveInL_action, Method<&TransitionMoveInL::action>)
LV_NATIVE(js_cocos2dx_TransitionSlideInL_action, Method<&TransitionSlideInL::action>)
LV_NATIVE(js_cocos2dx_TransitionSlideInR_action, Method<&TransitionSlideInR::action>)
LV_NATIVE(js_cocos2dx_TransitionSlideInB_action, Method<&TransitionSlideInB::action>)
LV_NATIVE(js_cocos2dx_TransitionSlideInT_action, Method<&TransitionSlideInT::action>)
LV_NATIVE(js_cocos2dx_TransitionSplitCols_action, Method<&TransitionSplitCols::action>)
LV_NATIVE(js_cocos2dx_TransitionFadeTR_actionWithSize, Method<&TransitionFadeTR::actionWithSize>)

// --- easing, of the transition's TransitionEaseScene part

LV_NATIVE(js_cocos2dx_TransitionEaseScene_easeActionWithAction, Method<&TransitionEaseScene::easeActionWithAction>)
LV_NATIVE(js_cocos2dx_TransitionMoveInL_easeActionWithAction, Method<&TransitionMoveInL::easeActionWithAction>)
LV_NATIVE(js_cocos2dx_TransitionSlideInL_easeActionWithAction, Method<&TransitionSlideInL::easeActionWithAction>)
LV_NATIVE(js_cocos2dx_TransitionShrinkGrow_easeActionWithAction, Method<&TransitionShrinkGrow::easeActionWithAction>)
LV_NATIVE(js_cocos2dx_TransitionTurnOffTiles_easeActionWithAction,
          Method<&TransitionTurnOffTiles::easeActionWithAction>)
LV_NATIVE(js_cocos2dx_TransitionSplitCols_easeActionWithAction, Method<&TransitionSplitCols::easeActionWithAction>)
LV_NATIVE(js_cocos2dx_TransitionFadeTR_easeActionWithAction, Method<&TransitionFadeTR::easeActionWithAction>)
