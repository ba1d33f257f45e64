// The natives of the timeline actions, their timelines and the frame kinds.
#include "jsb_toolkit.h"
#include "studio/CocoStudio.h"

using namespace cocos2d;
using namespace cocostudio;
using namespace cocostudio::timeline;
using namespace jsb;

#include "jsb_cocos2dx_studio_manual.h"

// Animation infos cross as {name, startIndex, endIndex}.
namespace jsb {
// Lets the toolkit's argument and return machinery take and give an AnimationInfo, so
// addAnimationInfo can accept one and getAnimationInfo can return one. The conversions are
// delegated to jsval_to_AnimationInfo and AnimationInfo_to_jsval.
template <>
struct Arg<AnimationInfo> {
    using Storage = AnimationInfo;
    // Converts straight into the caller's Storage. It tells apart the two ways
    // jsval_to_AnimationInfo can return false: with an exception pending, or with none.
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        // Success means name, startIndex and endIndex were all read, and neither index was NaN.
        if (jsval_to_AnimationInfo(c.cx, v, &s)) return Conv::Ok;
        // Abort is returned when a conversion threw, for example when a getter threw or a property
        // held a Symbol. Fail is returned for a plain mismatch with no exception. For example,
        // {name: "run", startIndex: "x", endIndex: 5} turns startIndex into NaN, which is refused
        // without throwing, so the result is Fail.
        return JS_IsExceptionPending(c.cx) ? Conv::Abort : Conv::Fail;
    }
    // Storage is the AnimationInfo itself, so the converted value is handed to the native by
    // reference with no further step.
    static AnimationInfo& get(Storage& s) { return s; }
    // Gives the expected shape as text for the toolkit's mismatch message. The Site is not
    // consulted.
    static std::string wants(const Site&) { return "an animation info {name, startIndex, endIndex}"; }
};
// Turns an AnimationInfo returned by a native into a plain {name, startIndex, endIndex} object.
template <>
struct Ret<AnimationInfo> {
    // The conversion returns null when it fails. Success is judged only by whether an exception is
    // pending, not by the value that was stored.
    static bool set(CallResult& c, const AnimationInfo& info) {
        // The value is set before it is checked, so a failed conversion leaves null in the return
        // slot.
        c.args.rval().set(AnimationInfo_to_jsval(c.cx, info));
        // Returning false lets the pending exception propagate to the script caller.
        return !JS_IsExceptionPending(c.cx);
    }
};
} // namespace jsb

// --- Frame
LV_NATIVE(js_cocos2dx_studio_Frame_clone, Method<&Frame::clone>)
LV_NATIVE(js_cocos2dx_studio_Frame_setNode, Method<&Frame::setNode>)
LV_NATIVE(js_cocos2dx_studio_Frame_setTimeline, Method<&Frame::setTimeline>)
LV_NATIVE(js_cocos2dx_studio_Frame_isEnterWhenPassed, Method<&Frame::isEnterWhenPassed>)
LV_NATIVE(js_cocos2dx_studio_Frame_getFrameIndex, Method<&Frame::getFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_Frame_apply, Method<&Frame::apply>)
LV_NATIVE(js_cocos2dx_studio_Frame_isTween, Method<&Frame::isTween>)
LV_NATIVE(js_cocos2dx_studio_Frame_setFrameIndex, Method<&Frame::setFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_Frame_setTween, Method<&Frame::setTween>)
LV_NATIVE(js_cocos2dx_studio_Frame_getTimeline, Method<&Frame::getTimeline>)
LV_NATIVE(js_cocos2dx_studio_Frame_getNode, Method<&Frame::getNode>)

