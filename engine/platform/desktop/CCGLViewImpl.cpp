#include "platform/desktop/CCGLViewImpl.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCApplication.h"
#include "platform/lv_display.h"
#include "platform/lv_platform.h"
#include "renderer/ccGLStateCache.h"
#include "base/CCEventCustom.h"
#include "base/CCIMEDelegate.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventMouse.h"
#include "base/CCEventTouch.h"
#include "base/CCTouch.h"
#include "math/CCIntConversion.h"

namespace cocos2d {

namespace {
bool s_headless = false;
int s_openWindows = 0;
// A window another client destroyed was not taken apart (see end()).
bool s_keepWindowSystem = false;

void glfwErrorCallback(int error, const char* description) {
    cocos2d::log("GLFW error %d: %s", error, description ? description : "");
}

// After the last window: from here on nothing may call into GLFW or GL
// (objects still released at exit, such as textures a script kept, ask
// GL::contextReady(), which then says no without asking GLFW).
void shutDownWindowSystem() {
    GL::setWindowSystemUp(false);
    glfwTerminate();
}

// Mesa's software rasterisers allocate the triangles of every frame (for
// a large drawing, tens of MiB in 64 KiB blocks) and free them once it is
// drawn. Were the freed top of the heap handed back to the system at once,
// the next frame would fault every page of it in again, which costs a large
// drawing about half its frame time: the process keeps that much.
void keepFrameMemory() {
    static bool kept = false;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (kept || !renderer) return;
    if (!strstr(renderer, "llvmpipe") && !strstr(renderer, "softpipe") && !strstr(renderer, "Software Rasterizer"))
        return;
    kept = true;
    lv::platform::keepFreedHeap(size_t(128) << 20);
}
} // namespace

void GLViewImpl::setHeadless(bool headless) { s_headless = headless; }
bool GLViewImpl::isHeadless() { return s_headless; }

GLViewImpl::InputHooks& GLViewImpl::inputHooks() {
    static InputHooks hooks;
    return hooks;
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, Rect rect, float frameZoomFactor) {
    GLViewImpl* view = new (std::nothrow) GLViewImpl();
    if (!view) return nullptr;
    if (!view->initWithRect(viewName, rect, frameZoomFactor)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl::GLViewImpl()
    : _window(nullptr),
      _glReady(false),
      _iconified(false),
      _swapCount(0),
      _mouseX(0),
      _mouseY(0) {}

GLViewImpl::~GLViewImpl() { end(); }

bool GLViewImpl::initWithRect(const std::string& viewName, Rect rect, float frameZoomFactor) {
    if (_window) return false;
    setViewName(viewName);
    setFrameZoomFactor(frameZoomFactor);
    _windowRect = rect;
    float width = rect.size.width * getFrameZoomFactor();
    float height = rect.size.height * getFrameZoomFactor();
    if (!(width >= 1) || !(height >= 1)) return false;

    if (s_headless) {
        setFrameSize(rect.size.width, rect.size.height);
        rememberWindowSettings();
        _glReady = true;
        return true;
    }

    glfwSetErrorCallback(glfwErrorCallback);
    if (!glfwInit()) return false;
    GL::setWindowSystemUp(true);
    GLContextAttrs attrs = GLView::getGLContextAttrs();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);

    _screenSize = rect.size;
    int windowWidth = 0, windowHeight = 0;
    windowSizeForFrame(&windowWidth, &windowHeight);
    _window = glfwCreateWindow(windowWidth, windowHeight, viewName.c_str(), nullptr, nullptr);
    if (!_window) {
        if (s_openWindows == 0) shutDownWindowSystem();
        return false;
    }
    ++s_openWindows;
    _openedAt = std::chrono::steady_clock::now();
    glfwSetWindowUserPointer(_window, this);
    lv::platform::watchWindowLoss(_window);
    glfwSetWindowPos(_window, clampToInt32(rect.origin.x, 0), clampToInt32(rect.origin.y, 0));
    glfwMakeContextCurrent(_window);
    // Frames are paced by the application's run loop.
    glfwSwapInterval(0);

    glewExperimental = GL_TRUE;
    GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK)
        cocos2d::log("OpenGL extensions unavailable: %s", reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
    keepFrameMemory();

    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, _largestViewport);
    glfwGetWindowSize(_window, &_windowWidth, &_windowHeight);
    glfwGetFramebufferSize(_window, &_framebufferWidth, &_framebufferHeight);
    glfwSetWindowIconifyCallback(_window, onIconify);
    glfwSetWindowSizeCallback(_window, onWindowSize);
    glfwSetFramebufferSizeCallback(_window, onFramebufferSize);
    glfwSetMouseButtonCallback(_window, onMouseButton);
    glfwSetCursorPosCallback(_window, onCursorPos);
    glfwSetScrollCallback(_window, onScroll);
    glfwSetKeyCallback(_window, onKey);
    glfwSetCharCallback(_window, onChar);

    setFrameSize(rect.size.width, rect.size.height);
    rememberWindowSettings();
    _glReady = true;
    return true;
}

void GLViewImpl::end() {
    _glReady = false;
    dropPaste();
    if (!_window) return;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _openedAt).count();
    cocos2d::log("window \"%s\" %s after %u frames in %.1f s (%.1f frames per second lately)",
                 getViewName().c_str(), endCause().c_str(), _swapCount, seconds, getRecentFrameRate());
    glfwSetWindowUserPointer(_window, nullptr);
    // A window another client destroyed answers its destruction with an
    // error too: the handler that expects it must be the one in place.
    lv::platform::watchWindowLoss(_window);
    const bool lost = lv::platform::windowLost(_window);
    lv::platform::forgetWindow(_window);
    // Taking the context and drawable of a window the server no longer has
    // apart makes Mesa's software renderer ask the window for its size
    // (see noteWindowLost): the window and its context are left to the end
    // of the process, and so is GLFW.
    if (lost) s_keepWindowSystem = true;
    else glfwDestroyWindow(_window);
    _window = nullptr;
    if (--s_openWindows == 0) {
        if (s_keepWindowSystem)
            GL::setWindowSystemUp(false);
        else
            shutDownWindowSystem();
    }
}

