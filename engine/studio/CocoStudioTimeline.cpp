// The timeline actions' behaviour: key frames entering and tweening on their
// node, timelines stepping through their frames, and the action timeline
// that finds its nodes in the target's tree and steps every timeline. The
// other play forms and frame kinds are in CocoStudioPlayback.cpp.
#include "studio/CocoStudio.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "studio/CocoStudioInternal.h"
#include "math/CCIntConversion.h"

using namespace cocos2d;

namespace cocostudio {

namespace timeline {

Frame::~Frame() {
    if (_node) _node->release();
}

void Frame::setTimeline(Timeline* timeline) { _timeline = timeline; }

Timeline* Frame::getTimeline() const { return _timeline; }

void Frame::setNode(Node* node) {
    if (node == _node) return;
    if (node) node->retain();
    Node* old = _node;
    _node = node;
    if (old) old->release();
}

void Frame::cloneProperty(Frame* to) const {
    to->_frameIndex = _frameIndex;
    to->_tween = _tween;
    to->_enterWhenPassed = _enterWhenPassed;
}

void VisibleFrame::onEnter(Frame*) {
    if (_node) _node->setVisible(_visible);
}

void TextureFrame::onEnter(Frame*) {
    if (_sprite) _sprite->setTexture(_textureName);
}

void RotationFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setRotation(_rotation);
    auto* next = dynamic_cast<RotationFrame*>(nextFrame);
    _betwennRotation = _tween && next ? next->_rotation - _rotation : 0;
}

void RotationFrame::apply(float percent) {
    if (_node && _tween && _betwennRotation != 0) _node->setRotation(_rotation + percent * _betwennRotation);
}

void SkewFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setSkewX(_skewX);
    _node->setSkewY(_skewY);
    auto* next = dynamic_cast<SkewFrame*>(nextFrame);
    _betweenSkewX = _tween && next ? next->_skewX - _skewX : 0;
    _betweenSkewY = _tween && next ? next->_skewY - _skewY : 0;
}

void SkewFrame::apply(float percent) {
    if (!_node || !_tween) return;
    _node->setSkewX(_skewX + percent * _betweenSkewX);
    _node->setSkewY(_skewY + percent * _betweenSkewY);
}

void PositionFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setPosition(_position);
    auto* next = dynamic_cast<PositionFrame*>(nextFrame);
    _betweenX = _tween && next ? next->_position.x - _position.x : 0;
    _betweenY = _tween && next ? next->_position.y - _position.y : 0;
}

void PositionFrame::apply(float percent) {
    if (_node && _tween) _node->setPosition(Vec2(_position.x + percent * _betweenX, _position.y + percent * _betweenY));
}

void ScaleFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setScaleX(_scaleX);
    _node->setScaleY(_scaleY);
    auto* next = dynamic_cast<ScaleFrame*>(nextFrame);
    _betweenScaleX = _tween && next ? next->_scaleX - _scaleX : 0;
    _betweenScaleY = _tween && next ? next->_scaleY - _scaleY : 0;
}

void ScaleFrame::apply(float percent) {
    if (!_node || !_tween) return;
    _node->setScaleX(_scaleX + percent * _betweenScaleX);
    _node->setScaleY(_scaleY + percent * _betweenScaleY);
}

void AnchorPointFrame::onEnter(Frame*) {
    if (_node) _node->setAnchorPoint(_anchorPoint);
}

void ColorFrame::onEnter(Frame*) {
    if (!_node) return;
    _node->setColor(_color);
    _node->setOpacity(_alpha);
}

void AlphaFrame::onEnter(Frame*) {
    if (_node) _node->setOpacity(_alpha);
}

void EventFrame::onEnter(Frame*) {
    Timeline* timeline = _timeline;
    if (ActionTimeline* action = timeline ? timeline->getActionTimeline() : nullptr) action->emitFrameEvent(this);
}

void ZOrderFrame::onEnter(Frame*) {
    if (_node) _node->setLocalZOrder(_zorder);
}

Timeline* Timeline::create() { return autoreleased(new Timeline()); }

Timeline::~Timeline() {
    _weakLinkTargets.clear();
    if (_node) _node->release();
}

void Timeline::setActionTimeline(ActionTimeline* action) { _actionTimeline = action; }

