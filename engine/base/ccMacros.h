/*
 * Macros for null-checked deletion and reference counting, logging and assertions over
 * cocos2d::log, angle conversion, std::bind adapters for member callbacks, and copy suppression.
 */
#pragma once
// Small helper macros of the engine.
#include <cassert>
#include <functional>
#include "base/CCConsole.h"

// Deleting a null pointer is a no-op, so no test is needed. The pointer is nulled so it cannot be
// deleted twice.
#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { if (p) { delete[] (p); (p) = nullptr; } } while (0)
#define CC_SAFE_FREE(p) do { if (p) { free(p); (p) = nullptr; } } while (0)
// The pointer keeps its value after the release; use CC_SAFE_RELEASE_NULL when it stays reachable.
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
// Expands to a bare break, so it only works inside a loop or a do-while block.
#define CC_BREAK_IF(cond) if (cond) break

// The condition is evaluated in every build, and a failure is logged even when NDEBUG removes the
// assert.
#define CCASSERT(cond, msg) do { if (!(cond)) { cocos2d::log("Assert failed: %s", msg); assert(cond); } } while (0)
#define CC_ASSERT(cond) assert(cond)
#define CCLOG(...) cocos2d::log(__VA_ARGS__)
#define CCLOGERROR(...) cocos2d::log(__VA_ARGS__)
#define CCLOGWARN(...) cocos2d::log(__VA_ARGS__)
// Expands to nothing, so its arguments are never evaluated.
#define CCLOGINFO(...) do {} while (0)

// Multiplies by pi/180 and 180/pi.
#define CC_DEGREES_TO_RADIANS(a) ((a) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(a) ((a) * 57.29577951f)

// Binds member function sel to target and adds one placeholder per numbered argument, followed by
// any fixed arguments. For example, CC_CALLBACK_1(Foo::onTouch, this) becomes
// std::bind(&Foo::onTouch, this, _1).
#define CC_CALLBACK_0(sel, target, ...) std::bind(&sel, target, ##__VA_ARGS__)
#define CC_CALLBACK_1(sel, target, ...) std::bind(&sel, target, std::placeholders::_1, ##__VA_ARGS__)
#define CC_CALLBACK_2(sel, target, ...) \
    std::bind(&sel, target, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
#define CC_CALLBACK_3(sel, target, ...) \
    std::bind(&sel, target, std::placeholders::_1, std::placeholders::_2, std::placeholders::_3, ##__VA_ARGS__)

// Declares `static T* create()` that makes an autoreleased, initialised object.
#define CREATE_FUNC(__TYPE__)                 \
    static __TYPE__* create() {               \
        __TYPE__* pRet = new (std::nothrow) __TYPE__(); \
        if (pRet && pRet->init()) {           \
            pRet->autorelease();              \
            return pRet;                      \
        }                                     \
        delete pRet;                          \
        return nullptr;                       \
    }

#define CC_DISALLOW_COPY_AND_ASSIGN(T) \
    T(const T&) = delete;              \
    T& operator=(const T&) = delete;

#define CC_REPEAT_FOREVER (UINT_MAX - 1)
