// Generated natives of cc.Node, cc.Scene and cc.Scheduler.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "2d/CCActionManager.h"
#include "2d/CCCamera.h"
#include "2d/CCComponent.h"
#include "2d/CCNode.h"
#include "2d/CCNodeTreeDepth.h"
#include "2d/CCScene.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "jsb_core_engine_types.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::Method;
using jsb::MethodShort;
using jsb::sel;
using jsb::Static;

namespace {
// CleanupTrue is a plain true that fills in a trailing bool the script leaves out. A member
// pointer such as &Node::removeChild carries no C++ default arguments, so the Defaults rows for
// removeChild, removeChildByName and removeChildByTag take the missing flag from here, and
// removeChild(child) runs as removeChild(child, true). setCameraMask uses the same value for its
// own second argument, so a mask set from script without that argument reaches the engine with
// true.
LV_DEFAULTS(CleanupTrue, true)

// The first form of addChild: a child that would make the tree deeper than
// the engine's walks go, or draw a clipping node inside its own stencil, is
// refused with a script error (the engine itself
// only logs its refusals); any other call goes on to the real forms.
struct RefuseTooDeep {
    // The Chain behind js_cocos2dx_Node_addChild calls this before any of the four engine forms,
    // with self already converted to the receiver. It never adds a child itself. Conv::Fail means
    // this row declines, and the Chain moves on to the next form in the order listed. Conv::Abort
    // ends the whole call with the error just reported on c.cx, and no later form runs. Every path
    // that finds neither a stencil loop nor an over-deep tree returns Fail, which is how an
    // ordinary addChild reaches the engine.
    template <class C>
    static jsb::Conv attempt(jsb::Call& c, C* self, unsigned argc) {
        // With no arguments, or a first argument that is not an object, there is no child to
        // inspect. Declining lets the real forms' own conversions accept or reject the call, so
        // the script sees their error, not one from this row.
        if (argc == 0 || !c.args[0].isObject()) return jsb::Conv::Fail;
        // Starts null and is only trusted once c.native reports Ok. The explicit null test on the
        // next line still keeps a node that maps to nothing away from the checks below that take
        // child.
        Node* child = nullptr;
        // Three cases pass the call on untouched: the object is not a Node (the conversion fails),
        // it maps to no native node, or the child already has a parent. The cycle, stencil and
        // depth checks below therefore only ever judge a detached node. For a node that is already
        // attached, the engine form that follows receives the call as is.
        if (c.native<Node>(c.args[0], &child) != jsb::Native::Ok || !child || child->getParent()) return jsb::Conv::Fail;
        // An ancestor is refused by the engine as a cycle, whatever the depth.
        for (const Node* n = self; n; n = n->getParent())
            if (n == child) return jsb::Conv::Fail;
        // So is a child whose stencils would draw this node again, but that
        // one is a script error, as setStencil's is.
        if (anyStencilInUse() && nodeWalkReaches(child, self)) {
            // Reached only when anyStencilInUse() is true, because && stops before nodeWalkReaches
            // otherwise, so the walk from child is skipped while no stencil is in use. This test
            // comes after the ancestor loop and before the depth test. A child that is both too
            // deep and a stencil loop therefore reports this message, not the depth one.
            JS_ReportErrorUTF8(c.cx, "addChild: the clipping node would be drawn inside its own stencil");
            // Abort, not Fail. With Fail the Chain would go on to try the engine forms, and the
            // child would be added even though an error is already pending on c.cx.
            return jsb::Conv::Abort;
        }
        // nodeTreeWouldBeTooDeep gets the would-be parent and the detached child. A false result
        // is the normal path: it hands the call to the (Node*, int) form first, then to the
        // one-argument, three-argument and string-name forms, in the order the Chain lists them.
        if (!nodeTreeWouldBeTooDeep(self, child)) return jsb::Conv::Fail;
        // The message passes kMaxNodeTreeDepth through %d, which JS_ReportErrorUTF8 formats in
        // printf style, so the script sees the number of levels it ran into.
        JS_ReportErrorUTF8(c.cx, "addChild: the tree would be deeper than %d levels", kMaxNodeTreeDepth);
        // As in the stencil case, the call ends here with the error pending and the tree
        // unchanged, and no engine addChild form is tried.
        return jsb::Conv::Abort;
    }
};
}

