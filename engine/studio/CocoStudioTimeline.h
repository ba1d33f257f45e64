/*
 * Declares the key frame kinds that animate a node, the timeline that owns a run of frames and one
 * node, and the action timeline that owns timelines and drives them from elapsed time.
 * ActionTimeline::step turns time into a frame index and has each timeline step to it. A timeline
 * takes the last frame at or before that index and the first one after it. It enters the former
 * once when it changes, passing the latter so tweening kinds can record their differences, and
 * then applies the tween percent on every step. Frames name their timeline, and timelines their
 * action, through weak links, so these back pointers read null once the owner is gone.
 */
#pragma once
// Timeline actions: the key frame kinds, timelines of frames on a node, and
// the action timeline that steps them. Relies on the core action, node and
// sprite classes and on the weak links (CocoStudioWeakLink.h).
#include <functional>
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "2d/CCSprite.h"
#include "actions/CCAction.h"
#include "base/CCMap.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "studio/CocoStudioWeakLink.h"

namespace cocostudio {

namespace timeline {

class ActionTimeline;
class Timeline;

// A named frame range played by ActionTimeline::play; there an endIndex below zero stands for the
// timeline's duration.
struct AnimationInfo {
    AnimationInfo() {}
    AnimationInfo(const std::string& otherName, int otherStartIndex, int otherEndIndex)
        : name(otherName), startIndex(otherStartIndex), endIndex(otherEndIndex) {}
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

// Base of every key frame: a timeline calls onEnter when it reaches the frame and apply with the
// tween fraction on each later step until the next key frame.
class Frame : public cocos2d::Ref {
public:
    ~Frame() override;
    // Each kind builds a new autoreleased frame, copies the index, tween and enter-when-passed
    // flags through cloneProperty and its own values through copyTo; timeline and node are not
    // copied, addFrame sets them.
    virtual Frame* clone() = 0;
    // Unsigned here, but Timeline::stepToFrame compares it as an int against the requested index.
    void setFrameIndex(unsigned int index) { _frameIndex = index; }
    unsigned int getFrameIndex() const { return _frameIndex; }
    // The timeline is named, not owned (it owns its frames); the node is
    // owned: a frame never writes to a node that has gone.
    void setTimeline(Timeline* timeline);
    Timeline* getTimeline() const;
    virtual void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _node; }
    void setTween(bool tween) { _tween = tween; }
    bool isTween() const { return _tween; }
    // nextFrame is the timeline's following key frame, or null after the last frame and for frames
    // entered only because a step passed them. Tweening kinds record their difference to it only
    // when it is of the same kind, else zero.
    virtual void onEnter(Frame* nextFrame) { (void)nextFrame; }
    // percent is (index - this frame's index) / (next index - this frame's index). For frames 10
    // and 20 at index 15 it is 0.5; it stays in [0, 1) because the next frame lies past the index.
    virtual void apply(float percent) { (void)percent; }
    // A frame that acts even when a step jumps over it (events do).
    bool isEnterWhenPassed() const { return _enterWhenPassed; }

protected:
    // Set only by EventFrame here; the timeline enters such frames when a forward step skips over
    // them.
    bool _enterWhenPassed = false;
    void cloneProperty(Frame* to) const;
    unsigned int _frameIndex = 0;
    bool _tween = true;
    // Reads null once the timeline is destroyed, so an event frame kept by a listener finds no
    // action instead of freed memory.
    WeakLink<Timeline> _timeline;
    // Frame::setNode retains the new node before releasing the old one, so resetting the same node
    // cannot free it.
    cocos2d::Node* _node = nullptr;  // retained
};

// Every kind using this must declare a copyTo taking its own type, which clone calls after
// cloneProperty.
#define LV_STUDIO_FRAME_KIND(Name)                                       \
    static Name* create() {                                              \
        Name* f = new Name();                                            \
        f->autorelease();                                                \
        return f;                                                        \
    }                                                                    \
    Frame* clone() override {                                            \
        Name* f = create();                                              \
        cloneProperty(f);                                                \
        copyTo(f);                                                       \
        return f;                                                        \
    }

// Sets the node's visibility on entry; it has no tween.
class VisibleFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(VisibleFrame)
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(VisibleFrame* f) const { f->_visible = _visible; }
    bool _visible = true;
};

// On entry sets the texture by name, and only when it holds a sprite.
class TextureFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(TextureFrame)
    void setTextureName(std::string name) { _textureName = std::move(name); }
    std::string getTextureName() const { return _textureName; }
    void onEnter(Frame* nextFrame) override;
    // Only a sprite shows a texture: another node is kept but not changed.
    void setNode(cocos2d::Node* node) override;
    cocos2d::Sprite* getSprite() const { return _sprite; }

private:
    void copyTo(TextureFrame* f) const { f->_textureName = _textureName; }
    std::string _textureName;
    cocos2d::Sprite* _sprite = nullptr;
};