std::string GLViewImpl::endCause() const {
    // A quit signal ends the run through the closing of the window, so it
    // is asked first; a window still open that nobody closed was ended by
    // the director (director.end(), or the last scene popped).
    if (int signo = lv::platform::quitSignal()) {
        const char* name = lv::platform::quitSignalName(signo);
        return std::string("ended by ") + (name ? name : "a signal");
    }
    if (_window && glfwWindowShouldClose(_window)) return "closed";
    return "ended by director.end()";
}

bool GLViewImpl::isOpenGLReady() { return _glReady; }

double GLViewImpl::getRecentFrameRate() const {
    if (_recentSwaps.size() < 2) return 0.0;
    double span = std::chrono::duration<double>(_recentSwaps.back() - _recentSwaps.front()).count();
    return span > 0 ? double(_recentSwaps.size() - 1) / span : 0.0;
}

void GLViewImpl::swapBuffers() {
    if (!_window) return;
    lv::platform::watchWindowLoss(_window);
    if (noteWindowLost()) return;
    glfwSwapBuffers(_window);
    ++_swapCount;
    _recentSwaps.push_back(std::chrono::steady_clock::now());
    if (_recentSwaps.size() > kRecentFrames + 1) _recentSwaps.pop_front();
}

bool GLViewImpl::windowShouldClose() {
    if (lv::platform::quitRequested()) return true;
    if (!_window) return false;
    // While the director does not draw (in the background), nothing else
    // asks the window system for its events.
    lv::platform::watchWindowLoss(_window);
    if (!Director::getInstance()->isAnimating()) handleEvents();
    noteWindowLost();
    return glfwWindowShouldClose(_window) != 0;
}

void GLViewImpl::pollEvents() {
    if (!_window) return;
    lv::platform::watchWindowLoss(_window);
    handleEvents();
    noteWindowLost();
}

void GLViewImpl::waitEvents(double seconds) {
    if (!_window) {
        // Without a window (headless) only a quit signal can end the wait.
        lv::platform::waitForInputOrQuit(-1, seconds);
        return;
    }
    lv::platform::watchWindowLoss(_window);
    if (noteWindowLost() || glfwWindowShouldClose(_window)) return;
    lv::platform::waitForWindowEvents(seconds);
    // The window's destruction is looked for before GLFW takes the events
    // (it drops that one).
    if (noteWindowLost()) return;
    handleEvents();
    noteWindowLost();
}