// --- ScaleFrame
LV_NATIVE(js_cocos2dx_studio_ScaleFrame_setScaleY, Method<&ScaleFrame::setScaleY>)
LV_NATIVE(js_cocos2dx_studio_ScaleFrame_setScaleX, Method<&ScaleFrame::setScaleX>)
LV_NATIVE(js_cocos2dx_studio_ScaleFrame_getScaleY, Method<&ScaleFrame::getScaleY>)
LV_NATIVE(js_cocos2dx_studio_ScaleFrame_getScaleX, Method<&ScaleFrame::getScaleX>)
LV_NATIVE(js_cocos2dx_studio_ScaleFrame_setScale, Method<&ScaleFrame::setScale>)
LV_NATIVE(js_cocos2dx_studio_ScaleFrame_create, Static<&ScaleFrame::create>)

// --- ActionTimeline
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_setFrameEventCallFunc, Method<&ActionTimeline::setFrameEventCallFunc>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_addTimeline, Method<&ActionTimeline::addTimeline>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_getCurrentFrame, Method<&ActionTimeline::getCurrentFrame>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_getStartFrame, Method<&ActionTimeline::getStartFrame>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_pause, Method<&ActionTimeline::pause>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_init, Method<&ActionTimeline::init>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_removeTimeline, Method<&ActionTimeline::removeTimeline>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_clearFrameEventCallFunc, Method<&ActionTimeline::clearFrameEventCallFunc>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_setLastFrameCallFunc, Method<&ActionTimeline::setLastFrameCallFunc>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_getTimelines, Method<&ActionTimeline::getTimelines>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_play, Method<&ActionTimeline::play>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_resume, Method<&ActionTimeline::resume>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_getTimeSpeed, Method<&ActionTimeline::getTimeSpeed>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_getDuration, Method<&ActionTimeline::getDuration>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_gotoFrameAndPause, Method<&ActionTimeline::gotoFrameAndPause>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_isPlaying, Method<&ActionTimeline::isPlaying>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_gotoFrameAndPlay,
          Chain<ActionTimeline, Form<sel<void(int)>(&ActionTimeline::gotoFrameAndPlay)>,
                Form<sel<void(int, bool)>(&ActionTimeline::gotoFrameAndPlay)>,
                Form<sel<void(int, int, bool)>(&ActionTimeline::gotoFrameAndPlay)>,
                Form<sel<void(int, int, int, bool)>(&ActionTimeline::gotoFrameAndPlay)>>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_getEndFrame, Method<&ActionTimeline::getEndFrame>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_setTimeSpeed, Method<&ActionTimeline::setTimeSpeed>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_clearLastFrameCallFunc, Method<&ActionTimeline::clearLastFrameCallFunc>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_setDuration, Method<&ActionTimeline::setDuration>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_setCurrentFrame, Method<&ActionTimeline::setCurrentFrame>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_addAnimationInfo, Method<&ActionTimeline::addAnimationInfo>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_removeAnimationInfo, Method<&ActionTimeline::removeAnimationInfo>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_IsAnimationInfoExists, Method<&ActionTimeline::IsAnimationInfoExists>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_getAnimationInfo, Method<&ActionTimeline::getAnimationInfo>)
LV_NATIVE(js_cocos2dx_studio_ActionTimeline_create, Static<&ActionTimeline::create>)

// --- InnerActionFrame
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_getEndFrameIndex, Method<&InnerActionFrame::getEndFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_getStartFrameIndex, Method<&InnerActionFrame::getStartFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_getInnerActionType, Method<&InnerActionFrame::getInnerActionType>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_setEndFrameIndex, Method<&InnerActionFrame::setEndFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_setEnterWithName, Method<&InnerActionFrame::setEnterWithName>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_setSingleFrameIndex, Method<&InnerActionFrame::setSingleFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_setStartFrameIndex, Method<&InnerActionFrame::setStartFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_getSingleFrameIndex, Method<&InnerActionFrame::getSingleFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_setInnerActionType, Method<&InnerActionFrame::setInnerActionType>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_setAnimationName, Method<&InnerActionFrame::setAnimationName>)
LV_NATIVE(js_cocos2dx_studio_InnerActionFrame_create, Static<&InnerActionFrame::create>)

