// Playback forms beside the main ones: a bone's tween played from its
// movement data or sent to a frame, an armature's movements played by their
// indexes, the timeline's play forms with their own ranges, and the frame
// kinds that take their node in their own way.
#include "studio/CocoStudio.h"

#include "2d/CCSprite.h"

using namespace cocos2d;

namespace cocostudio {

// --- Tween

void Tween::play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing) {
    setMovementBoneData(movementBoneData);
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);
}

void Tween::gotoAndPlay(int frameIndex) {
    ProcessBase::gotoFrame(frameIndex);
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;
}

void Tween::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

// --- ArmatureAnimation

// Indexes outside the animation's movements are left out of the list.
void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    if (_animationData) {
        const std::vector<std::string>& all = _animationData->movementNames;
        for (int index : movementIndexes)
            if (index >= 0 && size_t(index) < all.size()) names.push_back(all[size_t(index)]);
    }
    playWithNames(names, durationTo, loop);
}

namespace timeline {

// --- frames with a node of their own kind

void TextureFrame::setNode(Node* node) {
    Frame::setNode(node);
    _sprite = dynamic_cast<Sprite*>(node);
}

// An event tells its timeline's action, not its node: the node is only kept.
void EventFrame::setNode(Node* node) { Frame::setNode(node); }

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
