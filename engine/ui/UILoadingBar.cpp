// The loading bar: its sprite shows the filled part of the bar.
#include "ui/UILoadingBar.h"

#include <cmath>
#include <new>

#include "ui/UIScale9Sprite.h"
#include "ui/UISpriteTexture.h"

namespace cocos2d {
namespace ui {

LoadingBar* LoadingBar::create() {
    LoadingBar* b = new (std::nothrow) LoadingBar();
    // Two-phase creation: an object whose init fails is deleted and null is returned.
    if (b && b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    LoadingBar* b = create();
    if (!b) return nullptr;
    b->loadTexture(textureName, texType);
    // If creation fails, null is returned. Otherwise the texture is loaded before the percentage
    // is set.
    b->setPercent(percentage);
    return b;
}

Ref* LoadingBar::createInstance() { return create(); }
Widget* LoadingBar::createCloneInstance() { return create(); }

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    _barRenderer = Scale9Sprite::create();
    if (_barRenderer) {
        // Anchored at the left middle. updateProgressBar re-anchors the renderer on every update
        // according to the direction.
        _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
        addProtectedChild(_barRenderer, -1, -1);
        keepRenderer(_barRenderer);
    }
    return true;
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    // An empty name, or a missing renderer, changes nothing, and the old texture stays.
    if (texture.empty() || !_barRenderer) return;
    _textureFile = texture;
    _renderBarTexType = texType;
    loadScale9Texture(_barRenderer, texture, texType);
    _barRendererTextureSize = _barRenderer->getOriginalSize();
    // Without scale9, or while no size is set yet, the widget takes the texture's size. With
    // scale9 on and a size set, the widget keeps its size and the bar is sliced to fit it.
    if (!_scale9Enabled || _contentSize.equals(Size::ZERO)) {
        ProtectedNode::setContentSize(_barRendererTextureSize);
        _customSize = _barRendererTextureSize;
    }
    updateProgressBar();
}

void LoadingBar::setPercent(float percent) {
    // The NaN check is needed because every comparison with NaN is false, so NaN would pass both
    // clamps. Examples: 150 becomes 100, and -5 becomes 0.
    if (std::isnan(percent)) return;
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    _percent = percent;
    updateProgressBar();
}

void LoadingBar::setDirection(Direction direction) {
    _direction = direction;
    updateProgressBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    updateProgressBar();
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    // The insets are stored even when there is no renderer to give them to.
    if (_barRenderer) _barRenderer->setCapInsets(capInsets);
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    updateProgressBar();
}

// The bar sprite is shown up to the percentage, anchored at the side the bar
// grows from: sliced to that width of the widget, or scaled along x.
void LoadingBar::updateProgressBar() {
    if (!_barRenderer) return;
    // Example with a widget 200 wide at 30 percent: with scale9 the bar is 60 wide at scaleX 1;
    // without it, the bar keeps its texture size at scaleX 0.3.
    float fraction = _percent / 100.0f;
    _barRenderer->setScale9Enabled(_scale9Enabled);
    if (_scale9Enabled) {
        _barRenderer->setPreferredSize(Size(_contentSize.width * fraction, _contentSize.height));
        fraction = 1.0f;
    } else {
        _barRenderer->setPreferredSize(_barRenderer->getOriginalSize());
    }
    if (_direction == Direction::RIGHT) {
        // RIGHT pins the bar's right edge to the widget's right edge, so the bar grows leftward.
        // LEFT pins its left edge at x = 0.
        _barRenderer->setAnchorPoint(Vec2(1.0f, 0.5f));
        _barRenderer->setPosition(Vec2(_contentSize.width, _contentSize.height / 2));
    } else {
        _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
        _barRenderer->setPosition(Vec2(0.0f, _contentSize.height / 2));
    }
    _barRenderer->setScaleX(fraction);
}

Node* LoadingBar::getVirtualRenderer() { return _barRenderer; }

void LoadingBar::copySpecialProperties(Widget* widget) {
    LoadingBar* bar = dynamic_cast<LoadingBar*>(widget);
    if (!bar) return;
    // _scale9Enabled is copied directly before loadTexture so that loadTexture's size rule sees
    // it. Each setter after it runs updateProgressBar again.
    _scale9Enabled = bar->_scale9Enabled;
    loadTexture(bar->_textureFile, bar->_renderBarTexType);
    setCapInsets(bar->_capInsets);
    setPercent(bar->_percent);
    setDirection(bar->_direction);
}

} // namespace ui
} // namespace cocos2d
