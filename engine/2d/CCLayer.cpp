#include "2d/CCLayer.h"
#include "base/lv_core_shells.h"

cocos2d::Layer* cocos2d::Layer::create() {
    auto* ret = new (std::nothrow) Layer();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::Layer::~Layer() {
}

cocos2d::__LayerRGBA* cocos2d::__LayerRGBA::create() {
    auto* ret = new (std::nothrow) __LayerRGBA();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::__LayerRGBA::~__LayerRGBA() {
}

cocos2d::LayerMultiplex::~LayerMultiplex() {
}

cocos2d::LayerColor* cocos2d::LayerColor::create() {
    auto* ret = new (std::nothrow) LayerColor();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::LayerColor::~LayerColor() {
}

cocos2d::LayerGradient* cocos2d::LayerGradient::create() {
    auto* ret = new (std::nothrow) LayerGradient();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::LayerGradient::~LayerGradient() {
}

