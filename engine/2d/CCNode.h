#pragma once
// The node: base of everything the engine places in a scene. A node has a
// parent, children (sorted by local z order, then order of arrival), a tag and
// a name, a 2D/3D transform, colour and opacity (with cascading), visibility,
// a life cycle (enter/exit/transition/cleanup, reported to the script engine),
// and reaches the scheduler, action manager and event dispatcher.
//
// Parameter types follow one rule throughout the engine: `int` for tags, z
// orders, indices and counts that may be negative; `ssize_t` for container
// sizes; `unsigned int` for GL enumerations, names and flag words; `GLubyte`
// for opacities; `float` for positions, sizes, scales, angles, durations and
// rates; `bool` for switches; `const std::string&` for names and paths.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "base/CCRef.h"
#include "base/CCScheduler.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/CCAffineTransform.h"
#include "math/CCGeometry.h"
#include "math/Mat4.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

// The GL scalar types the engine's interfaces use (the same types GL declares).
typedef unsigned char GLubyte;
typedef unsigned char GLboolean;
typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef float GLfloat;

namespace cocos2d {

class Scene;
class Action;
class ActionManager;
class EventDispatcher;
class Component;
class Camera;
class Touch;
class GLProgram;
class GLProgramState;
class PhysicsBody;
class Renderer;

enum {
    FLAGS_TRANSFORM_DIRTY = (1 << 0),
    FLAGS_CONTENT_SIZE_DIRTY = (1 << 1),
    FLAGS_DIRTY_MASK = (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY),
};

class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    static Node* create();

    Node();
    ~Node() override;
    virtual bool init();

    virtual std::string getDescription() const;

    // --- drawing order
    virtual void setLocalZOrder(int localZOrder);
    virtual int getLocalZOrder() const { return _localZOrder; }
    // Kept for compatibility: the same as setLocalZOrder.
    virtual void setZOrder(int z) { setLocalZOrder(z); }
    virtual void setGlobalZOrder(float globalZOrder) { _globalZOrder = globalZOrder; }
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    void setOrderOfArrival(int orderOfArrival);
    int getOrderOfArrival() const { return _orderOfArrival; }

    // --- scale
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }
    virtual void setScale(float scale);
    // The uniform scale (the X scale; X and Y may differ after setScaleX/Y).
    virtual float getScale() const { return _scaleX; }
    virtual void setScale(float scaleX, float scaleY);

    // --- position
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual const Vec2& getPosition() const { return _position; }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float positionZ);
    virtual float getPositionZ() const { return _positionZ; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    // Position as a fraction of the parent's content size.
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    // Kept for compatibility: the Z position.
    virtual void setVertexZ(float vertexZ) { setPositionZ(vertexZ); }
    virtual float getVertexZ() const { return getPositionZ(); }

    // --- skew (degrees)
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }

    // --- anchor point and content size
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // --- visibility
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    // --- rotation (degrees, clockwise)
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return _rotationZ_X; }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZ_X); }
    virtual void setRotationSkewX(float rotationX);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewY(float rotationY);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }

    // --- children
    // A child that already has a parent, the node itself, or one of its
    // ancestors is refused (logged, nothing changes).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Calls the callback for every child whose name is the name given, in
    // child order, until it returns true. An empty callback visits nothing.
    virtual void enumerateChildren(const std::string& name, std::function<bool(Node* node)> callback) const;
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    // Points the node at a parent (addChild and the removals do this; the
    // parent's child list is not changed). A parent that would make the node
    // its own ancestor is refused. A parent that goes away first leaves the
    // node without a parent.
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts by local z order, then order of arrival.
    virtual void sortAllChildren();

    // --- identity
    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual std::string getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual void* getUserData() { return _userData; }
    virtual void setUserData(void* userData) { _userData = userData; }
    virtual Ref* getUserObject() { return _userObject; }
    // Retains the new object, releases the old one.
    virtual void setUserObject(Ref* userObject);

    // --- shader program (retained)
    GLProgram* getGLProgram() const { return _glProgram; }
    virtual void setGLProgram(GLProgram* glprogram);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    virtual void setGLProgramState(GLProgramState* glProgramState);

    // --- life cycle
    virtual bool isRunning() const { return _running; }
    // Each handler reports itself to the script engine (unless the call came
    // from the script's own default handler), runs the stored callback, and
    // passes the call on to the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops the node's actions and schedules, and those of its children.
    virtual void cleanup();

    void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }
    const std::function<void()>& getOnEnterCallback() const { return _onEnterCallback; }
    void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
    const std::function<void()>& getOnExitCallback() const { return _onExitCallback; }
    void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback) {
        _onEnterTransitionDidFinishCallback = callback;
    }
    const std::function<void()>& getonEnterTransitionDidFinishCallback() const {
        return _onEnterTransitionDidFinishCallback;
    }
    void setonExitTransitionDidStartCallback(const std::function<void()>& callback) {
        _onExitTransitionDidStartCallback = callback;
    }
    const std::function<void()>& getonExitTransitionDidStartCallback() const {
        return _onExitTransitionDidStartCallback;
    }

    // --- drawing: visit computes the model-view transform and calls draw,
    // which node kinds override to add commands to the renderer (see
    // renderer/CCRenderer.h); visit() with no arguments uses the director's.
    virtual void draw(Renderer* renderer, const Mat4& transform, unsigned int flags);
    virtual void draw();
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags);
    virtual void visit();
    // Number of visit() calls that reached this node (diagnostics).
    unsigned int getVisitCount() const { return _visitCount; }

    // The scene this node is in (walking up the parents), or null.
    virtual Scene* getScene() const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- event dispatcher, action manager, scheduler (all retained)
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }

    // --- actions
    // Hands the action to the action manager (paused unless running) and
    // returns it.
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;

    // --- schedules
    bool isScheduled(SEL_SCHEDULE selector);
    bool isScheduled(const std::string& key);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void schedule(SEL_SCHEDULE selector, float interval);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void schedule(SEL_SCHEDULE selector);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Resumes/pauses the node's schedules and actions.
    virtual void resume();
    virtual void pause();
    virtual void update(float delta);

    // --- transforms
    virtual void updateTransform();
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    // Replaces the computed transform until a transform property changes.
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    // An extra transform applied after the node's own (null clears it).
    void setAdditionalTransform(Mat4* additionalTransform);
    void setAdditionalTransform(const AffineTransform& additionalTransform);

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;
    // The point of the node's own plane drawn at a point of the window (in
    // world points), for hit tests: where the line of sight through that
    // point meets the plane (from the eye of the director's 3D projection,
    // straight along Z otherwise). For a node not turned out of the window's
    // plane, convertToNodeSpace. False when the line runs along the plane
    // (the node is edge-on) or meets it behind the eye: nothing of the node
    // is drawn there.
    bool convertViewPointToNodeSpace(const Vec2& worldPoint, Vec2* nodePoint) const;

    // --- components (retained; one per name)
    Component* getComponent(const std::string& name);
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    virtual void removeAllComponents();
    const Vector<Component*>& getComponents() const { return _components; }

    // --- physics (no physics world in this engine: the body is only kept)
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }
    virtual void setPhysicsBody(PhysicsBody* body);
    virtual void removeFromPhysicsWorld() {}
    void updatePhysicsBodyTransform(const Mat4& parentTransform, unsigned int parentFlags, float parentScaleX,
                                    float parentScaleY) {}
    void updateTransformFromPhysics(const Mat4& parentTransform, unsigned int parentFlags) {}

    // --- colour and opacity
    virtual GLubyte getOpacity() const { return _realOpacity; }
    virtual GLubyte getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(GLubyte opacity);
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
    virtual void setOpacityModifyRGB(bool value) { _opacityModifyRGB = value; }
    virtual bool isOpacityModifyRGB() const { return _opacityModifyRGB; }

    // --- cameras
    unsigned short getCameraMask() const { return _cameraMask; }
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    // Whether the camera the scene is being drawn through sees this node
    // (the camera's flag shares a bit with the node's mask); true outside a
    // scene's drawing. visit() draws the node only then (its children are
    // visited either way).
    bool isVisitableByVisitingCamera() const {
        return (static_cast<unsigned int>(_visitingCameraFlag) & _cameraMask) != 0 || _visitingCameraFlag < 0;
    }

    // True while the node's transform needs recomputing (tests, renderers).
    bool isTransformDirty() const { return _transformDirty; }

