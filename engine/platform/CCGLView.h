#pragma once
// The engine's view of the game window. The director draws through it; a
// window implementation derives from it.
#include <string>
#include "base/CCRef.h"
#include "math/CCGeometry.h"
#include "base/ccTypes.h"

namespace cocos2d {

// Bits of the GL context the window is created with.
struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
};

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

class GLView : public Ref {
public:
    GLView();
    ~GLView() override;

    static void setGLContextAttrs(const GLContextAttrs& glContextAttrs);
    static GLContextAttrs getGLContextAttrs();

    // Closes the window; the director calls it when it ends.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual bool windowShouldClose() { return false; }
    virtual void pollEvents() {}
    // Called by the director before drawing a frame (clears the buffers).
    virtual void clearFrame() {}
    // The colour each frame is cleared to.
    virtual void setClearColor(const Color4F& color) { _clearColor = color; }
    virtual const Color4F& getClearColor() const { return _clearColor; }
    virtual void setIMEKeyboardState(bool open) {}

    virtual const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float zoomFactor) { _frameZoomFactor = zoomFactor; }
    virtual float getFrameZoomFactor() const { return _frameZoomFactor; }

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setViewName(const std::string& viewname) { _viewName = viewname; }
    const std::string& getViewName() const { return _viewName; }

protected:
    Color4F _clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    void updateDesignResolutionSize();

    static GLContextAttrs _glContextAttrs;
    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;
    float _scaleX;
    float _scaleY;
    float _frameZoomFactor;
    ResolutionPolicy _resolutionPolicy;
};

} // namespace cocos2d
