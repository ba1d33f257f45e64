// The X connection of the game window, where GLFW offers nothing: a close
// request looked up while the main loop is held up, and a lost display ended
// in one line. Kept apart because Xlib's macros (None, Bool, Status, ...)
// collide with the engine's names.
#include "platform/lv_display.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

// GLFW's native access to its X11 window (declared here rather than through
// glfw3native.h, which wants the XRandR headers too).
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

namespace lv {
namespace platform {

bool windowCloseRequested(GLFWwindow* window) {
    if (!window) return false;
    Display* display = glfwGetX11Display();
    Window w = glfwGetX11Window(window);
    if (!display || !w) return false;
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom closeAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Only the window's client messages are taken from the queue; every
    // other one goes back, in order, for GLFW to handle later.
    std::vector<XEvent> others;
    bool asked = false;
    XEvent event;
    while (XCheckTypedWindowEvent(display, w, ClientMessage, &event)) {
        if (event.xclient.message_type == protocols && Atom(event.xclient.data.l[0]) == closeAtom)
            asked = true;
        else
            others.push_back(event);
    }
    for (auto it = others.rbegin(); it != others.rend(); ++it) XPutBackEvent(display, &*it);
    return asked;
}

namespace {
int onDisplayLost(Display* display) {
    // Xlib cannot go on after this, and the exit handlers would touch the
    // dead connection (GL, the window): one line, and out.
    const char* name = display ? DisplayString(display) : nullptr;
    fprintf(stderr, "lumiverk: lost the connection to the display %s; the game ends\n", name && *name ? name : "");
    fflush(stderr);
    _exit(1);
    return 0;
}
} // namespace

void installDisplayLossHandler() { XSetIOErrorHandler(onDisplayLost); }

namespace {
// The watched windows' X ids, and those found gone. After a window is gone
// its later errors (each draw, the destruction at the end) are expected:
// any error of a gone window's id, and any of the GLX and shared-memory
// requests that drew into it (GLX names its own drawable, not the window).
std::vector<Window> s_watched;
std::vector<Window> s_lost;
XErrorHandler s_replaced = nullptr;
int s_glxOpcode = -1;
int s_shmOpcode = -1;

bool contains(const std::vector<Window>& list, Window w) {
    for (Window x : list)
        if (x == w) return true;
    return false;
}

int onXError(Display* display, XErrorEvent* error) {
    const Window id = Window(error->resourceid);
    if (contains(s_lost, id)) return 0;
    if (!s_lost.empty() && (error->request_code == s_glxOpcode || error->request_code == s_shmOpcode)) return 0;
    if (contains(s_watched, id) && (error->error_code == BadDrawable || error->error_code == BadWindow)) {
        s_lost.push_back(id);
        return 0;
    }
    return s_replaced ? s_replaced(display, error) : 0;
}
} // namespace

void watchWindowLoss(GLFWwindow* window) {
    Display* display = window ? glfwGetX11Display() : nullptr;
    Window w = display ? glfwGetX11Window(window) : 0;
    if (!w) return;
    if (!contains(s_watched, w)) {
        s_watched.push_back(w);
        int opcode = 0, event = 0, error = 0;
        if (s_glxOpcode < 0 && XQueryExtension(display, "GLX", &opcode, &event, &error)) s_glxOpcode = opcode;
        if (s_shmOpcode < 0 && XQueryExtension(display, "MIT-SHM", &opcode, &event, &error)) s_shmOpcode = opcode;
    }
    // Xlib hands back its default handler when none was set.
    XErrorHandler previous = XSetErrorHandler(onXError);
    if (previous != onXError) s_replaced = previous;
}

bool windowLost(GLFWwindow* window) {
    if (!window) return false;
    Window w = glfwGetX11Window(window);
    if (!w) return false;
    if (contains(s_lost, w)) return true;
    // The server tells the window's owner that it was destroyed (GLFW asks
    // for structure events and drops this one). Seen before the renderer
    // asks the window for its size, the loss costs nothing: Mesa's software
    // renderer takes the size a failed request leaves (whatever was on its
    // stack) and sizes its buffers by it.
    Display* display = glfwGetX11Display();
    XEvent event;
    if (display && XCheckTypedWindowEvent(display, w, DestroyNotify, &event)) {
        s_lost.push_back(w);
        return true;
    }
    return false;
}

void forgetWindow(GLFWwindow* window) {
    Window w = window ? glfwGetX11Window(window) : 0;
    if (!w) return;
    // Errors of a gone window's destruction still arrive after this; the
    // id stays in s_lost (X ids are not reused within a connection soon,
    // and the connection closes with the last window).
    for (auto it = s_watched.begin(); it != s_watched.end(); ++it) {
        if (*it == w) {
            s_watched.erase(it);
            break;
        }
    }
}

} // namespace platform
} // namespace lv