protected:
    void insertChild(Node* child, int z);
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, ssize_t index, bool doCleanup);
    bool canAdopt(Node* child) const;
    void markTransformDirty();
    // The node-to-parent transform of a node turned about X or Y.
    void compose3DTransform() const;
    void updateCascadeOpacity();
    void disableCascadeOpacity();
    void updateCascadeColor();
    void disableCascadeColor();
    // Sends a life-cycle event to the script engine; true when the script
    // handled it itself (its override ran).
    bool sendNodeEventToScript(int action);

    float _rotationX;
    float _rotationY;
    float _rotationZ_X;
    float _rotationZ_Y;
    float _scaleX;
    float _scaleY;
    float _scaleZ;
    Vec2 _position;
    float _positionZ;
    Vec2 _normalizedPosition;
    bool _usingNormalizedPosition;
    float _skewX;
    float _skewY;
    Vec2 _anchorPointInPoints;
    Vec2 _anchorPoint;
    Size _contentSize;

    // Asks the memory system for what visit() reads of this node.
    void prefetchForVisit() const;

    mutable Mat4 _transform;
    mutable bool _transformDirty;
    mutable Mat4 _inverse;
    mutable bool _inverseDirty;
    Mat4 _additionalTransform;
    bool _useAdditionalTransform;
    bool _transformOverridden;
    // Turned about X or Y: the transform takes the 3D form.
    bool _turned3D;

    int _localZOrder;
    float _globalZOrder;
    int _orderOfArrival;
    bool _reorderChildDirty;

    Vector<Node*> _children;
    Node* _parent;
    // Nodes whose parent pointer names this node without being its children.
    std::vector<Node*> _pointedAtBy;
    int _tag;
    std::string _name;
    void* _userData;
    Ref* _userObject;

    GLProgram* _glProgram;
    GLProgramState* _glProgramState;

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;

    bool _running;
    bool _visible;
    bool _ignoreAnchorPointForPosition;
    bool _isTransitionFinished;
    unsigned int _visitCount;

    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback;
    std::function<void()> _onExitTransitionDidStartCallback;

    Vector<Component*> _components;
    PhysicsBody* _physicsBody;

    GLubyte _displayedOpacity;
    GLubyte _realOpacity;
    Color3B _displayedColor;
    Color3B _realColor;
    bool _cascadeColorEnabled;
    bool _cascadeOpacityEnabled;
    bool _opacityModifyRGB;
    unsigned short _cameraMask;
    // The flag of the camera the scene is being drawn through, -1 outside a
    // scene's drawing (set by Scene::render).
    static int _visitingCameraFlag;

private:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

// Makes sure the director has what nodes need: an action manager, an event
// dispatcher and the scene hooks through which scenes enter and exit. Called
// by every node's constructor; cheap after the first call.
void ensureNodeSupport();

} // namespace cocos2d
