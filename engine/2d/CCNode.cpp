/*
 * Base node of the scene graph. It keeps transform properties that are turned lazily into a cached
 * matrix, and a z-ordered list of children walked by life-cycle passes (enter, transition, exit,
 * cleanup); these passes hold references, since handlers may change the tree. Each node retains
 * the director's scheduler, action manager and event dispatcher from construction;
 * ensureNodeSupport installs shared ones and the scene hooks before any node reads them. Adding a
 * child is refused for null, for a child that already has a parent, for cycles (including through
 * clipping stencils) and for trees past the depth limit. Visiting draws children with negative z
 * first, then the node, then the rest, and colour and opacity cascade to children where enabled.
 */
#include "2d/CCNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "2d/CCActionManager.h"
#include "2d/CCCamera.h"
#include "2d/CCComponent.h"
#include "2d/CCNodeTreeDepth.h"
#include "2d/CCScene.h"
#include "2d/CCTransition.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefHold.h"
#include "base/CCScriptSupport.h"
#include "base/CCTouch.h"
#include "base/CCVectorSearch.h"
#include "physics/CCPhysicsBody.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCGLProgramState.h"

namespace cocos2d {

int Node::_visitingCameraFlag = -1;

namespace {

// Stamped on a child each time it is added or reordered; among equal local z the later stamp sorts
// after, so the child added or reordered last is drawn last.
int s_globalOrderOfArrival = 1;

// 4x4 inverse (cofactors); the identity for a singular matrix.
Mat4 invert(const Mat4& mat) {
    const float* m = mat.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The determinant expands along the first row using the cofactors already computed in inv[0],
    // inv[4], inv[8] and inv[12]; a NaN determinant is treated like zero.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0 || std::isnan(det)) return Mat4();
    Mat4 r;
    // Dividing the adjugate by the determinant gives the inverse.
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Vec2 applyToPoint(const Mat4& m, const Vec2& p) {
    Vec3 v(p.x, p.y, 0);
    // The point goes in at z 0 with w 1, so translation applies; the resulting z is dropped.
    m.transformPoint(&v);
    return Vec2(v.x, v.y);
}

// Children that stay alive while a life-cycle pass over them runs (handlers
// may change the tree).
Vector<Node*> snapshot(const Vector<Node*>& children) { return children; }

// The director's scene road: scenes are retained while the director keeps
// them and go through the node life cycle.
class NodeSceneHooks : public DirectorSceneHooks {
public:
    // Every hook ignores a null scene. The retain/release pair keeps a scene alive for as long as
    // the director holds it.
    void retainScene(Scene* scene) override { if (scene) scene->retain(); }
    void releaseScene(Scene* scene) override { if (scene) scene->release(); }
    void onEnter(Scene* scene) override { if (scene) scene->onEnter(); }
    void onEnterTransitionDidFinish(Scene* scene) override { if (scene) scene->onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart(Scene* scene) override { if (scene) scene->onExitTransitionDidStart(); }
    void onExit(Scene* scene) override { if (scene) scene->onExit(); }
    void cleanup(Scene* scene) override { if (scene) scene->cleanup(); }
    void render(Scene* scene) override { if (scene) scene->render(Director::getInstance()->getRenderer()); }
    bool isTransition(Scene* scene) override { return scene && scene->isTransition(); }
    bool isRunning(Scene* scene) override { return scene && scene->isRunning(); }
    bool leadsFrom(Scene* transition, Scene* scene) override {
        // The scene it leads from, or the one it leads to when that is the
        // running one (it goes on running through the transition).
        auto* t = dynamic_cast<TransitionScene*>(transition);
        return t && scene && (t->getOutScene() == scene || t->getInScene() == scene);
    }
};

// The single hooks object, installed into the director by ensureNodeSupport when the director has
// none.
NodeSceneHooks s_sceneHooks;
// Created on first need and never deleted; it is shared by every node that gets the director's
// manager while this one is installed.
ActionManager* s_actionManager = nullptr;
EventDispatcher* s_eventDispatcher = nullptr;
// The scheduler the shared manager's update was last put on; comparing against it keeps the update
// from being scheduled twice on the same scheduler.
Scheduler* s_actionManagerScheduler = nullptr;

} // namespace

// Runs from every Node constructor. Each step checks before acting, so a repeated call changes
// nothing once the director is set up.
void ensureNodeSupport() {
    Director* director = Director::getInstance();
    if (!director->getSceneHooks()) {
        // The reset listener is registered together with the hooks, so only when the director had
        // none.
        director->setSceneHooks(&s_sceneHooks);
        // A restart ends every action of the old game (the manager holds the
        // nodes they run on, which a first start does not have) and puts the
        // nodes' own action manager back in place of one the game set, on
        // the frames again even where the old game unscheduled its update
        // (unscheduleAllCallbacksWithMinPriority reaches the engine's own).
        director->addResetListener("actions", [] {
            Director* d = Director::getInstance();
            // Actions are cleared from the manager in place and from the shared one, which may be
            // the same object.
            if (ActionManager* current = d->getActionManager()) current->removeAllActions();
            if (s_actionManager) s_actionManager->removeAllActions();
            // With no manager and no remembered scheduler, the following ensureNodeSupport call
            // puts the shared manager back and schedules its update on the current scheduler.
            d->setActionManager(nullptr);
            s_actionManagerScheduler = nullptr;
            ensureNodeSupport();
        });
    }
    if (!director->getActionManager()) {
        // Lives as long as the process: nodes of every director share it.
        if (!s_actionManager) s_actionManager = new ActionManager();
        director->setActionManager(s_actionManager);
    }
    // The update is scheduled only when the shared manager is the director's and the scheduler
    // differs from the one it was last scheduled on. It runs at system priority and is not paused.
    if (director->getActionManager() == s_actionManager && s_actionManagerScheduler != director->getScheduler()) {
        s_actionManagerScheduler = director->getScheduler();
        if (s_actionManagerScheduler) {
            ActionManager* am = s_actionManager;
            s_actionManagerScheduler->scheduleUpdate(am, Scheduler::PRIORITY_SYSTEM, false,
                                                     [am](float dt) { am->update(dt); });
        }
    }
    // Like the manager: one process-wide dispatcher, created once and given to a director that has
    // none.
    if (!director->getEventDispatcher()) {
        if (!s_eventDispatcher) s_eventDispatcher = new EventDispatcher();
        director->setEventDispatcher(s_eventDispatcher);
    }
}

Node* Node::create() {
    Node* ret = new (std::nothrow) Node();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Node::Node()
    : _rotationX(0),
      _rotationY(0),
      _rotationZ_X(0),
      _rotationZ_Y(0),
      _scaleX(1),
      _scaleY(1),
      _scaleZ(1),
      _positionZ(0),
      _usingNormalizedPosition(false),
      _skewX(0),
      _skewY(0),
      _transformDirty(true),
      _inverseDirty(true),
      _useAdditionalTransform(false),
      _transformOverridden(false),
      _turned3D(false),
      _localZOrder(0),
      _globalZOrder(0),
      _orderOfArrival(0),
      _reorderChildDirty(false),
      _parent(nullptr),
      _tag(INVALID_TAG),
      _userData(nullptr),
      _userObject(nullptr),
      _glProgram(nullptr),
      _glProgramState(nullptr),
      _scheduler(nullptr),
      _actionManager(nullptr),
      _eventDispatcher(nullptr),
      _running(false),
      _visible(true),
      _ignoreAnchorPointForPosition(false),
      _isTransitionFinished(false),
      _visitCount(0),
      _physicsBody(nullptr),
      _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(Color3B::WHITE),
      _realColor(Color3B::WHITE),
      _cascadeColorEnabled(false),
      _cascadeOpacityEnabled(false),
      _opacityModifyRGB(false),
      _cameraMask(1) {
    // Support is set up before the services are read, so even the first node gets them. Each
    // service is retained here and released in the destructor.
    ensureNodeSupport();
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    if (_scheduler) _scheduler->retain();
    _actionManager = director->getActionManager();
    if (_actionManager) _actionManager->retain();
    _eventDispatcher = director->getEventDispatcher();
    if (_eventDispatcher) _eventDispatcher->retain();
}

Node::~Node() {
    // A child that a script re-pointed at another parent is on that parent's
    // list, and takes itself off it when it goes.
    for (Node* child : _children)
        if (child->_parent == this) child->_parent = nullptr;
    // Nodes that point here as their parent without being in the list (recorded by setParent) are
    // unhooked, so none is left pointing at this node.
    for (Node* n : _pointedAtBy) n->_parent = nullptr;
    _pointedAtBy.clear();
    // This node takes itself off its parent's list of such nodes; if it was never listed, nothing
    // is removed.
    if (_parent) {
        auto& list = _parent->_pointedAtBy;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    _children.clear();
    // Only components still owned by this node have their owner cleared.
    for (Component* c : _components) {
        if (c->getOwner() == this) c->setOwner(nullptr);
    }
    _components.clear();
    if (_actionManager) {
        // Actions, schedules and listeners for this node are removed before each service is
        // released, so none of them targets this node after it is gone.
        _actionManager->removeAllActionsFromTarget(this);
        _actionManager->release();
    }
    if (_scheduler) {
        // A node that dies with schedules left must not be called again.
        _scheduler->unscheduleAllForTarget(this);
        _scheduler->release();
    }
    if (_eventDispatcher) {
        _eventDispatcher->removeEventListenersForTarget(this);
        _eventDispatcher->release();
    }
    CC_SAFE_RELEASE(_userObject);
    // Passing null releases the program state, the program and the physics body held by this node.
    setGLProgramState(nullptr);
    setGLProgram(nullptr);
    setPhysicsBody(nullptr);
}

bool Node::init() { return true; }

std::string Node::getDescription() const {
    char buf[64];
    snprintf(buf, sizeof(buf), "<Node | Tag = %d", _tag);
    // For tag 5 and name "hero" this gives "<Node | Tag = 5 | Name = hero>"; the name part is left
    // out when the name is empty.
    return std::string(buf) + (_name.empty() ? "" : " | Name = " + _name) + ">";
}

// --- drawing order

void Node::setLocalZOrder(int localZOrder) {
    // The same z is a no-op and does not take a new arrival stamp. With a parent, reorderChild
    // stores the value, stamps the node and marks the parent for sorting; without one, only the
    // value is stored.
    if (_localZOrder == localZOrder) return;
    if (_parent) {
        _parent->reorderChild(this, localZOrder);
    } else {
        _localZOrder = localZOrder;
    }
}

void Node::setOrderOfArrival(int orderOfArrival) { _orderOfArrival = orderOfArrival; }

// --- transform properties

void Node::markTransformDirty() {
    _transformDirty = true;
    _inverseDirty = true;
    // Clearing the override means any property change drops a matrix set through
    // setNodeToParentTransform in favour of one computed from the properties.
    _transformOverridden = false;
}

void Node::setScaleX(float scaleX) { _scaleX = scaleX; markTransformDirty(); }
void Node::setScaleY(float scaleY) { _scaleY = scaleY; markTransformDirty(); }
void Node::setScaleZ(float scaleZ) { _scaleZ = scaleZ; markTransformDirty(); }
void Node::setScale(float scale) {
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}
void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setPosition(const Vec2& position) {
    _position = position;
    // A plain position switches off normalized positioning, so a later parent resize no longer
    // moves the node.
    _usingNormalizedPosition = false;
    markTransformDirty();
}
void Node::setPosition(float x, float y) { setPosition(Vec2(x, y)); }
void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}
void Node::setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
void Node::setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
void Node::setPositionZ(float positionZ) {
    _positionZ = positionZ;
    markTransformDirty();
}
void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(Vec2(position.x, position.y));
}
void Node::setNormalizedPosition(const Vec2& position) {
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    if (_parent) {
        const Size& s = _parent->getContentSize();
        // The normalized position is scaled by the parent's content size: (0.5, 0.25) in a 200x100
        // parent gives (100, 25). Without a parent the pixel position is left as it was;
        // addChildHelper resolves it on adding.
        _position = Vec2(position.x * s.width, position.y * s.height);
    }
    markTransformDirty();
}

void Node::setSkewX(float skewX) { _skewX = skewX; markTransformDirty(); }
void Node::setSkewY(float skewY) { _skewY = skewY; markTransformDirty(); }

void Node::setAnchorPoint(const Vec2& point) {
    _anchorPoint = point;
    // The anchor in points follows both the anchor and the content size; setContentSize recomputes
    // it as well.
    _anchorPointInPoints = Vec2(_contentSize.width * point.x, _contentSize.height * point.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
    // Children placed by normalized position move with the new size.
    for (Node* child : _children) {
        if (child->_usingNormalizedPosition) child->setNormalizedPosition(child->_normalizedPosition);
    }
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    // Only becoming visible marks the transform dirty; hiding leaves the cached matrix as it is.
    if (_visible) markTransformDirty();
}

void Node::setRotation(float rotation) {
    // A plain rotation sets both rotation-skew angles to the same value, which lets the 2D matrix
    // reuse its sine and cosine.
    _rotationZ_X = _rotationZ_Y = rotation;
    markTransformDirty();
}
void Node::setRotation3D(const Vec3& rotation) {
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    // Any turn about X or Y switches the matrix to the 3D composition; setting both back to zero
    // switches it back to the 2D form.
    _turned3D = _rotationX != 0 || _rotationY != 0;
    _rotationZ_X = _rotationZ_Y = rotation.z;
    markTransformDirty();
}
void Node::setRotationSkewX(float rotationX) { _rotationZ_X = rotationX; markTransformDirty(); }
void Node::setRotationSkewY(float rotationY) { _rotationZ_Y = rotationY; markTransformDirty(); }

// --- children

namespace {
// Levels from the farthest root whose drawing reaches `node` down to it (the
// node itself is one), up through parents and through the clipping nodes
// that draw a stencil. Anything past the limit comes back as the limit plus
// one: the answer is only ever compared with the limit. `below` counts the
// levels climbed so far, so the climb stops there too.
int levelsAboveThrough(const Node* node, std::unordered_map<const Node*, int>& memo, int below) {
    // The climb is past the limit already: answer limit+1 without looking further.
    if (below > kMaxNodeTreeDepth) return kMaxNodeTreeDepth + 1;
    auto found = memo.find(node);
    if (found != memo.end()) return found->second;
    // The placeholder means a node met again on its own way up reads as too deep, which ends the
    // recursion on a cycle.
    memo[node] = kMaxNodeTreeDepth + 1;  // met again on its own way up: a cycle, too deep
    int best = 0;
    if (const Node* parent = node->getParent()) best = levelsAboveThrough(parent, memo, below + 1);
    std::vector<const Node*> clips;
    clippingNodesDrawing(node, clips);
    for (const Node* clip : clips) {
        // Once one path is past the limit the answer cannot grow, so the remaining clipping nodes
        // are skipped.
        if (best > kMaxNodeTreeDepth) break;
        best = std::max(best, levelsAboveThrough(clip, memo, below + 1));
    }
    // The node's own level is added on top of its deepest source, capped at limit+1.
    const int levels = std::min(best + 1, kMaxNodeTreeDepth + 1);
    memo[node] = levels;
    return levels;
}

int levelsAbove(const Node* node) {
    // Without stencils only the parent chain counts: for root->A->B the depth of B is 3. The count
    // stops at limit+1.
    if (!anyStencilInUse()) {
        int depth = 0;
        for (const Node* n = node; n && depth <= kMaxNodeTreeDepth; n = n->getParent()) ++depth;
        return depth;
    }
    std::unordered_map<const Node*, int> memo;
    return levelsAboveThrough(node, memo, 0);
}
} // namespace

bool nodeTreeWouldBeTooDeep(const Node* parent, const Node* child) {
    // Room is the number of levels left below the parent: with a parent at depth 3 and a limit of
    // 5, room is 2, so the child and its children fit but its grandchildren do not.
    const int room = kMaxNodeTreeDepth - levelsAbove(parent);
    if (room < 1) return true;
    // The child's own levels (its children and stencils), given up on as
    // soon as they are too many (so a cycle, were there one, ends the walk
    // too).
    const bool stencils = anyStencilInUse();
    std::vector<std::pair<const Node*, int>> pending{{child, 1}};
    while (!pending.empty()) {
        // The child itself is level 1, each child or stencil one more.
        auto [n, level] = pending.back();
        pending.pop_back();
        if (level > room) return true;
        for (const Node* c : n->getChildren()) pending.emplace_back(c, level + 1);
        if (stencils)
            if (const Node* stencil = stencilOf(n)) pending.emplace_back(stencil, level + 1);
    }
    return false;
}

bool nodeWalkReaches(const Node* root, const Node* target) {
    if (!root || !target) return false;
    // Through children alone: the root is the target or one of its ancestors.
    for (const Node* n = target; n; n = n->getParent())
        if (n == root) return true;
    // Without stencils, the parent walk above is the whole answer.
    if (!anyStencilInUse()) return false;
    // The seen set keeps each node from being queued twice, so a cycle through stencils cannot
    // loop.
    std::unordered_set<const Node*> seen{root};
    std::vector<const Node*> pending{root};
    auto reach = [&](const Node* n) {
        if (seen.insert(n).second) pending.push_back(n);
    };
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (n == target) return true;
        for (const Node* c : n->getChildren()) reach(c);
        if (const Node* stencil = stencilOf(n)) reach(stencil);
    }
    return false;
}

StencilRefusal stencilRefusal(const Node* clip, const Node* stencil) {
    if (!clip || !stencil) return StencilRefusal::None;
    // The cycle check comes first, so a stencil that both reaches the clip and is too deep is
    // reported as a cycle.
    if (nodeWalkReaches(stencil, clip)) return StencilRefusal::Cycle;
    if (nodeTreeWouldBeTooDeep(clip, stencil)) return StencilRefusal::TooDeep;
    return StencilRefusal::None;
}

bool Node::canAdopt(Node* child) const {
    if (!child) {
        log("Node::addChild: the child is null");
        return false;
    }
    // A node with a parent must be removed first; adoption never moves it from one parent to
    // another.
    if (child->_parent) {
        log("Node::addChild: the child already has a parent");
        return false;
    }
    // This node or any of its ancestors being the child would close a loop.
    for (const Node* n = this; n; n = n->_parent) {
        if (n == child) {
            log("Node::addChild: a node cannot be its own descendant");
            return false;
        }
    }
    // Drawing this node would reach the child through a stencil, so adopting it would draw a
    // clipping node inside its own stencil.
    if (anyStencilInUse() && nodeWalkReaches(child, this)) {
        log("Node::addChild: a clipping node cannot be drawn inside its own stencil");
        return false;
    }
    if (nodeTreeWouldBeTooDeep(this, child)) {
        log("Node::addChild: the tree would be deeper than %d levels", kMaxNodeTreeDepth);
        return false;
    }
    return true;
}

void Node::insertChild(Node* child, int z) {
    // Sorting is put off until the next sortAllChildren, which visit runs.
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->_localZOrder = z;
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    // The child's enter handlers may remove it again or drop this node.
    RefHold<Node> self(this);
    // With both held, an enter handler that removes the child or drops this node cannot free
    // either one in the middle of the add.
    RefHold<Node> keepChild(child);
    insertChild(child, localZOrder);
    if (setTag)
        child->setTag(tag);
    else
        child->setName(name);
    // The child is already in the list here, so setParent does not record it among the nodes that
    // only point here.
    child->setParent(this);
    // A fresh stamp places the child after earlier children of equal z.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    if (child->_usingNormalizedPosition) child->setNormalizedPosition(child->_normalizedPosition);
    // A running parent enters the child at once, and also finishes its transition if the parent's
    // has finished.
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
    // The new child takes this node's cascaded colour and opacity.
    if (_cascadeColorEnabled) updateCascadeColor();
    if (_cascadeOpacityEnabled) updateCascadeOpacity();
}

void Node::addChild(Node* child) {
    if (!canAdopt(child)) return;
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!canAdopt(child)) return;
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child)) return;
    addChildHelper(child, localZOrder, tag, "", true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    // Naming goes with INVALID_TAG; the tag form sets only the tag and leaves the child's name
    // alone.
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::enumerateChildren(const std::string& name, std::function<bool(Node* node)> callback) const {
    if (!callback) return;
    // Working on a copy lets the callback add or remove children. Only direct children with
    // exactly this name are passed, and a callback returning true stops the walk.
    Vector<Node*> children = snapshot(_children);
    for (Node* child : children) {
        if (child->_name == name && callback(child)) return;
    }
}

void Node::setParent(Node* parent) {
    // Refusing a node in its own ancestry is logged and leaves the parent unchanged.
    for (const Node* n = parent; n; n = n->_parent) {
        if (n == this) {
            log("Node::setParent: a node cannot be its own ancestor");
            return;
        }
    }
    // The old parent no longer has to tell this node when it goes.
    if (_parent) {
        auto& list = _parent->_pointedAtBy;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    _parent = parent;
    // A parent that does not hold this node must still tell it when it goes.
    // Searched from the back: a child being added was just appended there.
    if (parent && std::find(parent->_children.rbegin(), parent->_children.rend(), this) == parent->_children.rend())
        parent->_pointedAtBy.push_back(this);
    // The matrix is marked dirty because parent-dependent placement may change.
    markTransformDirty();
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (!_parent) return;
    // The exit handlers run while the node leaves may drop the parent (or
    // this node) anywhere in between.
    RefHold<Node> parent(_parent);
    RefHold<Node> self(this);
    _parent->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, ssize_t index, bool doCleanup) {
    // The child stays alive (held here) while it leaves, and so does this
    // node, which its exit handlers may remove and drop.
    RefHold<Node> self(this);
    child->retain();
    // Exit passes run only for a running parent; cleanup then stops the child's actions and
    // schedules when asked.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    // The parent is cleared only if the child still points here; a handler that re-parented it
    // keeps its new parent.
    if (child->_parent == this) child->setParent(nullptr);
    // Where it was, unless what ran as it left moved it.
    ssize_t at = index >= 0 && index < _children.size() && _children.at(index) == child
                     ? index
                     : indexFromEnds(_children, child);
    // Not found (at -1) means what ran during the exit already removed it; the list is left alone.
    if (at >= 0) _children.erase(at);
    // Ends the hold taken above; this may free the child if the list held its last reference.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    // A null child, an empty list or a child that is not here all do nothing.
    if (!child || _children.empty()) return;
    ssize_t index = indexFromEnds(_children, child);
    if (index != -1) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    // Unlike removal by name, a missing tag is logged.
    if (!child)
        log("Node::removeChildByTag(tag = %d): child not found", tag);
    else
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (child) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    RefHold<Node> self(this);
    Vector<Node*> children;
    // The list is emptied before any handler runs, so exit handlers see no children, and a child
    // they add lands in the new, empty list.
    std::swap(children, _children);
    for (Node* child : children) {
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        // A child re-parented by its handlers keeps its new parent.
        if (child->_parent == this) child->setParent(nullptr);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    // A child that is not listed here, or that points at another parent, is ignored.
    if (!child || child->_parent != this || _children.getIndex(child) < 0) return;
    _reorderChildDirty = true;
    // The new stamp puts the reordered child last among children of the same z.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_localZOrder = localZOrder;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // Sorted by z, then by stamp. Children (z 0, stamp 5), (z -1, stamp 7), (z 0, stamp 3) become
    // (-1,7), (0,3), (0,5).
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    _reorderChildDirty = false;
}

void Node::setUserObject(Ref* userObject) {
    if (userObject == _userObject) return;
    // Retained before the old one is released; setting the same object again is returned early.
    CC_SAFE_RETAIN(userObject);
    CC_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

// --- life cycle

bool Node::sendNodeEventToScript(int action) {
    // A true return means a script handled the event, and each life-cycle pass then skips its own
    // work.
    if (!ScriptEngineManager::hasInstance()) return false;
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return false;
    if (engine->wasCalledFromScript()) {
        // The script's default handler called us: it already had its turn.
        engine->markCalledFromScript(false);
        return false;
    }
    // The script gets a pointer to a local copy of the action code.
    int code = action;
    ScriptEventObjectData data(this, &code);
    ScriptEventRecord event(kNodeEvent, &data);
    return ScriptEngineManager::sendEventToScript(event) != 0;
}

void Node::onEnter() {
    // Its handlers (script, callback, children's) may drop this node.
    RefHold<Node> self(this);
    // A handled event skips everything below, including entering children and setting the running
    // flag.
    if (sendNodeEventToScript(kNodeOnEnter)) return;
    if (_onEnterCallback) _onEnterCallback();
    // Entering again resets the transition flag until onEnterTransitionDidFinish sets it.
    _isTransitionFinished = false;
    for (Node* child : snapshot(_children)) {
        // Children that moved to another parent, or that are already running, are skipped.
        if (child->_parent == this && !child->_running) child->onEnter();
    }
    // Components are walked on a copy, so their handlers can add or remove components.
    Vector<Component*> components(_components);
    for (Component* c : components) c->onEnter();
    // Paused schedules, actions and listeners resume before the node counts as running.
    resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish() {
    // Its handlers (script, callback, children's) may drop this node.
    RefHold<Node> self(this);
    if (sendNodeEventToScript(kNodeOnEnterTransitionDidFinish)) return;
    if (_onEnterTransitionDidFinishCallback) _onEnterTransitionDidFinishCallback();
    _isTransitionFinished = true;
    for (Node* child : snapshot(_children)) {
        // Only children that still point here finish the transition; a handled script event skips
        // them all.
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    // Its handlers (script, callback, children's) may drop this node.
    RefHold<Node> self(this);
    if (sendNodeEventToScript(kNodeOnExitTransitionDidStart)) return;
    if (_onExitTransitionDidStartCallback) _onExitTransitionDidStartCallback();
    for (Node* child : snapshot(_children)) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Its handlers (script, callback, children's) may drop this node.
    RefHold<Node> self(this);
    if (sendNodeEventToScript(kNodeOnExit)) return;
    if (_onExitCallback) _onExitCallback();
    // The node is paused and marked stopped before its running children leave.
    pause();
    _running = false;
    for (Node* child : snapshot(_children)) {
        if (child->_parent == this && child->_running) child->onExit();
    }
    Vector<Component*> components(_components);
    for (Component* c : components) c->onExit();
}

void Node::cleanup() {
    RefHold<Node> self(this);
    // The script's schedules go with the event; nothing to wait for.
    sendNodeEventToScript(kNodeOnCleanup);
    // Actions and schedules stop for this node, then cleanup recurses into every child in the
    // list, whatever its parent now is.
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : snapshot(_children)) child->cleanup();
}

// --- drawing

void Node::draw(Renderer*, const Mat4&, unsigned int) {}
void Node::draw() {}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    // An invisible node skips its whole subtree, children included.
    if (!_visible) return;
    ++_visitCount;
    // The parent's transform times this node's gives the matrix passed down to children.
    Mat4 transform = parentTransform * getNodeToParentTransform();
    // Sorting first puts the negative-z children at the front, which the split loops below rely
    // on.
    sortAllChildren();
    // No copy of the children: a draw that changes the tree is followed by
    // index, and each child is held while it is visited.
    auto visitChild = [&](size_t i) {
        // Each child is held across its visit so a draw that removes it cannot free it mid-visit.
        Node* child = _children.at(ssize_t(i));
        child->retain();
        child->visit(renderer, transform, parentFlags);
        child->release();
    };
    // A scene of many nodes keeps them far apart in memory, and each child's
    // visit waits for its fields: the walk asks for those of a child a few
    // places ahead, so the waits overlap.
    constexpr size_t kAhead = 4;
    // Prefetching is only a hint to the CPU; it does not change what is drawn.
    auto ahead = [this](size_t i) {
        if (i + kAhead < size_t(_children.size())) _children.at(ssize_t(i + kAhead))->prefetchForVisit();
    };
    size_t i = 0;
    // Negative-z children are drawn before the node, the rest after it. The size is read again on
    // each step, so changes made during a draw are followed.
    for (; i < size_t(_children.size()) && _children.at(ssize_t(i))->_localZOrder < 0; ++i) {
        ahead(i);
        visitChild(i);
    }
    // Only the node's own draw depends on the visiting camera; its children are still visited.
    if (isVisitableByVisitingCamera()) draw(renderer, transform, parentFlags);
    for (; i < size_t(_children.size()); ++i) {
        ahead(i);
        visitChild(i);
    }
}

void Node::prefetchForVisit() const {
    __builtin_prefetch(this);  // the count, bumped while the node is visited
    __builtin_prefetch(&_transformDirty);
    __builtin_prefetch(&_transform);
    __builtin_prefetch(&_localZOrder);
    __builtin_prefetch(&_children);
    __builtin_prefetch(&_visible);
}

void Node::visit() {
    // Called by scripts and by engine code holding nothing: the walk may run
    // script that drops this node's last owner.
    RefHold<Node> self(this);
    // With the parent's world transform, a subtree visited alone lands where it would in the full
    // scene.
    Mat4 parent = _parent ? _parent->getNodeToWorldTransform() : Mat4::IDENTITY;
    // Drawn by the director's renderer: between a render texture's begin and
    // end, that is the render texture's target.
    visit(Director::getInstance()->getRenderer(), parent, 0);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    // The topmost ancestor, or null when it is not a Scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

Rect Node::getBoundingBox() const {
    Rect rect(0, 0, _contentSize.width, _contentSize.height);
    // The content rectangle mapped through the node-to-parent transform gives the box in the
    // parent's space, with rotation and skew widening it.
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

// --- services

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (dispatcher == _eventDispatcher) return;
    // Listeners are removed from the old dispatcher before the switch; setActionManager and
    // setScheduler below do the same with their own services.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    CC_SAFE_RETAIN(dispatcher);
    CC_SAFE_RELEASE(_eventDispatcher);
    _eventDispatcher = dispatcher;
}

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager == _actionManager) return;
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(_actionManager);
    _actionManager = actionManager;
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(_scheduler);
    _scheduler = scheduler;
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: the action is null");
        return nullptr;
    }
    // An action added to a node that is not running starts paused and resumes in onEnter.
    if (_actionManager) _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (_actionManager && action) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (_actionManager) _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr;
}

ssize_t Node::getNumberOfRunningActions() const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- schedules

bool Node::isScheduled(SEL_SCHEDULE selector) { return _scheduler && _scheduler->isScheduled(selector, this); }
bool Node::isScheduled(const std::string& key) { return _scheduler && _scheduler->isScheduled(key, this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Likewise, the update is scheduled paused while the node is not running.
    if (_scheduler) _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (_scheduler && selector) _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0.0f); }
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }
void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kRepeatForever, 0.0f); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // A null callback or a missing scheduler schedules nothing.
    if (_scheduler && callback) _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (_scheduler && selector) _scheduler->unschedule(selector, this);
}

void Node::unschedule(const std::string& key) {
    if (_scheduler) _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

// Resume and pause act on the same three services for this node; the life-cycle passes call them.
void Node::resume() {
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause() {
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::update(float delta) {
    if (_components.empty()) return;
    // Components are updated on a copy, so an update can add or remove components; disabled ones
    // are skipped.
    Vector<Component*> components(_components);
    for (Component* c : components) {
        if (c->isEnabled()) c->update(delta);
    }
}

// --- transforms

void Node::updateTransform() {
    // Recursion over the whole subtree; a subclass that needs its own update overrides this.
    for (Node* child : _children) child->updateTransform();
}

const Mat4& Node::getNodeToParentTransform() const {
    // A transform set through setNodeToParentTransform is returned as is until a property change
    // clears the override.
    if (_transformDirty && !_transformOverridden) {
        if (_turned3D) {
            compose3DTransform();
            if (_useAdditionalTransform) _transform = _transform * _additionalTransform;
            _transformDirty = false;
            return _transform;
        }
        float x = _position.x, y = _position.y;
        // Ignoring the anchor adds its offset back, so the node's lower-left corner lands at the
        // position.
        if (_ignoreAnchorPointForPosition) {
            x += _anchorPointInPoints.x;
            y += _anchorPointInPoints.y;
        }
        // Clockwise angles: the X axis turns by the Y rotation skew, the Y
        // axis by the X rotation skew (the same angle for a plain rotation).
        float ry = -CC_DEGREES_TO_RADIANS(_rotationZ_Y);
        float rx = -CC_DEGREES_TO_RADIANS(_rotationZ_X);
        float cy = std::cos(ry), sy = std::sin(ry);
        // For a plain rotation both angles match, and the sine and cosine are reused.
        float cx = rx == ry ? cy : std::cos(rx), sx = rx == ry ? sy : std::sin(rx);
        float ky = _skewY == 0 ? 0.0f : std::tan(CC_DEGREES_TO_RADIANS(_skewY));
        float kx = _skewX == 0 ? 0.0f : std::tan(CC_DEGREES_TO_RADIANS(_skewX));
        // translate(x, y, z) * rotate * skew * scale * translate(-anchor),
        // written out: every node whose transform changed pays this each
        // frame. The sums are those of the matrix products, in their order,
        // so the result is the same to the bit.
        float a = (cy + -sx * ky) * _scaleX;
        // For a 90-degree rotation, cy=0, sy=-1, cx=0, sx=-1, so a=0, b=-scaleX, c=scaleY, d=0:
        // the X axis maps to (0,-1), a clockwise turn.
        float b = (sy + cx * ky) * _scaleX;
        float c = (cy * kx + -sx) * _scaleY;
        float d = (sy * kx + cx) * _scaleY;
        float ax = -_anchorPointInPoints.x, ay = -_anchorPointInPoints.y;
        float* m = _transform.m;
        m[0] = a;
        m[1] = b;
        m[2] = 0;
        m[3] = 0;
        m[4] = c;
        m[5] = d;
        m[6] = 0;
        m[7] = 0;
        m[8] = 0;
        m[9] = 0;
        m[10] = _scaleZ;
        m[11] = 0;
        // The translation is the position less the transformed anchor: an anchor of (50,50) with
        // no rotation, scale 1 and position (100,100) gives 50 on each axis.
        m[12] = (a * ax + c * ay) + x;
        m[13] = (b * ax + d * ay) + y;
        m[14] = 0.0f + _positionZ;
        m[15] = 1;
        // The additional transform is multiplied on the right, so it applies to points in node
        // space before the node's own transform.
        if (_useAdditionalTransform) _transform = _transform * _additionalTransform;
        _transformDirty = false;
    }
    return _transform;
}

// A node turned about X or Y (a card flipped, a camera looking aside):
//   translate(x, y, z) * rotate in the plane (with its rotation skew) *
//   rotate(Y) * rotate(X) * skew * scale * translate(-anchor),
// so the turns are about the anchor point, X first, then Y, then the plane's
// clockwise turn (the 2D form's). The turns about X and Y follow the right
// hand: 90 about Y turns the node's right edge away from the viewer, 90
// about X its top towards the viewer.
void Node::compose3DTransform() const {
    float x = _position.x, y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    // The plane's turn as in the 2D form: the X axis by the Y rotation skew,
    // the Y axis by the X one.
    const float ry = -CC_DEGREES_TO_RADIANS(_rotationZ_Y), rx = -CC_DEGREES_TO_RADIANS(_rotationZ_X);
    // Unlike the 2D form, the cosines and sines are always computed separately here.
    const float cy = std::cos(ry), sy = std::sin(ry), cx = std::cos(rx), sx = std::sin(rx);
    const float ky = _skewY == 0 ? 0.0f : std::tan(CC_DEGREES_TO_RADIANS(_skewY));
    const float kx = _skewX == 0 ? 0.0f : std::tan(CC_DEGREES_TO_RADIANS(_skewX));
    const float ra = CC_DEGREES_TO_RADIANS(_rotationX), rb = CC_DEGREES_TO_RADIANS(_rotationY);
    const float ca = std::cos(ra), sa = std::sin(ra), cb = std::cos(rb), sb = std::sin(rb);
    // rotate(Y) * rotate(X), by rows.
    const float yx[3][3] = {{cb, sb * sa, sb * ca}, {0.0f, ca, -sa}, {-sb, cb * sa, cb * ca}};
    // The plane turn over them: r[row][col].
    float r[3][3];
    // The plane turn mixes rows 0 and 1 of the X/Y turn; row 2 passes through unchanged.
    for (int c = 0; c < 3; ++c) {
        r[0][c] = cy * yx[0][c] - sx * yx[1][c];
        r[1][c] = sy * yx[0][c] + cx * yx[1][c];
        r[2][c] = yx[2][c];
    }
    // Times skew * scale: the columns of the node's axes.
    float* m = _transform.m;
    for (int row = 0; row < 3; ++row) {
        // Each column is an axis of the node: X picks up the Y skew, Y the X skew, and each is
        // scaled by its own factor.
        m[0 + row] = (r[row][0] + ky * r[row][1]) * _scaleX;
        m[4 + row] = (kx * r[row][0] + r[row][1]) * _scaleY;
        m[8 + row] = r[row][2] * _scaleZ;
    }
    m[3] = m[7] = m[11] = 0;
    const float ax = -_anchorPointInPoints.x, ay = -_anchorPointInPoints.y;
    // As in the 2D form, the translation is the position less the transformed anchor, now also in
    // z.
    m[12] = (m[0] * ax + m[4] * ay) + x;
    m[13] = (m[1] * ax + m[5] * ay) + y;
    m[14] = (m[2] * ax + m[6] * ay) + _positionZ;
    m[15] = 1;
}

AffineTransform Node::getNodeToParentAffineTransform() const { return GLToCGAffine(getNodeToParentTransform()); }

void Node::setNodeToParentTransform(const Mat4& transform) {
    // The matrix is kept until any property setter calls markTransformDirty; the inverse is marked
    // stale so it is recomputed from this matrix.
    _transform = transform;
    _transformDirty = false;
    _inverseDirty = true;
    _transformOverridden = true;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // The parents' matrices are multiplied on the left, up to the root; nothing is cached, so each
    // call walks the whole chain.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getNodeToWorldAffineTransform() const { return GLToCGAffine(getNodeToWorldTransform()); }

const Mat4& Node::getParentToNodeTransform() const {
    // The cached inverse is rebuilt when it or the forward transform is stale.
    if (_inverseDirty || _transformDirty) {
        _inverse = invert(getNodeToParentTransform());
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const { return GLToCGAffine(getParentToNodeTransform()); }

// Computed fresh on each call, with no cache.
Mat4 Node::getWorldToNodeTransform() const { return invert(getNodeToWorldTransform()); }

AffineTransform Node::getWorldToNodeAffineTransform() const { return GLToCGAffine(getWorldToNodeTransform()); }

void Node::setAdditionalTransform(Mat4* additionalTransform) {
    // Null turns the extra transform off; in both cases the matrix is recomputed.
    if (additionalTransform) {
        _additionalTransform = *additionalTransform;
        _useAdditionalTransform = true;
    } else {
        _useAdditionalTransform = false;
    }
    markTransformDirty();
}

void Node::setAdditionalTransform(const AffineTransform& additionalTransform) {
    Mat4 m;
    CGAffineToGL(additionalTransform, m.m);
    setAdditionalTransform(&m);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return applyToPoint(getWorldToNodeTransform(), worldPoint);
}

bool Node::convertViewPointToNodeSpace(const Vec2& worldPoint, Vec2* nodePoint) const {
    const Mat4 toWorld = getNodeToWorldTransform();
    const Mat4 toNode = invert(toWorld);
    Director* director = Director::getInstance();
    // The 2D path below needs a node plane with no depth in its X and Y axes and no projective
    // terms, and, under the 3D projection, no depth offset either.
    const bool perspective = director->getProjection() == Director::Projection::_3D;
    // The node's plane is the window's, or parallel to it and seen straight
    // on: the 2D answer. (Parallel but nearer or further under the 3D
    // projection, it is drawn larger or smaller about the window's centre.)
    if (toWorld.m[2] == 0 && toWorld.m[6] == 0 && toWorld.m[3] == 0 && toWorld.m[7] == 0 &&
        (toWorld.m[14] == 0 || !perspective)) {
        *nodePoint = applyToPoint(toNode, worldPoint);
        return true;
    }
    // Otherwise a ray is cast in node space from the window point at z 0 towards the eye (the
    // window centre at the eye's z) under 3D, or along +z under the orthographic projection.
    const Vec4 at = toNode.transformVector(Vec4(worldPoint.x, worldPoint.y, 0, 1));
    Vec4 toEye;
    if (perspective) {
        const Size win = director->getWinSize();
        toEye = toNode.transformVector(Vec4(win.width / 2, win.height / 2, director->getZEye(), 1));
    } else {
        toEye = toNode.transformVector(Vec4(0, 0, 1, 0));
    }
    // A point with w 0 cannot be divided out, so no answer is given.
    if (at.w == 0 || (perspective && toEye.w == 0)) return false;
    const float px = at.x / at.w, py = at.y / at.w, pz = at.z / at.w;
    float dx = toEye.x, dy = toEye.y, dz = toEye.z;
    // Under 3D the direction is the eye point less the window point; the orthographic one is
    // already a direction.
    if (perspective) {
        dx = dx / toEye.w - px;
        dy = dy / toEye.w - py;
        dz = dz / toEye.w - pz;
    }
    // Along the plane (edge-on, to float precision), or no number.
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(std::fabs(dz) > 1e-5f * length)) return false;
    // at + t * toEye meets z = 0; past the eye (t > 1) is behind it.
    const float t = -pz / dz;
    if (perspective && !(t < 1)) return false;
    const Vec2 point(px + t * dx, py + t * dy);
    // An overflowing intersection is refused rather than returned.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    *nodePoint = point;
    return true;
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return applyToPoint(getNodeToWorldTransform(), nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR forms measure from the anchor: an anchor of (0.5, 0.5) on a 100x100 node shifts the
    // result by (50, 50).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    // A null touch gives the zero point.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// --- components

Component* Node::getComponent(const std::string& name) {
    for (Component* c : _components) {
        if (c->getName() == name) return c;
    }
    return nullptr;
}

bool Node::addComponent(Component* component) {
    // Null, already owned or already named here: the component is refused and false is returned.
    if (!component || component->getOwner()) return false;
    if (getComponent(component->getName())) {
        log("Node::addComponent: a component named \"%s\" is already there", component->getName().c_str());
        return false;
    }
    // Listed first, so the component knows this owner holds it.
    _components.pushBack(component);
    // Updates are scheduled so that Node::update drives the components each frame.
    component->setOwner(this);
    // Components are updated with their owner.
    scheduleUpdate();
    // A component added to a running node is entered at once.
    if (_running) component->onEnter();
    return true;
}

bool Node::removeComponent(const std::string& name) {
    Component* c = getComponent(name);
    return c ? removeComponent(c) : false;
}

bool Node::removeComponent(Component* component) {
    if (!component || _components.getIndex(component) < 0) return false;
    // Held so that it survives its onExit and its removal from the list.
    component->retain();
    if (_running) component->onExit();
    component->setOwner(nullptr);
    _components.eraseObject(component);
    component->release();
    return true;
}

void Node::removeAllComponents() {
    Vector<Component*> components;
    std::swap(components, _components);
    // The list is emptied first, so components are no longer listed while their onExit runs.
    for (Component* c : components) {
        if (_running) c->onExit();
        c->setOwner(nullptr);
    }
}

// --- physics

void Node::setPhysicsBody(PhysicsBody* body) {
    // Kept (retained) only: there is no physics world that could step it.
    if (body == _physicsBody) return;
    // Like the other holders below: retain the new one, release the old, and do nothing when it is
    // the same.
    CC_SAFE_RETAIN(body);
    CC_SAFE_RELEASE(_physicsBody);
    _physicsBody = body;
}

void Node::setGLProgram(GLProgram* glprogram) {
    if (glprogram == _glProgram) return;
    CC_SAFE_RETAIN(glprogram);
    CC_SAFE_RELEASE(_glProgram);
    _glProgram = glprogram;
}

void Node::setGLProgramState(GLProgramState* glProgramState) {
    if (glProgramState == _glProgramState) return;
    CC_SAFE_RETAIN(glProgramState);
    CC_SAFE_RELEASE(_glProgramState);
    _glProgramState = glProgramState;
}

// --- colour and opacity

void Node::setOpacity(GLubyte opacity) {
    // Setting the real value then recomputes the displayed one from the parent when the parent
    // cascades.
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(GLubyte parentOpacity) {
    // Integer scaling: real 128 under parent 128 gives 128*128/255 = 64. Children follow only
    // while cascading is on.
    _displayedOpacity = GLubyte(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
    if (_cascadeOpacityEnabled == cascadeOpacityEnabled) return;
    _cascadeOpacityEnabled = cascadeOpacityEnabled;
    if (cascadeOpacityEnabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    GLubyte parentOpacity = 255;
    // Only a cascading parent passes its displayed opacity down; otherwise full opacity is used.
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    // Switching off puts this node back at its real opacity and resets its direct children as if
    // under full opacity.
    _displayedOpacity = _realOpacity;
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled by the parent's the same way: 200 under 128 gives 100.
    _displayedColor.r = GLubyte(_realColor.r * parentColor.r / 255);
    _displayedColor.g = GLubyte(_realColor.g * parentColor.g / 255);
    _displayedColor.b = GLubyte(_realColor.b * parentColor.b / 255);
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled) {
    if (_cascadeColorEnabled == cascadeColorEnabled) return;
    _cascadeColorEnabled = cascadeColorEnabled;
    if (cascadeColorEnabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    // Only a cascading parent tints this node; otherwise white, which leaves the real colour
    // unchanged.
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    // Switching off restores the real colour and resets direct children as if under white.
    _displayedColor = _realColor;
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

// --- cameras

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    // Only with applyChildren does the mask reach every node below.
    if (applyChildren) {
        for (Node* child : _children) child->setCameraMask(mask, applyChildren);
    }
}

} // namespace cocos2d
