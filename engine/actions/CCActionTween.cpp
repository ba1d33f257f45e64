/*
 * Tweens a named value over time: each step hands its target, when that target is an
 * ActionTweenDelegate, a value moving from `from` to `to` with the key. create builds and
 * autoreleases an instance, startWithTarget computes the span, and update reports progress. clone
 * copies the action, and reverse swaps the ends.
 */
#include "actions/CCActionTween.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

ActionTween::~ActionTween() {
}

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    auto* ret = new (std::nothrow) ActionTween();
    if (!ret) return nullptr;
    if (!ret->initWithDuration(duration, key, from, to)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _key = key;
    _from = from;
    _to = to;
    return true;
}

ActionTween* ActionTween::clone() const { return ActionTween::create(_duration, _key, _from, _to); }

ActionTween* ActionTween::reverse() const { return ActionTween::create(_duration, _key, _to, _from); }

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The span is set here, so update must come after start.
    _delta = _to - _from;
}

void ActionTween::update(float time) {
    // Value is to minus delta times (1 - time): from 0 to 10 at time 0.25 gives 10 - 10 × 0.75 =
    // 2.5. Targets of other types are skipped.
    if (auto* delegate = dynamic_cast<ActionTweenDelegate*>(_target))
        delegate->updateTweenAction(_to - _delta * (1.0f - time), _key);
}

} // namespace cocos2d