// On entry sets the rotation and, when tweening towards another RotationFrame, stores the
// difference. For 30 then 90 it stores 60, so apply(0.5) gives 60. apply does nothing while the
// stored difference is zero.
class RotationFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(RotationFrame)
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;

protected:
    // Protected, like SkewFrame's, so derived kinds can reuse it.
    void copyTo(RotationFrame* f) const { f->_rotation = _rotation; }
    float _rotation = 0;
    float _betwennRotation = 0;
};

// Enters both skews, then tweens each by its own difference to the next SkewFrame.
class SkewFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(SkewFrame)
    void setSkewX(float skew) { _skewX = skew; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skew) { _skewY = skew; }
    float getSkewY() const { return _skewY; }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;

protected:
    // Protected so RotationSkewFrame can copy the two angles it shares with this class.
    void copyTo(SkewFrame* f) const { f->_skewX = _skewX; f->_skewY = _skewY; }
    float _skewX = 0, _skewY = 0;
    float _betweenSkewX = 0, _betweenSkewY = 0;
};

// Its two angles drive the node's rotation skew (getRotationSkewX/Y), not
// its skew.
class RotationSkewFrame : public SkewFrame {
public:
    // Written out rather than made by the macro, because cloning must call SkewFrame::copyTo; this
    // class has no copyTo of its own.
    static RotationSkewFrame* create() {
        RotationSkewFrame* f = new RotationSkewFrame();
        f->autorelease();
        return f;
    }
    Frame* clone() override {
        RotationSkewFrame* f = create();
        cloneProperty(f);
        SkewFrame::copyTo(f);
        return f;
    }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;
};

// On entry sets the position and records the x and y distance to the next PositionFrame. From
// (0,0) to (100,40), apply(0.25) places the node at (25,10).
class PositionFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(PositionFrame)
    void setPosition(const cocos2d::Vec2& position) { _position = position; }
    cocos2d::Vec2 getPosition() const { return _position; }
    void setX(float x) { _position.x = x; }
    float getX() const { return _position.x; }
    void setY(float y) { _position.y = y; }
    float getY() const { return _position.y; }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;

private:
    void copyTo(PositionFrame* f) const { f->_position = _position; }
    cocos2d::Vec2 _position;
    float _betweenX = 0, _betweenY = 0;
};

class ScaleFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(ScaleFrame)
    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScaleX(float scale) { _scaleX = scale; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scale) { _scaleY = scale; }
    float getScaleY() const { return _scaleY; }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;

private:
    void copyTo(ScaleFrame* f) const { f->_scaleX = _scaleX; f->_scaleY = _scaleY; }
    float _scaleX = 1, _scaleY = 1;
    float _betweenScaleX = 0, _betweenScaleY = 0;
};

// Sets the anchor point on entry; it has no tween.
class AnchorPointFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(AnchorPointFrame)
    void setAnchorPoint(const cocos2d::Vec2& point) { _anchorPoint = point; }
    cocos2d::Vec2 getAnchorPoint() const { return _anchorPoint; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(AnchorPointFrame* f) const { f->_anchorPoint = _anchorPoint; }
    cocos2d::Vec2 _anchorPoint;
};

// Declares no onEnter or apply, so a timeline entering it runs Frame's empty ones. Its range,
// single index and name are only stored and cloned.
class InnerActionFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(InnerActionFrame)
    void setInnerActionType(int type) { _innerActionType = type; }
    int getInnerActionType() const { return _innerActionType; }
    void setStartFrameIndex(int index) { _startFrameIndex = index; }
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setEndFrameIndex(int index) { _endFrameIndex = index; }
    int getEndFrameIndex() const { return _endFrameIndex; }
    void setSingleFrameIndex(int index) { _singleFrameIndex = index; }
    int getSingleFrameIndex() const { return _singleFrameIndex; }
    // Play a named range of the inner action instead of the frame indexes.
    void setEnterWithName(bool isEnterWithName) { _enterWithName = isEnterWithName; }
    bool isEnterWithName() const { return _enterWithName; }
    void setAnimationName(const std::string& animationName) { _animationName = animationName; }
    const std::string& getAnimationName() const { return _animationName; }

