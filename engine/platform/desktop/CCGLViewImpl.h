#pragma once
// The desktop game window: a GLFW window with an OpenGL context of the
// attributes set with GLView::setGLContextAttrs.
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>
#include "platform/CCGLView.h"
#include "base/ccTypes.h"

struct GLFWwindow;

namespace cocos2d {

class GLViewImpl : public GLView {
public:
    // A view of the given name and frame, or null when no window can be made.
    static GLViewImpl* createWithRect(const std::string& viewName, Rect rect, float frameZoomFactor = 1.0f);

    GLViewImpl();
    ~GLViewImpl() override;

    // Opens the window (frame size = rect size times the zoom factor) and
    // makes its context current. False when the window system or the
    // context cannot be had (the view then stays closed).
    bool initWithRect(const std::string& viewName, Rect rect, float frameZoomFactor);

    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    bool windowShouldClose() override;
    void pollEvents() override;
    // Waits on the window system (and a quit signal) rather than sleeping:
    // a close, a key or a signal ends the wait whatever is left of it.
    void waitEvents(double seconds) override;
    // Whether the window system asked to close the window, looked up without
    // handling any other event (for a loop held up by long work, when
    // pollEvents would run input handlers in the middle of it). A request
    // found is kept: windowShouldClose answers true from then on.
    bool takeCloseRequestWhileBusy();
    void clearFrame() override;
    void setIMEKeyboardState(bool open) override {}
    // The window takes the frame's size times the zoom (at least a pixel; one
    // that would pass kLargestWindowSide is made smaller in its shape, and
    // the frame drawn scaled into it), and the picture and the pointer follow.
    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoomFactor) override;
    static constexpr int kLargestWindowSide = 8192;
    // Also forgets the keys and mouse buttons held: a game that starts now
    // gets neither the repeats nor the release of a press it never saw (nor
    // the end of the left button's touch). The window goes back to the size
    // its frame and zoom give.
    void reset() override;

    // Where the frame is drawn in a framebuffer of that size: the design
    // size fitted by the resolution policy, in whole framebuffer pixels
    // (origin bottom left), the whole framebuffer when nothing is fitted.
    Rect framebufferViewport(int fbWidth, int fbHeight) const;
    // The point of the scene's view (design units, origin top left: a
    // touch's location in view) drawn under a position in the window (the
    // window system's coordinates, origin top left): the inverse of the way
    // the frame is drawn into the window at its present size.
    Vec2 viewPointAt(double x, double y) const;

    GLFWwindow* getWindow() const { return _window; }
    const Rect& getWindowRect() const { return _windowRect; }
    // The colour every frame starts with (opaque black unless set).
    unsigned int getSwapCount() const { return _swapCount; }
    // Frames per second over the last (up to) 120 frames shown.
    double getRecentFrameRate() const;

    // Without a window system (tests): views open no window and succeed.
    static void setHeadless(bool headless);
    static bool isHeadless();

    // Input goes to the director's event dispatcher: the left button as the
    // touch with id 0 (and as mouse events), the other buttons, the cursor and
    // the wheel as mouse events, keys as keyboard events. Typed characters,
    // Backspace, Enter, Escape and Ctrl+V (the clipboard's text) also go to
    // the input method's dispatcher (the attached text field). A hook set here
    // takes the input instead (tests, tools).
    struct InputHooks {
        // button: 0 left, 1 right, 2 middle; x, y the point of the view under
        // the pointer (viewPointAt).
        std::function<void(int button, bool pressed, float x, float y)> mouseButton;
        std::function<void(float x, float y)> mouseMove;
        std::function<void(float dx, float dy)> mouseScroll;
        // key: the window system's key code; action: 0 released, 1 pressed, 2 repeat.
        std::function<void(int key, int action)> key;
    };
    static InputHooks& inputHooks();

protected:
    // Whether another client destroyed the window; when it has, the window
    // counts as closed from then on.
    bool noteWindowLost();
    // Hands the window system's events to GLFW (its callbacks, the input
    // handlers below), then takes what the clipboard's owner has handed over
    // of a paste under way; nothing when that is in progress already.
    void handleEvents();
    // A paste whose text is whole goes into the field Ctrl+V was pressed in,
    // unless another field was attached (or this one detached) meanwhile; a
    // quit or a closed window gives it up.
    void takePaste();
    void dropPaste();
    static void onIconify(GLFWwindow* window, int iconified);
    // The window resized, by the game (setFrameSize, the zoom) or from
    // outside (the player, a window manager): a size that is not the one its
    // frame gives makes that size the frame.
    static void onWindowSize(GLFWwindow* window, int width, int height);
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
    // Asks the window system for the size the frame and zoom give, when the
    // window has another.
    void resizeWindowToFrame();
    // The window's size (in the window system's units) for the frame and
    // zoom the view has.
    void windowSizeForFrame(int* width, int* height) const;
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onCursorPos(GLFWwindow* window, double x, double y);
    static void onScroll(GLFWwindow* window, double x, double y);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    // Typed characters go to the input method's attached delegate.
    static void onChar(GLFWwindow* window, unsigned int codepoint);

    // What ended the run, for the closing line: "closed" (the window was
    // closed), "ended by SIGTERM" / "ended by SIGINT" / "ended by SIGHUP",
    // "ended by director.end()".
    std::string endCause() const;

    GLFWwindow* _window;
    Rect _windowRect;
    bool _glReady;
    bool _iconified;
    unsigned int _swapCount;
    std::chrono::steady_clock::time_point _openedAt;
    static constexpr size_t kRecentFrames = 120;
    std::deque<std::chrono::steady_clock::time_point> _recentSwaps;
    double _mouseX;
    double _mouseY;
    // The window's size in the window system's units and in framebuffer
    // pixels, as last told (the same on X11; a scaled desktop differs).
    int _windowWidth = 0;
    int _windowHeight = 0;
    int _framebufferWidth = 0;
    int _framebufferHeight = 0;
    // The size last asked of the window system, until it tells the window
    // has it (0 by 0: none asked).
    int _sizeAskedWidth = 0;
    int _sizeAskedHeight = 0;
    // Sizes asked before that one and not answered yet (the oldest first, a
    // few at most): an answer to one of them is not the player's resize.
    std::vector<std::pair<int, int>> _sizesAskedBefore;
    // GL_MAX_VIEWPORT_DIMS: GL cuts a larger viewport to it.
    int _largestViewport[2] = {0, 0};
    // The keys (window system codes) and buttons (bit per button) pressed
    // since the last reset and not released yet.
    std::unordered_set<int> _keysHeld;
    unsigned int _buttonsHeld = 0;
    // The window hands a key's characters over right after the key: those of
    // a repeat of a key held since before the reset type nothing either.
    bool _dropKeyChars = false;
    // A paste is under way (Ctrl+V), for the attachment the dispatcher
    // counted then.
    bool _pasting = false;
    unsigned int _pasteAttachments = 0;
};

// Dispatches a custom event without user data through the director's event
// dispatcher.
void lv_dispatch_custom_event_now(const std::string& name);

} // namespace cocos2d