namespace {
// GLFW's event handling runs the input handlers, which run script; script
// that runs a frame itself (director.mainLoop() in a key's listener) must
// not ask GLFW for events again inside it (GLFW forbids that).
bool s_handlingEvents = false;
} // namespace

void GLViewImpl::handleEvents() {
    if (s_handlingEvents) return;
    s_handlingEvents = true;
    glfwPollEvents();
    takePaste();
    s_handlingEvents = false;
    _dropKeyChars = false;
}

void GLViewImpl::takePaste() {
    if (!_pasting) return;
    if (!_window || lv::platform::quitRequested() || glfwWindowShouldClose(_window)) {
        dropPaste();
        return;
    }
    std::string text, why;
    lv::platform::ClipboardRead got = lv::platform::advanceClipboardRead(&text, &why);
    if (got == lv::platform::ClipboardRead::pending) return;
    _pasting = false;
    // A paste that gives nothing says why: refused (too large, no text) and
    // broken look the same in the field.
    if (!why.empty()) cocos2d::log("%s", why.c_str());
    // The text goes to the field Ctrl+V was pressed in, if it is still the
    // one attached (and has stayed so all along).
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    if (got != lv::platform::ClipboardRead::text || text.empty() || ime->getAttachments() != _pasteAttachments)
        return;
    ime->dispatchInsertText(text.data(), text.size());
}

void GLViewImpl::dropPaste() {
    if (!_pasting) return;
    _pasting = false;
    lv::platform::dropClipboardRead();
}

bool GLViewImpl::noteWindowLost() {
    if (!_window || !lv::platform::windowLost(_window)) return false;
    // Another client destroyed the window: the game ends as if it had been
    // closed (the same closing line, the same teardown, exit status 0).
    // What the frame still draws is dropped, as without GL: a draw would
    // make Mesa's software renderer ask the dead window for its size, take
    // what the failed request leaves (whatever was on its stack) and size
    // its buffers by it. The context is left current for the same reason
    // (letting it go makes the renderer ask too).
    glfwSetWindowShouldClose(_window, GLFW_TRUE);
    GL::setWindowSystemUp(false);
    return true;
}

bool GLViewImpl::takeCloseRequestWhileBusy() {
    if (!_window) return false;
    noteWindowLost();
    if (glfwWindowShouldClose(_window)) return true;
    if (!lv::platform::windowCloseRequested(_window)) return false;
    glfwSetWindowShouldClose(_window, GLFW_TRUE);
    return true;
}

void GLViewImpl::clearFrame() {
    if (!_window) return;
    // Nothing is drawn into a window another client destroyed (asked last
    // thing before the renderer asks the window for its size).
    lv::platform::watchWindowLoss(_window);
    if (noteWindowLost()) return;
    glfwMakeContextCurrent(_window);
    int fbWidth = 0, fbHeight = 0;
    glfwGetFramebufferSize(_window, &fbWidth, &fbHeight);
    _framebufferWidth = fbWidth;
    _framebufferHeight = fbHeight;
    glViewport(0, 0, fbWidth, fbHeight);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const Rect vp = framebufferViewport(fbWidth, fbHeight);
    glViewport(GLint(vp.origin.x), GLint(vp.origin.y), GLsizei(vp.size.width), GLsizei(vp.size.height));
}

Rect GLViewImpl::framebufferViewport(int fbWidth, int fbHeight) const {
    // The frame is drawn into the design size as the resolution policy fits
    // it into the frame, the frame scaled over the framebuffer (a zoom, a
    // window resized from outside, a frame larger than a window can be).
    const Rect& vp = getViewPortRect();
    if (!(vp.size.width > 0) || !(vp.size.height > 0) || !(_screenSize.width > 0) || !(_screenSize.height > 0))
        return Rect(0, 0, float(fbWidth), float(fbHeight));
    const double sx = double(fbWidth) / _screenSize.width, sy = double(fbHeight) / _screenSize.height;
    // A script's frame and design sizes can put the rectangle anywhere; GL
    // cuts a viewport larger than it takes, keeping its corner.
    const int32_t largestW = _largestViewport[0] > 0 ? _largestViewport[0] : INT32_MAX;
    const int32_t largestH = _largestViewport[1] > 0 ? _largestViewport[1] : INT32_MAX;
    return Rect(float(clampToInt32(vp.origin.x * sx, 0)), float(clampToInt32(vp.origin.y * sy, 0)),
                float(clampToRange(vp.size.width * sx + 0.5, 0, largestW, 0)),
                float(clampToRange(vp.size.height * sy + 0.5, 0, largestH, 0)));
}