private:
    bool _enterWithName = false;
    std::string _animationName;
    // Copies all six own fields; a new field must be added here or clones lose it.
    void copyTo(InnerActionFrame* f) const {
        f->_enterWithName = _enterWithName;
        f->_animationName = _animationName;
        f->_innerActionType = _innerActionType;
        f->_startFrameIndex = _startFrameIndex;
        f->_endFrameIndex = _endFrameIndex;
        f->_singleFrameIndex = _singleFrameIndex;
    }
    int _innerActionType = 0;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    int _singleFrameIndex = 0;
};

// Sets colour and opacity together on entry; it has no tween.
class ColorFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(ColorFrame)
    void setColor(const cocos2d::Color3B& color) { _color = color; }
    cocos2d::Color3B getColor() const { return _color; }
    void setAlpha(uint8_t alpha) { _alpha = alpha; }
    uint8_t getAlpha() const { return _alpha; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(ColorFrame* f) const { f->_color = _color; f->_alpha = _alpha; }
    cocos2d::Color3B _color{255, 255, 255};
    uint8_t _alpha = 255;
};

class AlphaFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(AlphaFrame)
    void setAlpha(uint8_t alpha) { _alpha = alpha; }
    uint8_t getAlpha() const { return _alpha; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(AlphaFrame* f) const { f->_alpha = _alpha; }
    uint8_t _alpha = 255;
};

// On entry hands itself to the action of its timeline through emitFrameEvent. If the timeline or
// its action is gone, nothing is told.
class EventFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(EventFrame)
    void setEvent(std::string event) { _event = std::move(event); }
    std::string getEvent() const { return _event; }
    void onEnter(Frame* nextFrame) override;
    // An event is told even when a step passes over its frame.
    EventFrame() { _enterWhenPassed = true; }
    // Sets the same flag as the constructor, so a frame re-initialised still counts as
    // passed-over.
    void init() { _enterWhenPassed = true; }
    void setNode(cocos2d::Node* node) override;

private:
    void copyTo(EventFrame* f) const { f->_event = _event; }
    std::string _event;
};

class ZOrderFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(ZOrderFrame)
    void setZOrder(int zorder) { _zorder = zorder; }
    int getZOrder() const { return _zorder; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(ZOrderFrame* f) const { f->_zorder = _zorder; }
    int _zorder = 0;
};

#undef LV_STUDIO_FRAME_KIND

// Owns its frames through the retaining vector and tracks the key frame it last entered, so a key
// frame is entered once, not on every step.
class Timeline : public cocos2d::Ref {
public:
    static Timeline* create();
    ~Timeline() override;
    // Copies the action tag and clones of the frames; the clone has no node or action, so its
    // frames get a null node.
    Timeline* clone();
    // Forgets the current key frame, so the frame at the index is entered again even when it is
    // unchanged.
    void gotoFrame(int frameIndex);
    // Passed event frames are entered only on forward steps, from the old key frame's index to the
    // new one's, exclusive of both.
    void stepToFrame(int frameIndex);
    void addFrame(Frame* frame);
    // An index below zero or past the end appends the frame.
    void insertFrame(Frame* frame, int index);
    // Clears the current key frame when it is the one removed, so the next step enters a fresh key
    // frame.
    void removeFrame(Frame* frame);
    const cocos2d::Vector<Frame*>& getFrames() const { return _frames; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    // The node is owned (retained) and handed to every frame; the action
    // is named, not owned (it owns its timelines).
    void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _node; }
    // The node an action timeline picks when it starts, for a timeline that
    // was given none; setNode makes the node the timeline's own again.
    void setNodeFromAction(cocos2d::Node* node) {
        // Calls setNode first, which clears the flag, and then sets it, so the order matters.
        setNode(node);
        _nodeFromAction = true;
    }
    // False for nodes picked by the action, so each startWithTarget picks them again.
    bool hasOwnNode() const { return _node && !_nodeFromAction; }
    void setActionTimeline(ActionTimeline* action);
    ActionTimeline* getActionTimeline() const;
    // The frames that name this timeline.
    WeakLinkTargets& weakLinkTargets() { return _weakLinkTargets; }

private:
    WeakLinkTargets _weakLinkTargets;
    cocos2d::Vector<Frame*> _frames;
    // Not retained; stepToFrame retains it while entering, and removeFrame clears it.
    Frame* _currentKeyFrame = nullptr;
    // Matched against ActionTimelineData tags of the target's nodes when the action starts.
    int _actionTag = 0;
    cocos2d::Node* _node = nullptr;  // retained
    bool _nodeFromAction = false;
    WeakLink<ActionTimeline> _actionTimeline;
};