// --- ActionTimelineData
LV_NATIVE(js_cocos2dx_studio_ActionTimelineData_setActionTag, Method<&ActionTimelineData::setActionTag>)
LV_NATIVE(js_cocos2dx_studio_ActionTimelineData_init, Method<&ActionTimelineData::init>)
LV_NATIVE(js_cocos2dx_studio_ActionTimelineData_getActionTag, Method<&ActionTimelineData::getActionTag>)
LV_NATIVE(js_cocos2dx_studio_ActionTimelineData_create, Static<&ActionTimelineData::create>)

// --- ColorFrame
LV_NATIVE(js_cocos2dx_studio_ColorFrame_getAlpha, Method<&ColorFrame::getAlpha>)
LV_NATIVE(js_cocos2dx_studio_ColorFrame_getColor, Method<&ColorFrame::getColor>)
LV_NATIVE(js_cocos2dx_studio_ColorFrame_setAlpha, Method<&ColorFrame::setAlpha>)
LV_NATIVE(js_cocos2dx_studio_ColorFrame_setColor, Method<&ColorFrame::setColor>)
LV_NATIVE(js_cocos2dx_studio_ColorFrame_create, Static<&ColorFrame::create>)

// --- ZOrderFrame
LV_NATIVE(js_cocos2dx_studio_ZOrderFrame_getZOrder, Method<&ZOrderFrame::getZOrder>)
LV_NATIVE(js_cocos2dx_studio_ZOrderFrame_setZOrder, Method<&ZOrderFrame::setZOrder>)
LV_NATIVE(js_cocos2dx_studio_ZOrderFrame_create, Static<&ZOrderFrame::create>)

// --- Timeline
LV_NATIVE(js_cocos2dx_studio_Timeline_clone, Method<&Timeline::clone>)
LV_NATIVE(js_cocos2dx_studio_Timeline_gotoFrame, Method<&Timeline::gotoFrame>)
LV_NATIVE(js_cocos2dx_studio_Timeline_setNode, Method<&Timeline::setNode>)
LV_NATIVE(js_cocos2dx_studio_Timeline_getActionTimeline, Method<&Timeline::getActionTimeline>)
LV_NATIVE(js_cocos2dx_studio_Timeline_insertFrame, Method<&Timeline::insertFrame>)
LV_NATIVE(js_cocos2dx_studio_Timeline_setActionTag, Method<&Timeline::setActionTag>)
LV_NATIVE(js_cocos2dx_studio_Timeline_addFrame, Method<&Timeline::addFrame>)
LV_NATIVE(js_cocos2dx_studio_Timeline_getFrames, Method<&Timeline::getFrames>)
LV_NATIVE(js_cocos2dx_studio_Timeline_getActionTag, Method<&Timeline::getActionTag>)
LV_NATIVE(js_cocos2dx_studio_Timeline_getNode, Method<&Timeline::getNode>)
LV_NATIVE(js_cocos2dx_studio_Timeline_removeFrame, Method<&Timeline::removeFrame>)
LV_NATIVE(js_cocos2dx_studio_Timeline_setActionTimeline, Method<&Timeline::setActionTimeline>)
LV_NATIVE(js_cocos2dx_studio_Timeline_stepToFrame, Method<&Timeline::stepToFrame>)
LV_NATIVE(js_cocos2dx_studio_Timeline_create, Static<&Timeline::create>)

// --- SkewFrame
LV_NATIVE(js_cocos2dx_studio_SkewFrame_getSkewY, Method<&SkewFrame::getSkewY>)
LV_NATIVE(js_cocos2dx_studio_SkewFrame_setSkewX, Method<&SkewFrame::setSkewX>)
LV_NATIVE(js_cocos2dx_studio_SkewFrame_setSkewY, Method<&SkewFrame::setSkewY>)
LV_NATIVE(js_cocos2dx_studio_SkewFrame_getSkewX, Method<&SkewFrame::getSkewX>)
LV_NATIVE(js_cocos2dx_studio_SkewFrame_create, Static<&SkewFrame::create>)