// --- cc.Node: tree, identity, actions and scheduling

LV_NATIVE(js_cocos2dx_Node_addChild,
          Chain<Node, RefuseTooDeep, Form<sel<void(Node*, int)>(&Node::addChild)>, Form<sel<void(Node*)>(&Node::addChild)>,
                Form<sel<void(Node*, int, int)>(&Node::addChild)>,
                Form<sel<void(Node*, int, const std::string&)>(&Node::addChild)>>)
LV_NATIVE(js_cocos2dx_Node_removeComponent,
          Chain<Node, Form<sel<bool(Component*)>(&Node::removeComponent)>,
                Form<sel<bool(const std::string&)>(&Node::removeComponent)>>)
LV_NATIVE(js_cocos2dx_Node_setPhysicsBody, Method<&Node::setPhysicsBody>)
LV_NATIVE(js_cocos2dx_Node_getDescription, Method<&Node::getDescription>)
LV_NATIVE(js_cocos2dx_Node_getChildren, Chain<Node, Form<sel<Vector<Node*>&()>(&Node::getChildren)>>)
LV_NATIVE(js_cocos2dx_Node_setOnExitCallback, Method<&Node::setOnExitCallback>)
LV_NATIVE(js_cocos2dx_Node_getChildByName, Method<&Node::getChildByName>)
LV_NATIVE(js_cocos2dx_Node_init, Method<&Node::init>)
LV_NATIVE(js_cocos2dx_Node_setonEnterTransitionDidFinishCallback,
          Method<&Node::setonEnterTransitionDidFinishCallback>)
LV_NATIVE(js_cocos2dx_Node_removeFromPhysicsWorld, Method<&Node::removeFromPhysicsWorld>)
LV_NATIVE(js_cocos2dx_Node_removeAllComponents, Method<&Node::removeAllComponents>)
LV_NATIVE(js_cocos2dx_Node_getTag, Method<&Node::getTag>)
// script: () → null
LV_NATIVE(js_cocos2dx_Node_getonEnterTransitionDidFinishCallback,
          Method<&Node::getonEnterTransitionDidFinishCallback>)
LV_NATIVE(js_cocos2dx_Node_removeChild, Defaults<&Node::removeChild, CleanupTrue>)
LV_NATIVE(js_cocos2dx_Node_getScene, Method<&Node::getScene>)
LV_NATIVE(js_cocos2dx_Node_getEventDispatcher, Method<&Node::getEventDispatcher>)
LV_NATIVE(js_cocos2dx_Node_setOnEnterCallback, Method<&Node::setOnEnterCallback>)
LV_NATIVE(js_cocos2dx_Node_setonExitTransitionDidStartCallback, Method<&Node::setonExitTransitionDidStartCallback>)
LV_NATIVE(js_cocos2dx_Node_removeAllChildrenWithCleanup,
          Chain<Node, Form<&Node::removeAllChildrenWithCleanup>, Form<&Node::removeAllChildren>>)
