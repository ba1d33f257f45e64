#include "2d/CCLayer.h"
#include "base/lv_core_shells.h"
#include "base/CCConsole.h"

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


namespace cocos2d {

LayerMultiplex* LayerMultiplex::create() { return createWithArray(Vector<Layer*>()); }

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& arrayOfLayers) {
    auto* ret = new (std::nothrow) LayerMultiplex();
    if (ret && ret->initWithArray(arrayOfLayers)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool LayerMultiplex::initWithArray(const Vector<Layer*>& arrayOfLayers) {
    if (!Layer::init()) return false;
    _layers = arrayOfLayers;
    _enabledLayer = 0;
    if (!_layers.empty()) addChild(_layers.at(0));
    return true;
}

void LayerMultiplex::addLayer(Layer* layer) {
    if (layer) _layers.pushBack(layer);
}

void LayerMultiplex::switchTo(int n) {
    if (n < 0 || n >= _layers.size()) {
        log("LayerMultiplex::switchTo: layer %d out of range", n);
        return;
    }
    if (_enabledLayer < _layers.size()) removeChild(_layers.at(_enabledLayer), true);
    _enabledLayer = n;
    addChild(_layers.at(n));
}

// The layer left is not kept apart: it stays in the list (and alive).
void LayerMultiplex::switchToAndReleaseMe(int n) { switchTo(n); }

} // namespace cocos2d