// --- RotationSkewFrame
LV_NATIVE(js_cocos2dx_studio_RotationSkewFrame_create, Static<&RotationSkewFrame::create>)

// --- VisibleFrame
LV_NATIVE(js_cocos2dx_studio_VisibleFrame_isVisible, Method<&VisibleFrame::isVisible>)
LV_NATIVE(js_cocos2dx_studio_VisibleFrame_setVisible, Method<&VisibleFrame::setVisible>)
LV_NATIVE(js_cocos2dx_studio_VisibleFrame_create, Static<&VisibleFrame::create>)

// --- PositionFrame
LV_NATIVE(js_cocos2dx_studio_PositionFrame_getX, Method<&PositionFrame::getX>)
LV_NATIVE(js_cocos2dx_studio_PositionFrame_getY, Method<&PositionFrame::getY>)
LV_NATIVE(js_cocos2dx_studio_PositionFrame_setPosition, Method<&PositionFrame::setPosition>)
LV_NATIVE(js_cocos2dx_studio_PositionFrame_setX, Method<&PositionFrame::setX>)
LV_NATIVE(js_cocos2dx_studio_PositionFrame_setY, Method<&PositionFrame::setY>)
LV_NATIVE(js_cocos2dx_studio_PositionFrame_getPosition, Method<&PositionFrame::getPosition>)
LV_NATIVE(js_cocos2dx_studio_PositionFrame_create, Static<&PositionFrame::create>)

// --- RotationFrame
LV_NATIVE(js_cocos2dx_studio_RotationFrame_setRotation, Method<&RotationFrame::setRotation>)
LV_NATIVE(js_cocos2dx_studio_RotationFrame_getRotation, Method<&RotationFrame::getRotation>)
LV_NATIVE(js_cocos2dx_studio_RotationFrame_create, Static<&RotationFrame::create>)

// --- EventFrame
LV_NATIVE(js_cocos2dx_studio_EventFrame_setEvent, Method<&EventFrame::setEvent>)
LV_NATIVE(js_cocos2dx_studio_EventFrame_init, Method<&EventFrame::init>)
LV_NATIVE(js_cocos2dx_studio_EventFrame_setNode, Method<&EventFrame::setNode>)
LV_NATIVE(js_cocos2dx_studio_EventFrame_getEvent, Method<&EventFrame::getEvent>)
LV_NATIVE(js_cocos2dx_studio_EventFrame_create, Static<&EventFrame::create>)

// --- AlphaFrame
LV_NATIVE(js_cocos2dx_studio_AlphaFrame_getAlpha, Method<&AlphaFrame::getAlpha>)
LV_NATIVE(js_cocos2dx_studio_AlphaFrame_setAlpha, Method<&AlphaFrame::setAlpha>)
LV_NATIVE(js_cocos2dx_studio_AlphaFrame_create, Static<&AlphaFrame::create>)

// --- AnchorPointFrame
LV_NATIVE(js_cocos2dx_studio_AnchorPointFrame_getAnchorPoint, Method<&AnchorPointFrame::getAnchorPoint>)
LV_NATIVE(js_cocos2dx_studio_AnchorPointFrame_setAnchorPoint, Method<&AnchorPointFrame::setAnchorPoint>)
LV_NATIVE(js_cocos2dx_studio_AnchorPointFrame_create, Static<&AnchorPointFrame::create>)

// --- TextureFrame
LV_NATIVE(js_cocos2dx_studio_TextureFrame_getTextureName, Method<&TextureFrame::getTextureName>)
LV_NATIVE(js_cocos2dx_studio_TextureFrame_setNode, Method<&TextureFrame::setNode>)
LV_NATIVE(js_cocos2dx_studio_TextureFrame_setTextureName, Method<&TextureFrame::setTextureName>)
LV_NATIVE(js_cocos2dx_studio_TextureFrame_create, Static<&TextureFrame::create>)