Vec2 GLViewImpl::viewPointAt(double x, double y) const {
    const Size design = Director::getInstance()->getWinSize();
    const Rect vp = framebufferViewport(_framebufferWidth, _framebufferHeight);
    if (_windowWidth <= 0 || _windowHeight <= 0 || !(vp.size.width > 0) || !(vp.size.height > 0)) {
        const float zoom = getFrameZoomFactor();
        return Vec2(float(x / zoom), float(y / zoom));
    }
    // Window units to framebuffer pixels (y up), then through the viewport
    // into the design size the projection spans.
    const double px = x * _framebufferWidth / _windowWidth;
    const double py = _framebufferHeight - y * _framebufferHeight / _windowHeight;
    const double sceneX = (px - vp.origin.x) * design.width / vp.size.width;
    const double sceneY = (py - vp.origin.y) * design.height / vp.size.height;
    return Vec2(float(sceneX), float(design.height - sceneY));
}

void GLViewImpl::windowSizeForFrame(int* width, int* height) const {
    // Rounded to whole pixels, at least one; a window that would pass the
    // largest side is made smaller in its shape.
    double w = double(_screenSize.width) * getFrameZoomFactor(), h = double(_screenSize.height) * getFrameZoomFactor();
    const double over = std::max(w, h) / kLargestWindowSide;
    if (over > 1) {
        w /= over;
        h /= over;
    }
    *width = clampToRange(w + 0.5, 1, kLargestWindowSide, 1);
    *height = clampToRange(h + 0.5, 1, kLargestWindowSide, 1);
}

void GLViewImpl::resizeWindowToFrame() {
    if (!_window) return;
    int width = 0, height = 0;
    windowSizeForFrame(&width, &height);
    // The window system answers a resize later: the size last asked for is
    // the one the window is taking, until it is told.
    const bool asking = _sizeAskedWidth > 0;
    if (asking ? width == _sizeAskedWidth && height == _sizeAskedHeight
               : width == _windowWidth && height == _windowHeight)
        return;
    lv::platform::watchWindowLoss(_window);
    if (noteWindowLost()) return;
    if (asking) {
        if (_sizesAskedBefore.size() >= 8) _sizesAskedBefore.erase(_sizesAskedBefore.begin());
        _sizesAskedBefore.emplace_back(_sizeAskedWidth, _sizeAskedHeight);
    }
    _sizeAskedWidth = width;
    _sizeAskedHeight = height;
    glfwSetWindowSize(_window, width, height);
}

void GLViewImpl::setFrameSize(float width, float height) {
    GLView::setFrameSize(width, height);
    resizeWindowToFrame();
}

void GLViewImpl::setFrameZoomFactor(float zoomFactor) {
    GLView::setFrameZoomFactor(zoomFactor);
    resizeWindowToFrame();
}

// --- window system callbacks

static GLViewImpl* viewOf(GLFWwindow* window) { return static_cast<GLViewImpl*>(glfwGetWindowUserPointer(window)); }