ActionTimeline* Timeline::getActionTimeline() const { return _actionTimeline; }

Timeline* Timeline::clone() {
    Timeline* t = create();
    t->_actionTag = _actionTag;
    for (Frame* f : _frames) t->addFrame(f->clone());
    return t;
}

void Timeline::addFrame(Frame* frame) {
    if (!frame) return;
    _frames.pushBack(frame);
    frame->setTimeline(this);
    frame->setNode(_node);
}

void Timeline::insertFrame(Frame* frame, int index) {
    if (!frame) return;
    if (index < 0 || index > int(_frames.size())) index = int(_frames.size());
    _frames.insert(index, frame);
    frame->setTimeline(this);
    frame->setNode(_node);
}

void Timeline::removeFrame(Frame* frame) {
    if (!frame || !_frames.contains(frame)) return;
    if (frame == _currentKeyFrame) _currentKeyFrame = nullptr;
    frame->setTimeline(nullptr);
    frame->setNode(nullptr);
    _frames.eraseObject(frame);
}

void Timeline::setNode(Node* node) {
    _nodeFromAction = false;
    if (node) node->retain();
    Node* old = _node;
    _node = node;
    for (Frame* f : _frames) f->setNode(node);
    if (old) old->release();
}

// The key frame at or before frameIndex and the one after it; entering a
// new key frame applies it once, the tween between the two applies on
// every frame.
void Timeline::stepToFrame(int frameIndex) {
    if (_frames.empty()) return;
    Frame* from = nullptr;
    Frame* to = nullptr;
    for (Frame* f : _frames) {
        if (int(f->getFrameIndex()) <= frameIndex)
            from = f;
        else if (!to)
            to = f;
    }
    if (!from) return;
    // Entering a frame may emit an event whose handler edits the timeline.
    retain();
    from->retain();
    if (to) to->retain();
    if (from != _currentKeyFrame) {
        // Frames stepped over that still want to act (events) act first.
        if (_currentKeyFrame && _currentKeyFrame->getFrameIndex() < from->getFrameIndex()) {
            unsigned int low = _currentKeyFrame->getFrameIndex();
            cocos2d::Vector<Frame*> passed;
            for (Frame* f : _frames)
                if (f->isEnterWhenPassed() && f->getFrameIndex() > low && f->getFrameIndex() < from->getFrameIndex())
                    passed.pushBack(f);
            for (Frame* f : passed) f->onEnter(nullptr);
        }
        _currentKeyFrame = from;
        from->onEnter(to);
    }
    if (to && from->isTween() && _frames.contains(from)) {
        int span = int(to->getFrameIndex()) - int(from->getFrameIndex());
        float percent = span > 0 ? float(frameIndex - int(from->getFrameIndex())) / float(span) : 0;
        from->apply(percent);
    }
    if (to) to->release();
    from->release();
    release();
}

void Timeline::gotoFrame(int frameIndex) {
    _currentKeyFrame = nullptr;
    stepToFrame(frameIndex);
}

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    ActionTimelineData* d = new ActionTimelineData();
    d->init(actionTag);
    return autoreleased(d);
}

ActionTimeline* ActionTimeline::create() { return autoreleased(new ActionTimeline()); }

// Timelines that still name this action (its own, or others a script
// pointed here) forget it.
ActionTimeline::~ActionTimeline() { _weakLinkTargets.clear(); }

void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (!_frameEventListener) return;
    std::function<void(Frame*)> listener = _frameEventListener;
    retain();
    if (frame) frame->retain();
    listener(frame);
    if (frame) frame->release();
    release();
}

void ActionTimeline::addTimeline(Timeline* timeline) {
    if (!timeline || _timelines.contains(timeline)) return;
    _timelines.pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (!timeline || !_timelines.contains(timeline)) return;
    if (timeline->getActionTimeline() == this) timeline->setActionTimeline(nullptr);
    _timelines.eraseObject(timeline);
}

void ActionTimeline::gotoFrame(int frameIndex) {
    cocos2d::Vector<Timeline*> timelines = _timelines;
    for (Timeline* t : timelines) t->gotoFrame(frameIndex);
}

