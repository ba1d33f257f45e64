/*
 * Keeps the window frame size, the game's design size and the resolution policy that fits one into
 * the other. Every setter first checks that its size is positive and finite, then calls
 * updateDesignResolutionSize(), which derives the x and y scales and the centred viewport
 * rectangle. It also rebuilds the director's projection when this is the director's view. The
 * visible size and origin are computed from those results. rememberWindowSettings() records the
 * frame, zoom and name that reset() later restores.
 */
#include "platform/CCGLView.h"
#include "base/CCDirector.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace cocos2d {

// Red 5, green 6, blue 5, alpha 0, depth 16, stencil 0, in field order. One static is shared by
// every view.
GLContextAttrs GLView::_glContextAttrs = {5, 6, 5, 0, 16, 0};

GLView::GLView()
    : _scaleX(1.0f), _scaleY(1.0f), _frameZoomFactor(1.0f), _resolutionPolicy(ResolutionPolicy::UNKNOWN) {}

GLView::~GLView() {}

// Sleeps at most one millisecond: a request of 0.016 s sleeps 0.001 s, and zero or a negative
// value returns at once.
void GLView::waitEvents(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 0.001)));
}

void GLView::setGLContextAttrs(const GLContextAttrs& glContextAttrs) { _glContextAttrs = glContextAttrs; }
GLContextAttrs GLView::getGLContextAttrs() { return _glContextAttrs; }

namespace {
// Also rejects NaN, for which every comparison is false.
bool usableSize(float width, float height) {
    return width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height);
}
} // namespace

// The design size follows the frame only while there is no policy or no design size yet.
void GLView::setFrameSize(float width, float height) {
    if (!usableSize(width, height)) return;
    _screenSize = Size(width, height);
    if (_resolutionPolicy == ResolutionPolicy::UNKNOWN || _designResolutionSize.equals(Size::ZERO))
        _designResolutionSize = _screenSize;
    updateDesignResolutionSize();
}

// Unlike setFrameSize, this keeps an existing design size even without a policy, so the scene is
// stretched over the new frame.
void GLView::followWindowFrame(float width, float height) {
    if (!usableSize(width, height)) return;
    _screenSize = Size(width, height);
    if (_designResolutionSize.equals(Size::ZERO)) _designResolutionSize = _screenSize;
    updateDesignResolutionSize();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!usableSize(width, height)) return;
    // Relies on the enum order EXACT_FIT..FIXED_WIDTH, so UNKNOWN is refused.
    if (int(policy) < int(ResolutionPolicy::EXACT_FIT) || int(policy) > int(ResolutionPolicy::FIXED_WIDTH)) return;
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = policy;
    updateDesignResolutionSize();
}

// Example: a 1280x720 frame with a 960x640 design gives scales 1.333 and 1.125. SHOW_ALL uses
// 1.125 for both, a 1080x720 viewport at x 100. NO_BORDER uses 1.333, a 1280x853.3 viewport at y
// -66.7. FIXED_HEIGHT widens the design to ceil(1280/1.125) = 1138. An unset size returns early
// and keeps the old scales.
void GLView::updateDesignResolutionSize() {
    if (_screenSize.width <= 0 || _screenSize.height <= 0 || _designResolutionSize.width <= 0 ||
        _designResolutionSize.height <= 0) {
        return;
    }
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
    case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
        break;
    // EXACT_FIT and UNKNOWN keep the independent scales, stretching the design over the whole
    // frame.
    default: break;
    }
    float vpW = _designResolutionSize.width * _scaleX, vpH = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_screenSize.width - vpW) / 2, (_screenSize.height - vpH) / 2, vpW, vpH);
    // The director's projection covers the design size: made again for the new one.
    Director* director = Director::getInstance();
    if (director->getOpenGLView() == this) director->setGLDefaultValues();
}

// Only NO_BORDER crops. With the numbers above, 1280/1.333 x 720/1.333 = 960x540 is visible, at
// origin (0, 50).
Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                    (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

// The negated comparison also refuses NaN.
bool GLView::setContentScaleFactor(float scaleFactor) {
    if (!(scaleFactor > 0)) return false;
    _contentScaleFactor = scaleFactor;
    return true;
}

// With scale 1.125 and viewport origin x 100, a point x of 10 maps to 111.25 pixels.
void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    _glViewport.setRect(x * _scaleX + _viewPortRect.origin.x, y * _scaleY + _viewPortRect.origin.y, w * _scaleX,
                        h * _scaleY);
}

// Stored unscaled, in points, and stays enabled until reset().
void GLView::setScissorInPoints(float x, float y, float w, float h) {
    _scissorRect.setRect(x, y, w, h);
    _scissorEnabled = true;
}

Rect GLView::getScissorRect() const { return _scissorRect; }

void GLView::rememberWindowSettings() {
    _windowSettingsKept = true;
    _windowFrameSize = _screenSize;
    _windowFrameZoomFactor = _frameZoomFactor;
    _windowViewName = _viewName;
}

// The frame is restored before the design size is set equal to it. With policy UNKNOWN, the update
// then yields scale 1 and a viewport covering the whole frame.
void GLView::reset() {
    if (_windowSettingsKept) {
        _screenSize = _windowFrameSize;
        _frameZoomFactor = _windowFrameZoomFactor;
        _viewName = _windowViewName;
    }
    _contentScaleFactor = 1.0f;
    _scissorEnabled = false;
    _scissorRect = Rect::ZERO;
    _glViewport = Rect::ZERO;
    _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    _designResolutionSize = _screenSize;
    _scaleX = _scaleY = 1.0f;
    _viewPortRect = Rect::ZERO;
    updateDesignResolutionSize();
}

} // namespace cocos2d