namespace {

void deliver(Event* event) {
    Director* director = Director::getInstance();
    if (EventDispatcher* dispatcher = director->getEventDispatcher()) dispatcher->dispatchEvent(event);
}

// The left button is the one touch of the desktop (id 0).
Touch* s_mouseTouch = nullptr;

void deliverTouch(EventTouch::EventCode code, float x, float y) {
    if (!s_mouseTouch) return;
    s_mouseTouch->setTouchInfo(0, x, y);
    EventTouch* event = new EventTouch();
    event->setEventCode(code);
    event->setTouches({s_mouseTouch});
    deliver(event);
    event->release();
}

// x, y: the view's point (origin top left). A wheel event (type
// MOUSE_SCROLL) carries the pointer's place too, and its button stays 0.
void deliverMouse(EventMouse::MouseEventType type, float x, float y, int button, float scrollX = 0,
                  float scrollY = 0) {
    EventMouse* event = new EventMouse(type);
    // Scripts see the cursor as the scene's point (origin bottom left).
    event->setCursorPosition(x, Director::getInstance()->getWinSize().height - y);
    if (type == EventMouse::MouseEventType::MOUSE_SCROLL)
        event->setScrollData(scrollX, scrollY);
    else
        event->setMouseButton(button);
    deliver(event);
    event->release();
}

// Key codes as scripts know them: the browser's keyCode for every key the
// window reports (letters and digits by their characters, the keypad's
// digits 96 to 105 and operators 106 to 111, its Enter as Enter, F1 to F24
// from 112, punctuation as a US layout gives it), 0 for a key the browser
// has no code for.
int scriptKeyCode(int key) {
    if ((key >= GLFW_KEY_A && key <= GLFW_KEY_Z) || (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)) return key;
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F24) return 112 + (key - GLFW_KEY_F1);
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return 96 + (key - GLFW_KEY_KP_0);
    switch (key) {
        case GLFW_KEY_SPACE: return 32;
        case GLFW_KEY_APOSTROPHE: return 222;
        case GLFW_KEY_COMMA: return 188;
        case GLFW_KEY_MINUS: return 189;
        case GLFW_KEY_PERIOD: return 190;
        case GLFW_KEY_SLASH: return 191;
        case GLFW_KEY_SEMICOLON: return 186;
        case GLFW_KEY_EQUAL: return 187;
        case GLFW_KEY_LEFT_BRACKET: return 219;
        case GLFW_KEY_BACKSLASH: return 220;
        case GLFW_KEY_RIGHT_BRACKET: return 221;
        case GLFW_KEY_GRAVE_ACCENT: return 192;
        case GLFW_KEY_WORLD_1: return 226;  // the key beside left Shift on ISO keyboards
        case GLFW_KEY_ESCAPE: return 27;
        case GLFW_KEY_ENTER: case GLFW_KEY_KP_ENTER: return 13;
        case GLFW_KEY_TAB: return 9;
        case GLFW_KEY_BACKSPACE: return 8;
        case GLFW_KEY_INSERT: return 45;
        case GLFW_KEY_DELETE: return 46;
        case GLFW_KEY_RIGHT: return 39;
        case GLFW_KEY_LEFT: return 37;
        case GLFW_KEY_DOWN: return 40;
        case GLFW_KEY_UP: return 38;
        case GLFW_KEY_PAGE_UP: return 33;
        case GLFW_KEY_PAGE_DOWN: return 34;
        case GLFW_KEY_HOME: return 36;
        case GLFW_KEY_END: return 35;
        case GLFW_KEY_CAPS_LOCK: return 20;
        case GLFW_KEY_SCROLL_LOCK: return 145;
        case GLFW_KEY_NUM_LOCK: return 144;
        case GLFW_KEY_PRINT_SCREEN: return 44;
        case GLFW_KEY_PAUSE: return 19;
        case GLFW_KEY_KP_DECIMAL: return 110;
        case GLFW_KEY_KP_DIVIDE: return 111;
        case GLFW_KEY_KP_MULTIPLY: return 106;
        case GLFW_KEY_KP_SUBTRACT: return 109;
        case GLFW_KEY_KP_ADD: return 107;
        case GLFW_KEY_KP_EQUAL: return 187;
        case GLFW_KEY_LEFT_SHIFT: case GLFW_KEY_RIGHT_SHIFT: return 16;
        case GLFW_KEY_LEFT_CONTROL: case GLFW_KEY_RIGHT_CONTROL: return 17;
        case GLFW_KEY_LEFT_ALT: case GLFW_KEY_RIGHT_ALT: return 18;
        case GLFW_KEY_LEFT_SUPER: return 91;
        case GLFW_KEY_RIGHT_SUPER: return 92;
        case GLFW_KEY_MENU: return 93;
        default: return 0;  // F25, WORLD_2, keys the window cannot name
    }
}

} // namespace

