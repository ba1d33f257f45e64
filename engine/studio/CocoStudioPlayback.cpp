// Playback forms beside the main ones: the timeline's play forms with their
// own ranges, and the frame kinds that take or drive their node in their own
// way.
#include "studio/CocoStudio.h"

#include "2d/CCSprite.h"

using namespace cocos2d;

namespace cocostudio {
namespace timeline {

// --- frames with a node of their own kind

void TextureFrame::setNode(Node* node) {
    Frame::setNode(node);
    _sprite = dynamic_cast<Sprite*>(node);
}

// An event tells its timeline's action, not its node: the node is only kept.
void EventFrame::setNode(Node* node) { Frame::setNode(node); }

// A rotation-skew key: the skew frame's values and tween, on the rotation
// skew. The tween goes only towards a next key of the same kind (a plain skew
// key holds skew, not rotation).
void RotationSkewFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setRotationSkewX(_skewX);
    _node->setRotationSkewY(_skewY);
    auto* next = dynamic_cast<RotationSkewFrame*>(nextFrame);
    _betweenSkewX = _tween && next ? next->_skewX - _skewX : 0;
    _betweenSkewY = _tween && next ? next->_skewY - _skewY : 0;
}

void RotationSkewFrame::apply(float percent) {
    if (!_node || !_tween) return;
    _node->setRotationSkewX(_skewX + percent * _betweenSkewX);
    _node->setRotationSkewY(_skewY + percent * _betweenSkewY);
}

// --- ActionTimeline play forms

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, _duration, loop); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

// Plays from `currentFrameIndex` within [startIndex, endIndex]; a loop goes
// back to startIndex.
void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    _startFrame = startIndex;
    _endFrame = endIndex;
    _currentFrame = currentFrameIndex;
    _time = float(_currentFrame) * _frameInternal;
    _loop = loop;
    _playing = true;
    gotoFrame(currentFrameIndex);
}

} // namespace timeline
} // namespace cocostudio