LV_NATIVE(js_cocos2dx_Node_setParent, Method<&Node::setParent>)
LV_NATIVE(js_cocos2dx_Node_getName, Method<&Node::getName>)
// script: () → null
LV_NATIVE(js_cocos2dx_Node_getOnEnterCallback, Method<&Node::getOnEnterCallback>)
LV_NATIVE(js_cocos2dx_Node_getPhysicsBody, Method<&Node::getPhysicsBody>)
LV_NATIVE(js_cocos2dx_Node_stopActionByTag, Method<&Node::stopActionByTag>)
LV_NATIVE(js_cocos2dx_Node_reorderChild, Method<&Node::reorderChild>)
LV_NATIVE(js_cocos2dx_Node_getNumberOfRunningActions, Method<&Node::getNumberOfRunningActions>)
LV_NATIVE(js_cocos2dx_Node_getChildrenCount, Method<&Node::getChildrenCount>)
LV_NATIVE(js_cocos2dx_Node_addComponent, Method<&Node::addComponent>)
LV_NATIVE(js_cocos2dx_Node_runAction, Method<&Node::runAction>)
LV_NATIVE(js_cocos2dx_Node_removeChildByName, Defaults<&Node::removeChildByName, CleanupTrue>)
LV_NATIVE(js_cocos2dx_Node_setScheduler, Method<&Node::setScheduler>)
LV_NATIVE(js_cocos2dx_Node_stopAllActions, Method<&Node::stopAllActions>)
LV_NATIVE(js_cocos2dx_Node_isScheduled, Method<sel<bool(const std::string&)>(&Node::isScheduled)>)
LV_NATIVE(js_cocos2dx_Node_getActionByTag, Method<&Node::getActionByTag>)
LV_NATIVE(js_cocos2dx_Node_setName, Method<&Node::setName>)
LV_NATIVE(js_cocos2dx_Node_getScheduler, Chain<Node, Form<sel<Scheduler*()>(&Node::getScheduler)>>)
LV_NATIVE(js_cocos2dx_Node_setActionManager, Method<&Node::setActionManager>)
LV_NATIVE(js_cocos2dx_Node_isRunning, Method<&Node::isRunning>)
LV_NATIVE(js_cocos2dx_Node_getParent, Chain<Node, Form<sel<Node*()>(&Node::getParent)>>)
LV_NATIVE(js_cocos2dx_Node_removeChildByTag, Defaults<&Node::removeChildByTag, CleanupTrue>)
// script: () → null
LV_NATIVE(js_cocos2dx_Node_getOnExitCallback, Method<&Node::getOnExitCallback>)
LV_NATIVE(js_cocos2dx_Node_getChildByTag, Method<&Node::getChildByTag>)
LV_NATIVE(js_cocos2dx_Node_cleanup, Method<&Node::cleanup>)
LV_NATIVE(js_cocos2dx_Node_getComponent, Method<&Node::getComponent>)
LV_NATIVE(js_cocos2dx_Node_stopAllActionsByTag, Method<&Node::stopAllActionsByTag>)
LV_NATIVE(js_cocos2dx_Node_setEventDispatcher, Method<&Node::setEventDispatcher>)
LV_NATIVE(js_cocos2dx_Node_setUserObject, Method<&Node::setUserObject>)
LV_NATIVE(js_cocos2dx_Node_enumerateChildren, Method<&Node::enumerateChildren>)
// script: () → null
LV_NATIVE(js_cocos2dx_Node_getonExitTransitionDidStartCallback, Method<&Node::getonExitTransitionDidStartCallback>)
LV_NATIVE(js_cocos2dx_Node_removeFromParentAndCleanup,
          Chain<Node, Form<&Node::removeFromParentAndCleanup>, Form<&Node::removeFromParent>>)
LV_NATIVE(js_cocos2dx_Node_update, Method<&Node::update>)
LV_NATIVE(js_cocos2dx_Node_sortAllChildren, Method<&Node::sortAllChildren>)
LV_NATIVE(js_cocos2dx_Node_setTag, Method<&Node::setTag>)
LV_NATIVE(js_cocos2dx_Node_stopAction, Method<&Node::stopAction>)
LV_NATIVE(js_cocos2dx_Node_getActionManager, Chain<Node, Form<sel<ActionManager*()>(&Node::getActionManager)>>)
LV_NATIVE(js_cocos2dx_Node_updatePhysicsBodyTransform, Method<&Node::updatePhysicsBodyTransform>)
LV_NATIVE(js_cocos2dx_Node_updateTransformFromPhysics, Method<&Node::updateTransformFromPhysics>)
LV_NATIVE(js_cocos2dx_Node_create, Static<&Node::create>)

// --- cc.Node: transform, geometry, colour and drawing