void ActionTimeline::stepToFrame(int frameIndex) {
    cocos2d::Vector<Timeline*> timelines = _timelines;
    for (Timeline* t : timelines) t->stepToFrame(frameIndex);
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < _startFrame || frameIndex > _endFrame) return;
    _currentFrame = frameIndex;
    _time = float(_currentFrame) * _frameInternal;
    gotoFrame(frameIndex);
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    _startFrame = _currentFrame = startIndex;
    _endFrame = _duration;
    _time = float(_currentFrame) * _frameInternal;
    _playing = false;
    gotoFrame(startIndex);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) {
    gotoFrameAndPause(startIndex);
    _loop = true;
    _playing = true;
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    if (IsAnimationInfoExists(info.name)) return;
    _animationInfos.push_back(info);
}

void ActionTimeline::removeAnimationInfo(std::string animationName) {
    for (auto it = _animationInfos.begin(); it != _animationInfos.end(); ++it) {
        if (it->name == animationName) {
            _animationInfos.erase(it);
            return;
        }
    }
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& animationName) {
    for (const AnimationInfo& info : _animationInfos)
        if (info.name == animationName) return true;
    return false;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& animationName) {
    for (const AnimationInfo& info : _animationInfos)
        if (info.name == animationName) return info;
    return AnimationInfo();
}

// A named range plays from its start to its end (an end below zero: the
// timeline's duration); an unknown name plays nothing.
void ActionTimeline::play(std::string animationName, bool loop) {
    if (!IsAnimationInfoExists(animationName)) return;
    AnimationInfo info = getAnimationInfo(animationName);
    gotoFrameAndPause(info.startIndex);
    _endFrame = info.endIndex < 0 ? _duration : info.endIndex;
    _loop = loop;
    _playing = true;
}

// A timeline given a node keeps it. One without takes the node of the
// target's tree (the target first, then its descendants in child order)
// whose tag record carries the timeline's action tag, else the target: so
// one action timeline animates a tree of nodes. A node picked at an earlier
// start is picked again, for this target.
void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (!target) return;
    std::unordered_map<int, Node*> tagged;
    bool walked = false;
    for (Timeline* t : _timelines) {
        if (t->hasOwnNode()) continue;
        if (!walked) {
            walked = true;
            // A walk with its own stack: a script can build a tree of any depth.
            std::vector<Node*> pending{target};
            while (!pending.empty()) {
                Node* node = pending.back();
                pending.pop_back();
                if (auto* data = dynamic_cast<ActionTimelineData*>(node->getUserObject()))
                    tagged.emplace(data->getActionTag(), node);
                const auto& children = node->getChildren();
                for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
            }
        }
        auto found = tagged.find(t->getActionTag());
        t->setNodeFromAction(found != tagged.end() ? found->second : target);
    }
}

void ActionTimeline::step(float delta) {
    if (!_playing || _timelines.empty() || _duration == 0) return;
    _time += delta * _timeSpeed;
    int frame = clampToInt32(_time / _frameInternal, 0);  // any speed a script sets
    if (frame == _currentFrame) return;
    retain();
    const bool hadTarget = getTarget() != nullptr;
    _currentFrame = frame;
    if (_currentFrame > _endFrame) {
        // A step that passes the end frame (a speed above 1, a long frame)
        // still shows it, and tells the events on the way, before the play
        // ends or loops back.
        _currentFrame = _endFrame;
        stepToFrame(_endFrame);
        if (_lastFrameListener) {
            std::function<void()> last = _lastFrameListener;
            last();
        }
        if (_loop) {
            _currentFrame = _startFrame;
            _time = float(_startFrame) * _frameInternal;
            // Stopped from inside (by an end-frame event or the last-frame
            // call), it drives its nodes no more: they may be gone.
            if (!hadTarget || getTarget()) gotoFrame(_currentFrame);
        } else {
            _playing = false;
        }
    } else {
        stepToFrame(_currentFrame);
    }
    release();
}

Action* ActionTimeline::clone() const {
    ActionTimeline* a = create();
    a->_duration = _duration;
    a->_timeSpeed = _timeSpeed;
    for (Timeline* t : _timelines) a->addTimeline(t->clone());
    return a;
}

} // namespace timeline

} // namespace cocostudio
