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

} // namespace platform
} // namespace lv