LV_NATIVE(js_cocos2dx_Node_getGLProgram, Method<&Node::getGLProgram>)
LV_NATIVE(js_cocos2dx_Node_setGLProgram, Method<&Node::setGLProgram>)
LV_NATIVE(js_cocos2dx_Node_getGLProgramState, Method<&Node::getGLProgramState>)
LV_NATIVE(js_cocos2dx_Node_setGLProgramState, Method<&Node::setGLProgramState>)
LV_NATIVE(js_cocos2dx_Node_setOpacityModifyRGB, Method<&Node::setOpacityModifyRGB>)
LV_NATIVE(js_cocos2dx_Node_isOpacityModifyRGB, Method<&Node::isOpacityModifyRGB>)
LV_NATIVE(js_cocos2dx_Node_setCascadeOpacityEnabled, Method<&Node::setCascadeOpacityEnabled>)
LV_NATIVE(js_cocos2dx_Node_isCascadeOpacityEnabled, Method<&Node::isCascadeOpacityEnabled>)
LV_NATIVE(js_cocos2dx_Node_setCascadeColorEnabled, Method<&Node::setCascadeColorEnabled>)
LV_NATIVE(js_cocos2dx_Node_isCascadeColorEnabled, Method<&Node::isCascadeColorEnabled>)
LV_NATIVE(js_cocos2dx_Node_convertToWorldSpaceAR, Method<&Node::convertToWorldSpaceAR>)
LV_NATIVE(js_cocos2dx_Node_convertToWorldSpace, Method<&Node::convertToWorldSpace>)
LV_NATIVE(js_cocos2dx_Node_convertToNodeSpaceAR, Method<&Node::convertToNodeSpaceAR>)
LV_NATIVE(js_cocos2dx_Node_convertToNodeSpace, Method<&Node::convertToNodeSpace>)
LV_NATIVE(js_cocos2dx_Node_convertTouchToNodeSpace, Method<&Node::convertTouchToNodeSpace>)
LV_NATIVE(js_cocos2dx_Node_convertTouchToNodeSpaceAR, Method<&Node::convertTouchToNodeSpaceAR>)
LV_NATIVE(js_cocos2dx_Node_isIgnoreAnchorPointForPosition, Method<&Node::isIgnoreAnchorPointForPosition>)
LV_NATIVE(js_cocos2dx_Node_ignoreAnchorPointForPosition, Method<&Node::ignoreAnchorPointForPosition>)
LV_NATIVE(js_cocos2dx_Node_updateDisplayedOpacity, Method<&Node::updateDisplayedOpacity>)
LV_NATIVE(js_cocos2dx_Node_updateDisplayedColor, Method<&Node::updateDisplayedColor>)
LV_NATIVE(js_cocos2dx_Node_getCameraMask, Method<&Node::getCameraMask>)
LV_NATIVE(js_cocos2dx_Node_setCameraMask, Defaults<&Node::setCameraMask, CleanupTrue>)
LV_NATIVE(js_cocos2dx_Node_setRotation, Method<&Node::setRotation>)
LV_NATIVE(js_cocos2dx_Node_getRotation, Method<&Node::getRotation>)
LV_NATIVE(js_cocos2dx_Node_setRotation3D, Method<&Node::setRotation3D>)
LV_NATIVE(js_cocos2dx_Node_getRotation3D, Method<&Node::getRotation3D>)
LV_NATIVE(js_cocos2dx_Node_setRotationSkewX, Method<&Node::setRotationSkewX>)
LV_NATIVE(js_cocos2dx_Node_getRotationSkewX, Method<&Node::getRotationSkewX>)
LV_NATIVE(js_cocos2dx_Node_setRotationSkewY, Method<&Node::setRotationSkewY>)
LV_NATIVE(js_cocos2dx_Node_getRotationSkewY, Method<&Node::getRotationSkewY>)
LV_NATIVE(js_cocos2dx_Node_setScaleX, Method<&Node::setScaleX>)
LV_NATIVE(js_cocos2dx_Node_setScaleY, Method<&Node::setScaleY>)
LV_NATIVE(js_cocos2dx_Node_setScaleZ, Method<&Node::setScaleZ>)
LV_NATIVE(js_cocos2dx_Node_getScaleX, Method<&Node::getScaleX>)
LV_NATIVE(js_cocos2dx_Node_getScaleY, Method<&Node::getScaleY>)
LV_NATIVE(js_cocos2dx_Node_getScaleZ, Method<&Node::getScaleZ>)
LV_NATIVE(js_cocos2dx_Node_getScale, Method<&Node::getScale>)
LV_NATIVE(js_cocos2dx_Node_setScale,
          Chain<Node, Form<sel<void(float, float)>(&Node::setScale)>, Form<sel<void(float)>(&Node::setScale)>>)
