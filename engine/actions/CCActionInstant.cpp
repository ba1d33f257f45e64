#include "actions/CCActionInstant.h"
#include "base/lv_core_shells.h"

cocos2d::ActionInstant::~ActionInstant() {
}

namespace cocos2d {

void ActionInstant::step(float dt) {
    (void)dt;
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

cocos2d::Show* cocos2d::Show::create() {
    auto* ret = new (std::nothrow) Show();
    if (ret) ret->autorelease();
    return ret;
}

cocos2d::Show::~Show() {
}

cocos2d::CallFunc::~CallFunc() {
}

namespace cocos2d {

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* ret = new (std::nothrow) CallFunc();
    if (ret && ret->initWithFunction(func)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}
} // namespace cocos2d

cocos2d::FlipX::~FlipX() {
}

cocos2d::FlipY::~FlipY() {
}

cocos2d::Place::~Place() {
}

cocos2d::ToggleVisibility* cocos2d::ToggleVisibility::create() {
    auto* ret = new (std::nothrow) ToggleVisibility();
    if (ret) ret->autorelease();
    return ret;
}

cocos2d::ToggleVisibility::~ToggleVisibility() {
}

cocos2d::RemoveSelf* cocos2d::RemoveSelf::create() {
    auto* ret = new (std::nothrow) RemoveSelf();
    if (ret) ret->autorelease();
    return ret;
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
} // namespace cocos2d

