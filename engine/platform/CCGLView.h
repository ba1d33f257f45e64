#pragma once
// The engine's view of the game window. The director draws through it; a
// window implementation derives from it.
#include <cmath>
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
    // The application's wait until its next frame is due: handles the
    // window's events as they come (input reaches its listeners at once)
    // and returns when `seconds` have passed or sooner (an event, a quit
    // signal). Without a window it sleeps, a millisecond at most.
    virtual void waitEvents(double seconds);
    // Called by the director before drawing a frame (clears the buffers).
    virtual void clearFrame() {}
    // The colour each frame is cleared to.
    virtual void setClearColor(const Color4F& color) { _clearColor = color; }
    virtual const Color4F& getClearColor() const { return _clearColor; }
    virtual void setIMEKeyboardState(bool open) {}

    // The frame is the window's size in points (a window's pixels over its
    // zoom); a window implementation resizes its window to it. Without a
    // design size of the game's (no resolution policy) the design size is
    // the frame, as for a window made that size; with one it stays, fitted
    // into the new frame by its policy. A size that is not positive and
    // finite changes nothing.
    virtual const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);
    // Zoom of the window over the frame; a factor that is not positive and
    // finite is ignored.
    virtual void setFrameZoomFactor(float zoomFactor) {
        if (zoomFactor > 0 && std::isfinite(zoomFactor)) _frameZoomFactor = zoomFactor;
    }
    virtual float getFrameZoomFactor() const { return _frameZoomFactor; }

    // The design size scripts draw in and how it is fitted into the frame.
    // A size that is not positive and finite, or a policy outside
    // EXACT_FIT..FIXED_WIDTH, changes nothing.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Pixels per design unit of the content; true when it was taken.
    virtual bool setContentScaleFactor(float scaleFactor);
    virtual float getContentScaleFactor() const { return _contentScaleFactor; }
    // This desktop view has no retina mode.
    virtual bool isRetinaDisplay() const { return false; }
    virtual int getRetinaFactor() const { return 1; }

    // The design size fitted into the frame, in frame pixels.
    const Rect& getViewPortRect() const { return _viewPortRect; }
    // The rectangle drawn into next, given in points (scaled and offset by
    // the fitted viewport into frame pixels).
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    const Rect& getGLViewport() const { return _glViewport; }
    // The scissor box, in points; enabled once set.
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled() const { return _scissorEnabled; }
    virtual Rect getScissorRect() const;

    virtual void setViewName(const std::string& viewname) { _viewName = viewname; }
    const std::string& getViewName() const { return _viewName; }

    // Takes the frame size, zoom and name the view has now as the window's
    // own, the ones reset() gives back: a window takes them as it is made,
    // and its owner again when it changes them (the simulator's menus).
    void rememberWindowSettings();
    // Back to the window's own settings, as a restart needs them: that frame
    // size, zoom and name, the design size equal to the frame with no
    // resolution policy, content scale 1, no scissor. A view that never
    // remembered any keeps its frame, zoom and name.
    virtual void reset();

protected:
    Color4F _clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    void updateDesignResolutionSize();
    // The frame a window resized from outside (the player, a window manager)
    // gives: the scene keeps its design size, fitted into the new frame by
    // the policy (without one it is stretched over it). Sizes that are not
    // positive and finite change nothing.
    void followWindowFrame(float width, float height);

    static GLContextAttrs _glContextAttrs;
    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;
    float _scaleX;
    float _scaleY;
    float _frameZoomFactor;
    float _contentScaleFactor = 1.0f;
    Rect _scissorRect;
    Rect _glViewport;
    bool _scissorEnabled = false;
    ResolutionPolicy _resolutionPolicy;
    bool _windowSettingsKept = false;
    Size _windowFrameSize;
    float _windowFrameZoomFactor = 1.0f;
    std::string _windowViewName;
};

} // namespace cocos2d