// Set as a node's user object to label it for the timelines with this tag. When two nodes share a
// tag, the first met in the walk (target, then children depth-first in order) wins.
class ActionTimelineData : public cocos2d::Ref {
public:
    static ActionTimelineData* create(int actionTag);
    bool init(int actionTag) { _actionTag = actionTag; return true; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }

private:
    int _actionTag = 0;
};

// isDone is always false, so it never ends by itself; a non-looping play only stops stepping.
class ActionTimeline : public cocos2d::Action {
public:
    static ActionTimeline* create();
    ~ActionTimeline() override;
    bool init() { return true; }
    // Sets start and current frame to the index, the end to the duration and the time to index
    // times the frame interval, stops, and re-enters every timeline.
    void gotoFrameAndPause(int startIndex);
    // Same as gotoFrameAndPause, then plays looping.
    void gotoFrameAndPlay(int startIndex);
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    void play(std::string animationName, bool loop);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    // step multiplies each delta by this; at 2 a 1/60 s delta advances two frames, and a jump past
    // the end still shows the end frame.
    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }
    // step does nothing while this is zero; gotoFrameAndPause uses it as the end frame.
    void setDuration(int duration) { _duration = duration; }
    int getDuration() const { return _duration; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    // Ignores indexes outside [start, end]; otherwise it moves time to match and re-enters every
    // timeline.
    void setCurrentFrame(int frameIndex);
    int getCurrentFrame() const { return _currentFrame; }
    void addTimeline(Timeline* timeline);
    void removeTimeline(Timeline* timeline);
    const cocos2d::Vector<Timeline*>& getTimelines() const { return _timelines; }
    // Called with each entered event frame, through a copy, so the listener may replace itself.
    void setFrameEventCallFunc(std::function<void(Frame*)> listener) { _frameEventListener = std::move(listener); }
    void clearFrameEventCallFunc() { _frameEventListener = nullptr; }
    // Called each time a step passes the end frame, after the end frame is shown and before
    // looping back or stopping.
    void setLastFrameCallFunc(std::function<void()> listener) { _lastFrameListener = std::move(listener); }
    void clearLastFrameCallFunc() { _lastFrameListener = nullptr; }
    // Named frame ranges, played by name.
    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(std::string animationName);
    bool IsAnimationInfoExists(const std::string& animationName);
    // An unknown name gives a default range: an empty name and 0 to 0.
    AnimationInfo getAnimationInfo(const std::string& animationName);
    // The listener may replace itself or drop this action: a copy runs,
    // with the action and the frame held.
    void emitFrameEvent(Frame* frame);
    // The timelines that name this action.
    WeakLinkTargets& weakLinkTargets() { return _weakLinkTargets; }

    void startWithTarget(cocos2d::Node* target) override;
    // The frame is time divided by the interval: at 1/60 s a time of 0.25 s gives frame 15. An
    // unchanged frame returns early; past the end, a loop resets time to the start frame's.
    void step(float delta) override;
    bool isDone() const override { return false; }
    cocos2d::Action* clone() const override;

private:
    // Both walk a copy of the timeline list, so a listener that removes timelines does not disturb
    // the loop.
    void gotoFrame(int frameIndex);
    void stepToFrame(int frameIndex);

    WeakLinkTargets _weakLinkTargets;
    // Each added timeline names this action through its weak link; the destructor clears those
    // links.
    cocos2d::Vector<Timeline*> _timelines;
    bool _playing = false;
    bool _loop = false;
    float _timeSpeed = 1;
    float _time = 0;
    // Seconds per frame; no setter is declared, so time maps at 60 frames a second.
    float _frameInternal = 1.0f / 60;
    int _duration = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    // step compares the new frame to this and returns early when they match.
    int _currentFrame = 0;
    std::function<void(Frame*)> _frameEventListener;
    std::function<void()> _lastFrameListener;
    std::vector<AnimationInfo> _animationInfos;
};

} // namespace timeline

} // namespace cocostudio