void GLViewImpl::reset() {
    GLView::reset();
    // The window of the next game; a window that is closing keeps its size.
    if (!lv::platform::quitRequested() && !(_window && glfwWindowShouldClose(_window))) resizeWindowToFrame();
    // A paste asked for in the old game goes into no field of the new one.
    dropPaste();
    _keysHeld.clear();
    _buttonsHeld = 0;
    if (s_mouseTouch) {
        s_mouseTouch->release();
        s_mouseTouch = nullptr;
    }
}

void lv_dispatch_custom_event_now(const std::string& name) {
    EventCustom* event = new EventCustom(name);
    deliver(event);
    event->release();
}

void GLViewImpl::onIconify(GLFWwindow* window, int iconified) {
    GLViewImpl* view = viewOf(window);
    if (!view || view->_iconified == (iconified != 0)) return;
    view->_iconified = iconified != 0;
    Application* app = Application::getInstance();
    if (!app) return;
    if (view->_iconified) app->applicationDidEnterBackground();
    else app->applicationWillEnterForeground();
}

void GLViewImpl::onMouseButton(GLFWwindow* window, int button, int action, int mods) {
    GLViewImpl* view = viewOf(window);
    if (!view) return;
    int b = button == GLFW_MOUSE_BUTTON_LEFT ? 0 : button == GLFW_MOUSE_BUTTON_RIGHT ? 1 : button == GLFW_MOUSE_BUTTON_MIDDLE ? 2 : button;
    const Vec2 at = view->viewPointAt(view->_mouseX, view->_mouseY);
    const float x = at.x, y = at.y;
    bool pressed = action == GLFW_PRESS;
    // A button held since before a reset was pressed in no game running now.
    unsigned int bit = button >= 0 && button < 32 ? 1u << button : 0u;
    if (pressed) {
        view->_buttonsHeld |= bit;
    } else {
        if (!(view->_buttonsHeld & bit)) return;
        view->_buttonsHeld &= ~bit;
    }
    if (inputHooks().mouseButton) {
        inputHooks().mouseButton(b, pressed, x, y);
        return;
    }
    deliverMouse(pressed ? EventMouse::MouseEventType::MOUSE_DOWN : EventMouse::MouseEventType::MOUSE_UP, x, y, b);
    if (b != 0) return;
    if (pressed && !s_mouseTouch) {
        s_mouseTouch = new Touch();
        deliverTouch(EventTouch::EventCode::BEGAN, x, y);
    } else if (!pressed && s_mouseTouch) {
        deliverTouch(EventTouch::EventCode::ENDED, x, y);
        s_mouseTouch->release();
        s_mouseTouch = nullptr;
    }
}

void GLViewImpl::onCursorPos(GLFWwindow* window, double x, double y) {
    GLViewImpl* view = viewOf(window);
    if (!view) return;
    view->_mouseX = x;
    view->_mouseY = y;
    const Vec2 at = view->viewPointAt(x, y);
    if (inputHooks().mouseMove) {
        inputHooks().mouseMove(at.x, at.y);
        return;
    }
    deliverMouse(EventMouse::MouseEventType::MOUSE_MOVE, at.x, at.y, -1);
    if (s_mouseTouch) deliverTouch(EventTouch::EventCode::MOVED, at.x, at.y);
}

void GLViewImpl::onWindowSize(GLFWwindow* window, int width, int height) {
    GLViewImpl* view = viewOf(window);
    if (!view) return;
    view->_windowWidth = width;
    view->_windowHeight = height;
    if (width == view->_sizeAskedWidth && height == view->_sizeAskedHeight) {
        view->_sizeAskedWidth = view->_sizeAskedHeight = 0;
        view->_sizesAskedBefore.clear();
    } else {
        // The answer to a size asked before the last one: the last one is
        // on its way, and the frame stays as the game set it.
        auto& before = view->_sizesAskedBefore;
        auto stale = std::find(before.begin(), before.end(), std::make_pair(width, height));
        if (stale != before.end()) {
            before.erase(before.begin(), stale + 1);
            return;
        }
    }
    // A window that is iconified may be told it has no size.
    if (width < 1 || height < 1) return;
    int expectedWidth = 0, expectedHeight = 0;
    view->windowSizeForFrame(&expectedWidth, &expectedHeight);
    if (width == expectedWidth && height == expectedHeight) return;
    const float zoom = view->getFrameZoomFactor();
    view->followWindowFrame(float(width / zoom), float(height / zoom));
}

