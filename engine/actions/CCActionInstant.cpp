/*
 * Instant actions that do all their work in one step: step applies update at full progress and
 * marks the action done. Hide and Show set visibility and reverse into each other, FlipX and FlipY
 * act only on sprite targets, and CallFunc and CallFuncN run a callback. Factories allocate with
 * nothrow and autorelease, and return null when allocation or init fails. CallFuncN keeps a
 * callback that is replaced during its own call alive until the outermost call returns.
 */
#include "actions/CCActionInstant.h"
#include "base/lv_core_shells.h"
#include "base/CCRefHold.h"

cocos2d::ActionInstant::~ActionInstant() {
}

namespace cocos2d {

void ActionInstant::step(float dt) {
    (void)dt;
    // update may call a script callback that drops this action.
    RefHold<ActionInstant> self(this);
    // The given dt is ignored: progress is always full, so a zero or huge delta gives the same
    // result.
    update(1.0f);
    _done = true;
}
} // namespace cocos2d

cocos2d::Hide* cocos2d::Hide::create() {
    auto* ret = new (std::nothrow) Hide();
    if (ret) ret->autorelease();
    return ret;
}

cocos2d::Hide::~Hide() {
}

void cocos2d::Hide::update(float time) {
    (void)time;
    if (_target) _target->setVisible(false);
}

cocos2d::Hide* cocos2d::Hide::clone() const { return Hide::create(); }

cocos2d::ActionInstant* cocos2d::Hide::reverse() const { return Show::create(); }

cocos2d::Show* cocos2d::Show::create() {
    auto* ret = new (std::nothrow) Show();
    if (ret) ret->autorelease();
    return ret;
}

cocos2d::Show::~Show() {
}

void cocos2d::Show::update(float time) {
    (void)time;
    if (_target) _target->setVisible(true);
}

cocos2d::Show* cocos2d::Show::clone() const { return Show::create(); }

cocos2d::ActionInstant* cocos2d::Show::reverse() const { return Hide::create(); }

cocos2d::CallFunc::~CallFunc() {
}

namespace cocos2d {

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* ret = new (std::nothrow) CallFunc();
    if (ret && ret->initWithFunction(func)) {
        ret->autorelease();
        return ret;
    }
    // Covers both failures: deleting null does nothing, and an object whose init failed is freed
    // before autorelease.
    delete ret;
    return nullptr;
}

CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }
} // namespace cocos2d

namespace cocos2d {

FlipX::~FlipX() {
}

FlipX* FlipX::create(bool x) {
    auto* ret = new (std::nothrow) FlipX();
    if (!ret) return nullptr;
    ret->initWithFlipX(x);
    ret->autorelease();
    return ret;
}

bool FlipX::initWithFlipX(bool x) {
    _flipX = x;
    return true;
}

void FlipX::update(float time) {
    (void)time;
    // The cast yields null for any non-sprite target, so such targets are left unchanged.
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedX(_flipX);
}

FlipX* FlipX::clone() const { return FlipX::create(_flipX); }

// Reverse sets the opposite flag rather than restoring a prior state: FlipX(true) reverses to
// FlipX(false) even if the sprite was already flipped.
FlipX* FlipX::reverse() const { return FlipX::create(!_flipX); }

FlipY::~FlipY() {
}

FlipY* FlipY::create(bool y) {
    auto* ret = new (std::nothrow) FlipY();
    if (!ret) return nullptr;
    ret->initWithFlipY(y);
    ret->autorelease();
    return ret;
}

bool FlipY::initWithFlipY(bool y) {
    _flipY = y;
    return true;
}

void FlipY::update(float time) {
    (void)time;
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedY(_flipY);
}

FlipY* FlipY::clone() const { return FlipY::create(_flipY); }

FlipY* FlipY::reverse() const { return FlipY::create(!_flipY); }

} // namespace cocos2d

cocos2d::Place::~Place() {
}

cocos2d::ToggleVisibility* cocos2d::ToggleVisibility::create() {
    auto* ret = new (std::nothrow) ToggleVisibility();
    if (ret) ret->autorelease();
    return ret;
}

cocos2d::ToggleVisibility::~ToggleVisibility() {
}


cocos2d::RemoveSelf::~RemoveSelf() {
}

cocos2d::CallFuncN::~CallFuncN() {
}

namespace cocos2d {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* ret = new (std::nothrow) CallFuncN();
    if (ret && ret->initWithFunction(func)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}
CallFuncN* CallFuncN::create(std::unique_ptr<CallFuncCallee> callee) {
    auto* ret = new (std::nothrow) CallFuncN();
    if (ret && ret->initWithCallee(std::move(callee))) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// Only while a call is in progress, the running callee or function is moved aside rather than
// destroyed. The caller then resets or overwrites it without freeing code that is still executing.
void CallFuncN::retire() {
    if (_calling == 0) return;
    if (_callee) _retiredCallees.push_back(std::move(_callee));
    if (_functionN) _retiredFunctions.push_back(std::move(_functionN));
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    // Copy first: func may refer to _functionN itself, which retire() moves away.
    std::function<void(Node*)> next = func;
    retire();
    _callee.reset();
    _functionN = std::move(next);
    return true;
}

bool CallFuncN::initWithCallee(std::unique_ptr<CallFuncCallee> callee) {
    retire();
    _functionN = nullptr;
    _callee = std::move(callee);
    return true;
}

void CallFuncN::execute() {
    // The callback may drop this action's last owner (re-initialise the
    // sequence that holds it, say).
    RefHold<CallFuncN> self(this);
    // Counts nested calls, since a callback can call execute again.
    ++_calling;
    if (_callee)
        _callee->call(_target);
    else if (_functionN)
        _functionN(_target);
    // Only the outermost call frees retired callbacks. Example: the callback calls
    // initWithFunction, its std::function moves to _retiredFunctions, and it is destroyed here
    // once the count drops from 1 to 0.
    if (--_calling == 0) {
        _retiredCallees.clear();
        _retiredFunctions.clear();
    }
}

void CallFuncN::prefetch(int levels) const {
    // Only a callee is prefetched. Level 1 touches the first 64 bytes of the object, and deeper
    // levels let the callee prefetch itself.
    if (levels < 1 || !_callee) return;
    if (levels == 1)
        prefetchObject(_callee.get(), 64);
    else
        _callee->prefetch();
}

CallFuncN* CallFuncN::clone() const {
    // A callee takes precedence and is deep-copied. Otherwise the function is copied, even if it
    // is empty.
    return _callee ? CallFuncN::create(_callee->copy()) : CallFuncN::create(_functionN);
}
} // namespace cocos2d
