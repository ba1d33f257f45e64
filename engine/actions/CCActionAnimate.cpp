// The frame step of Animate: which frame of the animation a sprite shows at
// each point of the action's time.
#include <cmath>
#include "2d/CCAnimation.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "actions/CCActionInterval.h"

namespace cocos2d {

Animate* Animate::create(Animation* animation) {
    auto* ret = new (std::nothrow) Animate();
    if (ret && ret->initWithAnimation(animation)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    float singleDuration = animation->getDuration();
    // The duration is one pass times the loop count, so a 2 s animation with 3 loops runs for 6 s.
    if (!ActionInterval::initWithDuration(singleDuration * float(animation->getLoops()))) return false;
    setAnimation(animation);
    _nextFrame = 0;
    // An index of -1 means no frame has been shown yet.
    _currFrameIndex = -1;
    _executedLoops = 0;
    _splitTimes.clear();
    float total = animation->getTotalDelayUnits();
    float accumulated = 0;
    for (AnimationFrame* f : animation->getFrames()) {
        // Each frame's start is stored as a fraction of one loop. Delay units of 1, 2 and 1 (total
        // 4) give 0, 0.25 and 0.75. With a total of 0, every split is 0.
        _splitTimes.push_back(total > 0 ? accumulated / total : 0.0f);
        accumulated += f->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const {
    if (!_animation) return nullptr;
    Animation* copy = _animation->clone();
    return copy ? Animate::create(copy) : nullptr;
}

Animate* Animate::reverse() const {
    if (!_animation) return nullptr;
    Vector<AnimationFrame*> frames;
    const Vector<AnimationFrame*>& old = _animation->getFrames();
    // The frames are cloned in reverse order. The delay per unit, loop count and restore flag are
    // kept, so the splits come from the reversed delays.
    for (ssize_t i = old.size() - 1; i >= 0; --i) {
        AnimationFrame* c = old.at(i)->clone();
        if (c) frames.pushBack(c);
    }
    Animation* a = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!a) return nullptr;
    a->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(a);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalFrame.clear();
    Sprite* sprite = dynamic_cast<Sprite*>(target);
    // The current frame is saved only when the animation restores it and the sprite has one.
    if (sprite && _animation && _animation->getRestoreOriginalFrame() && sprite->getSpriteFrame())
        _originalFrame.pushBack(sprite->getSpriteFrame());
    _nextFrame = 0;
    _currFrameIndex = -1;
    _executedLoops = 0;
}

void Animate::stop() {
    Sprite* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite && _animation && _animation->getRestoreOriginalFrame() && !_originalFrame.empty())
        sprite->setSpriteFrame(_originalFrame.at(0));
    _originalFrame.clear();
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!_animation) return;
    // At t = 1 the loop maths is skipped, because fmod would give 0. Keeping 1 lets every
    // remaining frame apply at the end.
    if (t < 1.0f) {
        // Which loop this is, and how far into it.
        t *= float(_animation->getLoops());
        // With 3 loops, t = 0.5 becomes 1.5, which is loop 1 at 0.5 within it.
        unsigned int loopNumber = unsigned(t);
        // Entering a later loop restarts at frame 0. The count rises by one per update.
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    Sprite* sprite = dynamic_cast<Sprite*>(_target);
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    // Only indices present in both the frames and the splits are used.
    int count = int(std::min<size_t>(size_t(frames.size()), _splitTimes.size()));
    // Every frame from _nextFrame whose start is at or before t is applied in turn. A large step
    // can pass several frames, and the last one is left showing.
    for (int i = _nextFrame; i < count; ++i) {
        if (_splitTimes[size_t(i)] > t) break;
        _currFrameIndex = i;
        if (sprite) sprite->setSpriteFrame(frames.at(i)->getSpriteFrame());
        _nextFrame = i + 1;
    }
}

} // namespace cocos2d