void GLViewImpl::onFramebufferSize(GLFWwindow* window, int width, int height) {
    GLViewImpl* view = viewOf(window);
    if (!view) return;
    view->_framebufferWidth = width;
    view->_framebufferHeight = height;
}

void GLViewImpl::onScroll(GLFWwindow* window, double x, double y) {
    GLViewImpl* view = viewOf(window);
    if (!view) return;
    if (inputHooks().mouseScroll) {
        inputHooks().mouseScroll(float(x), float(y));
        return;
    }
    // The wheel turns where the pointer is: the same scene point a click
    // there gets, through the same view transform.
    const Vec2 at = view->viewPointAt(view->_mouseX, view->_mouseY);
    deliverMouse(EventMouse::MouseEventType::MOUSE_SCROLL, at.x, at.y, 0, float(x), float(-y));
}

void GLViewImpl::onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    GLViewImpl* view = viewOf(window);
    if (!view) return;
    // A key held since before a reset was pressed in no game running now:
    // its repeats (and the characters they type) and its release go nowhere.
    view->_dropKeyChars = false;
    if (action == GLFW_PRESS) {
        view->_keysHeld.insert(key);
    } else {
        if (!view->_keysHeld.count(key)) {
            view->_dropKeyChars = action == GLFW_REPEAT;
            return;
        }
        if (action == GLFW_RELEASE) view->_keysHeld.erase(key);
    }
    if (inputHooks().key) {
        inputHooks().key(key, action);
        return;
    }
    // Editing keys reach the attached text field (held keys repeat), and
    // the keyboard listeners as well.
    if (action != GLFW_RELEASE) {
        IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
        if (key == GLFW_KEY_BACKSPACE) {
            ime->dispatchDeleteBackward();
        } else if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) {
            ime->dispatchEndInput();
        } else if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) {
            ime->dispatchCancel();
        } else if (key == GLFW_KEY_V && (mods & GLFW_MOD_CONTROL) && ime->getAttachedDelegate()) {
            // The clipboard's owner answers in its own time, and the game
            // goes on meanwhile (takePaste). A Ctrl+V while a paste is
            // under way makes no second one.
            if (!view->_pasting && !lv::platform::clipboardReadPending() &&
                lv::platform::startClipboardRead(window)) {
                view->_pasting = true;
                view->_pasteAttachments = ime->getAttachments();
            }
        }
        // The delegate's script may have closed the window.
        if (!viewOf(window)) return;
    }
    if (action == GLFW_REPEAT) return;
    EventKeyboard* event = new EventKeyboard(scriptKeyCode(key), action == GLFW_PRESS);
    deliver(event);
    event->release();
}

void GLViewImpl::onChar(GLFWwindow* window, unsigned int codepoint) {
    GLViewImpl* view = viewOf(window);
    if (!view || view->_dropKeyChars) return;
    // Control characters come as keys (Backspace, Enter, ...).
    if (codepoint < 0x20 || codepoint == 0x7F || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF))
        return;
    char utf8[4];
    size_t n = 0;
    if (codepoint < 0x80) {
        utf8[n++] = char(codepoint);
    } else if (codepoint < 0x800) {
        utf8[n++] = char(0xC0 | (codepoint >> 6));
        utf8[n++] = char(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        utf8[n++] = char(0xE0 | (codepoint >> 12));
        utf8[n++] = char(0x80 | ((codepoint >> 6) & 0x3F));
        utf8[n++] = char(0x80 | (codepoint & 0x3F));
    } else {
        utf8[n++] = char(0xF0 | (codepoint >> 18));
        utf8[n++] = char(0x80 | ((codepoint >> 12) & 0x3F));
        utf8[n++] = char(0x80 | ((codepoint >> 6) & 0x3F));
        utf8[n++] = char(0x80 | (codepoint & 0x3F));
    }
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8, n);
}

} // namespace cocos2d