LV_NATIVE(js_cocos2dx_Node_getColor, Method<&Node::getColor>)
LV_NATIVE(js_cocos2dx_Node_getDisplayedColor, Method<&Node::getDisplayedColor>)
LV_NATIVE(js_cocos2dx_Node_getOpacity, Method<&Node::getOpacity>)
LV_NATIVE(js_cocos2dx_Node_getDisplayedOpacity, Method<&Node::getDisplayedOpacity>)
LV_NATIVE(js_cocos2dx_Node_setOpacity, Method<&Node::setOpacity>)
LV_NATIVE(js_cocos2dx_Node_getNodeToWorldAffineTransform, Method<&Node::getNodeToWorldAffineTransform>)
LV_NATIVE(js_cocos2dx_Node_getNodeToWorldTransform, Method<&Node::getNodeToWorldTransform>)
LV_NATIVE(js_cocos2dx_Node_getNodeToParentAffineTransform, Method<&Node::getNodeToParentAffineTransform>)
LV_NATIVE(js_cocos2dx_Node_getNodeToParentTransform, Method<&Node::getNodeToParentTransform>)
LV_NATIVE(js_cocos2dx_Node_getParentToNodeAffineTransform, Method<&Node::getParentToNodeAffineTransform>)
LV_NATIVE(js_cocos2dx_Node_getParentToNodeTransform, Method<&Node::getParentToNodeTransform>)
LV_NATIVE(js_cocos2dx_Node_getWorldToNodeAffineTransform, Method<&Node::getWorldToNodeAffineTransform>)
LV_NATIVE(js_cocos2dx_Node_getWorldToNodeTransform, Method<&Node::getWorldToNodeTransform>)
LV_NATIVE(js_cocos2dx_Node_setNodeToParentTransform, Method<&Node::setNodeToParentTransform>)
LV_NATIVE(js_cocos2dx_Node_setAdditionalTransform,
          Chain<Node, Form<sel<void(const AffineTransform&)>(&Node::setAdditionalTransform)>,
                Form<sel<void(Mat4*)>(&Node::setAdditionalTransform)>>)
LV_NATIVE(js_cocos2dx_Node_getPosition3D, Method<&Node::getPosition3D>)
LV_NATIVE(js_cocos2dx_Node_setPosition3D, Method<&Node::setPosition3D>)
LV_NATIVE(js_cocos2dx_Node_getPosition,
          Chain<Node, Form<sel<void(float*, float*) const>(&Node::getPosition)>,
                Form<sel<const Vec2&() const>(&Node::getPosition)>>)
