// The slider: bar, progress bar and ball sprites; a press or a drag on it
// sets the percentage from the touch's place along the bar.
#include "ui/UISlider.h"

#include <cmath>
#include <new>

#include "base/CCTouch.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UISpriteTexture.h"

namespace cocos2d {
namespace ui {

// Releases the listener retained by addEventListenerSlider, so a registered target stays alive
// until the slider is destroyed or the listener is replaced.
Slider::~Slider() {
    if (_sliderEventListener) _sliderEventListener->release();
}

// If init fails, the object is deleted and nullptr is returned; otherwise it is autoreleased, so a
// caller that keeps it must retain it or add it to a parent.
Slider* Slider::create() {
    Slider* s = new (std::nothrow) Slider();
    if (s && s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Slider* Slider::create(const std::string& barTextureName, const std::string& normalBallTextureName,
                       TextureResType resType) {
    // The slider is returned even if a texture fails to load; the load functions skip empty names,
    // so an empty name leaves that part without a renderer.
    Slider* s = create();
    if (!s) return nullptr;
    s->loadBarTexture(barTextureName, resType);
    s->loadSlidBallTextureNormal(normalBallTextureName, resType);
    return s;
}

Ref* Slider::createInstance() { return create(); }
Widget* Slider::createCloneInstance() { return create(); }

bool Slider::init() {
    if (!Widget::init()) return false;
    // Touch is switched on here so that the touch handlers below can set the percentage.
    setTouchEnabled(true);
    return true;
}

// Creates the sprite on first use and adds it as a protected child at z. The caller's pointer is
// set through the reference, so later loads reuse the same sprite.
Sprite* Slider::ensureRenderer(Sprite*& renderer, int z) {
    if (!renderer) {
        renderer = Sprite::create();
        if (renderer) addProtectedChild(renderer, z, -1);
        keepRenderer(renderer);
    }
    return renderer;
}

Scale9Sprite* Slider::ensureBarRenderer(Scale9Sprite*& renderer, int z) {
    if (!renderer) {
        renderer = Scale9Sprite::create();
        if (renderer) addProtectedChild(renderer, z, -1);
        keepRenderer(renderer);
    }
    return renderer;
}

void Slider::loadBarTexture(const std::string& fileName, TextureResType resType) {
    if (fileName.empty()) return;
    _textureFile = fileName;
    // Z orders -3, -2 and -1 put the bar under the progress bar, and both under the balls.
    Scale9Sprite* bar = ensureBarRenderer(_barRenderer, -3);
    if (!bar) return;
    // The insets are set before the load because loadScale9Texture passes the sprite's current cap
    // insets on to the new texture.
    bar->setCapInsets(_capInsetsBarRenderer);
    loadScale9Texture(bar, fileName, resType);
    // Without scale9, or while the slider still has no size, the slider takes the bar image's
    // size. For example, a 200x20 image makes the slider 200x20.
    if (!_scale9Enabled || _contentSize.equals(Size::ZERO)) {
        ProtectedNode::setContentSize(bar->getOriginalSize());
        _customSize = bar->getOriginalSize();
    }
    // The closing setPercent in each loader lays out every part again, including parts loaded
    // earlier, for the current size and percentage.
    setPercent(_percent);
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType resType) {
    if (fileName.empty()) return;
    Scale9Sprite* progress = ensureBarRenderer(_progressBarRenderer, -2);
    if (!progress) return;
    progress->setCapInsets(_capInsetsProgressBarRenderer);
    loadScale9Texture(progress, fileName, resType);
    // With its anchor at the left middle and setPercent placing it at x 0, the progress bar grows
    // rightward from the slider's left edge.
    progress->setAnchorPoint(Vec2(0.0f, 0.5f));
    setPercent(_percent);
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType texType) {
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

void Slider::loadSlidBallTextureNormal(const std::string& normal, TextureResType resType) {
    if (normal.empty()) return;
    if (Sprite* s = ensureRenderer(_slidBallNormalRenderer, -1)) loadSpriteTexture(s, normal, resType);
    setPercent(_percent);
}

void Slider::loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType) {
    if (pressed.empty()) return;
    // The pressed and disabled balls start hidden, so after loading only the normal ball shows.
    if (Sprite* s = ensureRenderer(_slidBallPressedRenderer, -1)) {
        loadSpriteTexture(s, pressed, resType);
        s->setVisible(false);
    }
    setPercent(_percent);
}

void Slider::loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType) {
    if (disabled.empty()) return;
    if (Sprite* s = ensureRenderer(_slidBallDisabledRenderer, -1)) {
        loadSpriteTexture(s, disabled, resType);
        s->setVisible(false);
    }
    setPercent(_percent);
}

void Slider::setCapInsets(const Rect& capInsets) {
    setCapInsetsBarRenderer(capInsets);
    setCapInsetProgressBarRebderer(capInsets);
}

// Clamps first, so 150 becomes 100 and -5 becomes 0. Then every part is placed from the stored
// value. For example, a 200-wide slider at 25 puts the ball at x 50.
void Slider::setPercent(int percent) {
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    _percent = percent;
    Vec2 ball = getBallPosition();
    for (Sprite* s : {_slidBallNormalRenderer, _slidBallPressedRenderer, _slidBallDisabledRenderer})
        if (s) s->setPosition(ball);
    if (_barRenderer) {
        _barRenderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
        _barRenderer->setScale9Enabled(_scale9Enabled);
        // With scale9, the bar is stretched to the slider's size; without it, the bar keeps its
        // image size and stays centred.
        _barRenderer->setPreferredSize(_scale9Enabled ? _contentSize : _barRenderer->getOriginalSize());
    }
    if (_progressBarRenderer) {
        _progressBarRenderer->setPosition(Vec2(0.0f, _contentSize.height / 2));
        _progressBarRenderer->setScale9Enabled(_scale9Enabled);
        // The width of the filled part: 200 * 25 / 100 = 50.
        const float width = _contentSize.width * percent / 100.0f;
        if (_scale9Enabled) {
            // ScaleX is reset because an earlier non-scale9 layout may have left the sprite
            // scaled. The width then comes only from the preferred size.
            _progressBarRenderer->setScaleX(1.0f);
            _progressBarRenderer->setPreferredSize(Size(width, _contentSize.height));
        } else {
            const Size& ps = _progressBarRenderer->getOriginalSize();
            _progressBarRenderer->setPreferredSize(ps);
            // Without scale9, the image is scaled instead. A 100-wide image at a width of 50 gets
            // scaleX 0.5. A zero-width image is left unscaled to avoid dividing by zero.
            if (ps.width > 0) _progressBarRenderer->setScaleX(width / ps.width);
        }
    }
}

void Slider::setScale9Enabled(bool able) {
    _scale9Enabled = able;
    setPercent(_percent);
}

void Slider::setCapInsetsBarRenderer(const Rect& capInsets) {
    _capInsetsBarRenderer = capInsets;
    if (_barRenderer) _barRenderer->setCapInsets(capInsets);
}

void Slider::setCapInsetProgressBarRebderer(const Rect& capInsets) {
    _capInsetsProgressBarRenderer = capInsets;
    if (_progressBarRenderer) _progressBarRenderer->setCapInsets(capInsets);
}

// After a resize, setPercent moves the ball and resizes both bars for the new width.
void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    setPercent(_percent);
}

Vec2 Slider::getBallPosition() const {
    return Vec2(_contentSize.width * _percent / 100.0f, _contentSize.height / 2.0f);
}

// The bar takes touches over its own bounds and over the ball's.
bool Slider::hitTest(const Vec2& pt) {
    if (Widget::hitTest(pt)) return true;
    // The ball can stand out past the bar's bounds. This check catches a touch there by testing
    // the point in the ball's own space against a rectangle from its origin to its content size.
    if (_slidBallNormalRenderer) {
        Vec2 local;
        const Size& bs = _slidBallNormalRenderer->getContentSize();
        if (_slidBallNormalRenderer->convertViewPointToNodeSpace(pt, &local) &&
            Rect(0, 0, bs.width, bs.height).containsPoint(local))
            return true;
    }
    return false;
}

int Slider::percentFromPoint(const Vec2& nodeLocation) const {
    // A slider with no width maps every point to 0 rather than dividing by zero.
    if (_contentSize.width <= 0) return 0;
    float p = nodeLocation.x / _contentSize.width * 100.0f;
    // A NaN position keeps the current percentage.
    if (std::isnan(p)) return _percent;
    if (p < 0) p = 0;
    if (p > 100) p = 100;
    // The value is clamped and truncated. With a width of 200, x 150 gives 75, x 75.9 gives 37,
    // and x -10 gives 0.
    return int(p);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    // The retain and release around the handler keep the slider alive if a listener removes it
    // while the event runs.
    retain();
    bool pass = Widget::onTouchBegan(touch, event);
    if (_highlight) {
        // _touchBeganPosition is read after the base call. The percentage changes only while the
        // slider is highlighted.
        setPercent(percentFromPoint(convertToNodeSpace(_touchBeganPosition)));
        percentChangedEvent();
    }
    release();
    return pass;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    retain();
    _touchMovePosition = touch->getLocation();
    // Every move sets the percentage and fires the event before the base handler runs.
    setPercent(percentFromPoint(convertToNodeSpace(_touchMovePosition)));
    percentChangedEvent();
    Widget::onTouchMoved(touch, event);
    release();
}

void Slider::percentChangedEvent() {
    retain();
    if (_eventCallback) {
        // The callback is copied before it runs, so a callback that replaces _eventCallback does
        // not destroy the function that is still executing. The std::function callback fires
        // first, then the selector.
        ccSliderCallback callback = _eventCallback;
        callback(this, EventType::ON_PERCENTAGE_CHANGED);
    }
    if (_sliderEventListener && _sliderEventSelector) {
        Ref* target = _sliderEventListener;
        SEL_SlidPercentChangedEvent selector = _sliderEventSelector;
        // The target is held during the call, so it survives if the selector replaces or clears
        // the listener.
        target->retain();
        (target->*selector)(this, int(SliderEventType::SLIDER_PERCENTCHANGED));
        target->release();
    }
    release();
}

void Slider::addEventListenerSlider(Ref* target, SEL_SlidPercentChangedEvent selector) {
    // The new target is retained before the old one is released, so registering the same target
    // again never drops its count to zero. A null target clears the listener.
    if (target) target->retain();
    if (_sliderEventListener) _sliderEventListener->release();
    _sliderEventListener = target;
    _sliderEventSelector = selector;
}

void Slider::addEventListener(const ccSliderCallback& callback) {
    _eventCallback = callback;
}

Node* Slider::getVirtualRenderer() { return _barRenderer; }

void Slider::copySpecialProperties(Widget* widget) {
    Slider* slider = dynamic_cast<Slider*>(widget);
    if (!slider) return;
    _scale9Enabled = slider->_scale9Enabled;
    // Scale9 is copied first because loadBarTexture uses it to decide whether the slider takes the
    // bar image's size. The percentage is set last, once the textures and insets are in place.
    loadBarTexture(slider->_textureFile);
    setCapInsetsBarRenderer(slider->_capInsetsBarRenderer);
    setCapInsetProgressBarRebderer(slider->_capInsetsProgressBarRenderer);
    _zoomScale = slider->_zoomScale;
    _eventCallback = slider->_eventCallback;
    setPercent(slider->_percent);
}

} // namespace ui
} // namespace cocos2d
