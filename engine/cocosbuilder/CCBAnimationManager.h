#pragma once
// The animation manager of one loaded scene document: its sequences (by name
// and id), the auto-play sequence, the base values and keyframe channels of
// its animated nodes, the document's callbacks and outlets, and the playing
// of a sequence as actions on the nodes, which the director's loop advances
// frame by frame. When a sequence ends the manager records it, tells its
// delegate and its completion callback, then runs the chained sequence.
//
// The root node owns its manager (its user object); the manager does not
// own the root, but learns when it goes (see CCBRootWatch), so it never
// touches a freed root. Other nodes are only reached through the live tree
// under the root, or retained (outlet and callback nodes).
#include <map>
#include <string>
#include <unordered_map>

#include "2d/CCNode.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCMap.h"
#include "base/CCValue.h"
#include "base/CCVector.h"
#include "cocosbuilder/CCBSequence.h"

namespace cocosbuilder {

// A handler bound to a target (menu items, completion callbacks, controls).
typedef void (cocos2d::Ref::*SEL_MenuHandler)(cocos2d::Ref*);
typedef void (cocos2d::Ref::*SEL_CallFunc)();
typedef void (cocos2d::Ref::*SEL_CallFuncN)(cocos2d::Node*);
typedef void (cocos2d::Ref::*SEL_CCControlHandler)(cocos2d::Ref*, int);

class CCBRootWatch;

class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() {}
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

class CCBAnimationManager : public cocos2d::Ref {
public:
    // The tag of every action a manager runs, so that it can stop its own.
    static const int kActionTag = 0x0CCB;

    CCBAnimationManager();
    ~CCBAnimationManager() override;
    bool init();

    // --- sequences
    cocos2d::Vector<CCBSequence*>& getSequences() { return _sequences; }
    void setSequences(const cocos2d::Vector<CCBSequence*>& sequences);
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int id) { _autoPlaySequenceId = id; }
    // -1 for an unknown name.
    int getSequenceId(const std::string& name);
    // 0 for an unknown name.
    float getSequenceDuration(const std::string& name);

    // --- the document
    // Null once the root is gone.
    cocos2d::Node* getRootNode() const;
    void setRootNode(cocos2d::Node* root);
    const cocos2d::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const cocos2d::Size& size) { _rootContainerSize = size; }
    // The size a node's relative values refer to: its parent's content size,
    // else the root container's.
    const cocos2d::Size& getContainerSize(cocos2d::Node* node);
    void setDelegate(CCBAnimationManagerDelegate* delegate) { _delegate = delegate; }
    CCBAnimationManagerDelegate* getDelegate() const { return _delegate; }
    const std::string& getDocumentControllerName() const { return _documentControllerName; }
    void setDocumentControllerName(const std::string& name) { _documentControllerName = name; }

    void addDocumentCallbackNode(cocos2d::Node* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackControlEvents(int eventType);
    void addDocumentOutletNode(cocos2d::Node* node);
    void addDocumentOutletName(const std::string& name);
    cocos2d::ValueVector& getDocumentCallbackNames() { return _documentCallbackNames; }
    cocos2d::Vector<cocos2d::Node*>& getDocumentCallbackNodes() { return _documentCallbackNodes; }
    cocos2d::ValueVector& getDocumentCallbackControlEvents() { return _documentCallbackControlEvents; }
    cocos2d::ValueVector& getDocumentOutletNames() { return _documentOutletNames; }
    cocos2d::Vector<cocos2d::Node*>& getDocumentOutletNodes() { return _documentOutletNodes; }

    // Keyframe callbacks: "<target type>:<name>" for each callback keyframe
    // read (1 the document root, 2 the owner); setCallFunc binds one to the
    // function a callback keyframe of that name runs.
    cocos2d::ValueVector& getKeyframeCallbacks() { return _keyframeCallbacks; }
    void addKeyframeCallback(const std::string& identifier);
    void setCallFunc(cocos2d::CallFunc* callFunc, const std::string& callbackNamed);

    // --- node animations
    // Keyframe channels of a node: sequence id -> property name -> channel.
    typedef std::map<std::string, CCBSequenceProperty*> PropertyChannels;
    void addNodeSequenceProperty(cocos2d::Node* node, int sequenceId, CCBSequenceProperty* channel);
    // The value a property returns to when a sequence does not animate it.
    void setBaseValue(const cocos2d::Value& value, cocos2d::Node* node, const std::string& propName);
    void setObject(cocos2d::Ref* obj, cocos2d::Node* node, const std::string& propName);
    // Hands every animation of one node over to another (the loader swapped
    // the node for its own).
    void moveAnimationsFromNode(cocos2d::Node* fromNode, cocos2d::Node* toNode);

    // --- playing
    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tweenDuration);
    void runAnimationsForSequenceNamed(const std::string& name);
    // Null while nothing runs.
    const char* getRunningSequenceName() const;
    const std::string& getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }
    void setAnimationCompletedCallback(cocos2d::Ref* target, SEL_CallFunc callbackFunc);
    // The actions that play a sequence's callback and sound keyframes (null
    // for an empty channel).
    cocos2d::Sequence* actionForCallbackChannel(CCBSequenceProperty* channel);
    cocos2d::Sequence* actionForSoundChannel(CCBSequenceProperty* channel);

    // Logs the manager's state.
    void debug();

    // The root node's watch ends (the root is being destroyed).
    void rootGone(CCBRootWatch* watch);

private:
    CCBSequence* sequenceFromId(int id);
    // Runs on the root when the running sequence's time is up.
    void sequenceCompleted(CCBSequence* sequence);
    // The nodes of the live tree under the root that have animations.
    std::vector<cocos2d::Node*> animatedLiveNodes();
    void clearRootWatch();
    void forgetRunningSequence();

    cocos2d::Vector<CCBSequence*> _sequences;
    int _autoPlaySequenceId = -1;
    cocos2d::Node* _rootNode = nullptr;
    CCBRootWatch* _rootWatch = nullptr;
    cocos2d::Size _rootContainerSize;
    cocos2d::Size _containerSize;  // what getContainerSize last answered
    CCBAnimationManagerDelegate* _delegate = nullptr;
    std::string _documentControllerName;
    CCBSequence* _runningSequence = nullptr;
    std::string _runningName;
    std::string _lastCompletedSequenceName;
    cocos2d::Ref* _target = nullptr;
    SEL_CallFunc _animationCompleteCallbackFunc = nullptr;

    cocos2d::ValueVector _documentCallbackNames;
    cocos2d::Vector<cocos2d::Node*> _documentCallbackNodes;
    cocos2d::ValueVector _documentCallbackControlEvents;
    cocos2d::ValueVector _documentOutletNames;
    cocos2d::Vector<cocos2d::Node*> _documentOutletNodes;
    cocos2d::ValueVector _keyframeCallbacks;
    cocos2d::Map<std::string, cocos2d::CallFunc*> _keyframeCallFuncs;

    // Keyed by node address only: a node is reached through the live tree.
    std::unordered_map<cocos2d::Node*, std::map<int, PropertyChannels>> _nodeSequences;
    std::unordered_map<cocos2d::Node*, cocos2d::ValueMap> _baseValues;
    std::unordered_map<cocos2d::Node*, cocos2d::Map<std::string, cocos2d::Ref*>> _objects;
};

// Applies a document property value to a node (position, scale, rotation,
// opacity, color, visible, skew); false for a value the property refuses.
bool applyNodeProperty(cocos2d::Node* node, const std::string& name, const cocos2d::Value& value);

} // namespace cocosbuilder