LV_NATIVE(js_cocos2dx_Node_getPositionX, Method<&Node::getPositionX>)
LV_NATIVE(js_cocos2dx_Node_getPositionY, Method<&Node::getPositionY>)
LV_NATIVE(js_cocos2dx_Node_setPositionX, Method<&Node::setPositionX>)
LV_NATIVE(js_cocos2dx_Node_setPositionY, Method<&Node::setPositionY>)
LV_NATIVE(js_cocos2dx_Node_getPositionZ, Method<&Node::getPositionZ>)
LV_NATIVE(js_cocos2dx_Node_setPositionZ, Method<&Node::setPositionZ>)
LV_NATIVE(js_cocos2dx_Node_setNormalizedPosition, Method<&Node::setNormalizedPosition>)
LV_NATIVE(js_cocos2dx_Node_getNormalizedPosition, Method<&Node::getNormalizedPosition>)
LV_NATIVE(js_cocos2dx_Node_setSkewX, Method<&Node::setSkewX>)
LV_NATIVE(js_cocos2dx_Node_setSkewY, Method<&Node::setSkewY>)
LV_NATIVE(js_cocos2dx_Node_getSkewX, Method<&Node::getSkewX>)
LV_NATIVE(js_cocos2dx_Node_getSkewY, Method<&Node::getSkewY>)
LV_NATIVE(js_cocos2dx_Node_getAnchorPoint, Method<&Node::getAnchorPoint>)
LV_NATIVE(js_cocos2dx_Node_getAnchorPointInPoints, Method<&Node::getAnchorPointInPoints>)
LV_NATIVE(js_cocos2dx_Node_getContentSize, Method<&Node::getContentSize>)
LV_NATIVE(js_cocos2dx_Node_getBoundingBox, Method<&Node::getBoundingBox>)
LV_NATIVE(js_cocos2dx_Node_updateTransform, Method<&Node::updateTransform>)
LV_NATIVE(js_cocos2dx_Node_isVisible, Method<&Node::isVisible>)
LV_NATIVE(js_cocos2dx_Node_setVisible, Method<&Node::setVisible>)
LV_NATIVE(js_cocos2dx_Node_getLocalZOrder, Method<&Node::getLocalZOrder>)
LV_NATIVE(js_cocos2dx_Node_setLocalZOrder, Method<&Node::setLocalZOrder>)
LV_NATIVE(js_cocos2dx_Node_getGlobalZOrder, Method<&Node::getGlobalZOrder>)
LV_NATIVE(js_cocos2dx_Node_setGlobalZOrder, Method<&Node::setGlobalZOrder>)
LV_NATIVE(js_cocos2dx_Node_getOrderOfArrival, Method<&Node::getOrderOfArrival>)
LV_NATIVE(js_cocos2dx_Node_setOrderOfArrival, Method<&Node::setOrderOfArrival>)
LV_NATIVE(js_cocos2dx_Node_draw,
          Chain<Node, Form<sel<void()>(&Node::draw)>,
                Form<sel<void(Renderer*, const Mat4&, unsigned int)>(&Node::draw)>>)
LV_NATIVE(js_cocos2dx_Node_visit,
          Chain<Node, Form<sel<void()>(&Node::visit)>,
                Form<sel<void(Renderer*, const Mat4&, unsigned int)>(&Node::visit)>>)

// --- cc.Scene

LV_NATIVE(js_cocos2dx_Scene_create, Static<&Scene::create>)
LV_NATIVE(js_cocos2dx_Scene_createWithPhysics, Static<&Scene::createWithPhysics>)
LV_NATIVE(js_cocos2dx_Scene_createWithSize, Static<&Scene::createWithSize>)
LV_NATIVE(js_cocos2dx_Scene_getDefaultCamera, Method<&Scene::getDefaultCamera>)
LV_NATIVE(js_cocos2dx_Scene_getPhysicsWorld, Method<&Scene::getPhysicsWorld>)
LV_NATIVE(js_cocos2dx_Scene_init, Method<&Scene::init>)
LV_NATIVE(js_cocos2dx_Scene_initWithPhysics, Method<&Scene::initWithPhysics>)
LV_NATIVE(js_cocos2dx_Scene_initWithSize, Method<&Scene::initWithSize>)
LV_NATIVE(js_cocos2dx_Scene_onProjectionChanged, Method<&Scene::onProjectionChanged>)
LV_NATIVE(js_cocos2dx_Scene_render, Method<&Scene::render>)

// --- cc.Scheduler

LV_NATIVE(js_cocos2dx_Scheduler_getTimeScale, Method<&Scheduler::getTimeScale>)
LV_NATIVE(js_cocos2dx_Scheduler_setTimeScale, Method<&Scheduler::setTimeScale>)
LV_NATIVE(js_cocos2dx_Scheduler_performFunctionInCocosThread, Method<&Scheduler::performFunctionInCocosThread>)
