// The X connection of the game window, where GLFW offers nothing: a wait
// for its events that a quit signal ends too, a close request looked up
// while the main loop is held up, a clipboard read that gives up on a
// silent owner (GLFW's waits for ever), and a lost display ended in one
// line. Kept apart because Xlib's macros (None, Bool, Status, ...) collide
// with the engine's names.
#include "platform/lv_display.h"

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include <GLFW/glfw3.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/lv_platform.h"

// GLFW's native access to its X11 window (declared here rather than through
// glfw3native.h, which wants the XRandR headers too).
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

namespace lv {
namespace platform {

void waitForWindowEvents(double seconds) {
    Display* display = glfwGetX11Display();
    if (!display) {
        waitForInputOrQuit(-1, seconds);
        return;
    }
    // Events Xlib has read already wait in its queue, where the connection's
    // socket says nothing of them (this also sends what GLFW left buffered).
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return;
    waitForInputOrQuit(ConnectionNumber(display), seconds);
}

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
using Clock = std::chrono::steady_clock;

// What a wait for the clipboard's owner looks for in the queue.
struct Awaited {
    Window window;
    int type;
    Atom atom;  // the selection of a SelectionNotify, the property of a PropertyNotify
};

Bool isAwaited(Display*, XEvent* event, XPointer arg) {
    const Awaited* a = reinterpret_cast<const Awaited*>(arg);
    if (event->type != a->type) return False;
    if (a->type == SelectionNotify)
        return event->xselection.requestor == a->window && event->xselection.selection == a->atom;
    return event->xproperty.window == a->window && event->xproperty.atom == a->atom &&
           event->xproperty.state == PropertyNewValue;
}

// Takes the awaited event out of the queue (the others stay, in order, for
// GLFW), waiting for it up to a second. False when the owner stays silent,
// a quit signal comes, or the window is asked to close.
bool awaitOwner(Display* display, GLFWwindow* window, Awaited awaited, XEvent* event) {
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    for (;;) {
        if (XCheckIfEvent(display, event, isAwaited, reinterpret_cast<XPointer>(&awaited))) return true;
        if (quitRequested() || glfwWindowShouldClose(window)) return false;
        if (windowCloseRequested(window)) {
            glfwSetWindowShouldClose(window, GLFW_TRUE);
            return false;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        // Short slices: a signal does not always interrupt the poll.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(left < 50 ? left : 50));
    }
}

// Reads (and deletes) the property the owner wrote: its type and, for
// 8-bit data, the bytes appended to `out`, which may not pass `most`.
bool takeProperty(Display* display, Window w, Atom property, Atom* type, std::string* out, size_t most) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The size first: the owner's data sizes nothing until checked.
    if (XGetWindowProperty(display, w, property, 0, 0, False, AnyPropertyType, &actualType, &format, &count,
                           &after, &data) != Success)
        return false;
    if (data) XFree(data);
    data = nullptr;
    *type = actualType;
    if (format != 8) {
        XDeleteProperty(display, w, property);
        return true;
    }
    if (after > most - out->size()) {
        XDeleteProperty(display, w, property);
        return false;
    }
    if (XGetWindowProperty(display, w, property, 0, long((after + 3) / 4), True, AnyPropertyType, &actualType, &format,
                           &count, &after, &data) != Success)
        return false;
    if (data && count <= most - out->size()) out->append(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return true;
}

enum class Conversion { text, refused, failed };

// One conversion of the clipboard into `target`: the text, a refusal (the
// owner answered without it), or nothing (silence, a stop, too much).
Conversion convertClipboard(Display* display, GLFWwindow* window, Window w, Atom target, std::string* text) {
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    Atom property = XInternAtom(display, "LV_PASTE", False);
    Atom incr = XInternAtom(display, "INCR", False);
    XDeleteProperty(display, w, property);
    XConvertSelection(display, clipboard, target, property, w, CurrentTime);
    XFlush(display);
    XEvent event;
    if (!awaitOwner(display, window, Awaited{w, SelectionNotify, clipboard}, &event)) return Conversion::failed;
    if (event.xselection.property == 0) return Conversion::refused;
    // The owner's writing of the property is in the queue already; later
    // ones are pieces of an incremental transfer, which the owner starts
    // only once the property is deleted (below).
    Awaited written{w, PropertyNotify, property};
    XEvent stale;
    while (XCheckIfEvent(display, &stale, isAwaited, reinterpret_cast<XPointer>(&written))) {
    }
    Atom type = 0;
    if (!takeProperty(display, w, property, &type, text, kMostPastedBytes)) return Conversion::failed;
    if (type != incr) return Conversion::text;
    // Incremental: each piece is written once the last one is deleted, an
    // empty one last.
    XFlush(display);
    for (;;) {
        if (!awaitOwner(display, window, written, &event)) return Conversion::failed;
        size_t before = text->size();
        if (!takeProperty(display, w, property, &type, text, kMostPastedBytes)) return Conversion::failed;
        XFlush(display);
        if (text->size() == before) return Conversion::text;
    }
}

void latin1ToUtf8(std::string* text) {
    std::string utf8;
    utf8.reserve(text->size());
    for (unsigned char c : *text) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    text->swap(utf8);
}
} // namespace

bool readClipboardText(GLFWwindow* window, std::string* text) {
    text->clear();
    if (!window || quitRequested() || glfwWindowShouldClose(window)) return false;
    Display* display = glfwGetX11Display();
    Window w = glfwGetX11Window(window);
    if (!display || !w) return false;
    Window owner = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
    if (owner == 0) return false;
    // (The program never sets the clipboard: the owner is another program,
    // which answers through the X server.)
    // Pieces of an incremental transfer come as property changes.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, w, &attributes) && !(attributes.your_event_mask & PropertyChangeMask))
        XSelectInput(display, w, attributes.your_event_mask | PropertyChangeMask);
    Conversion got = convertClipboard(display, window, w, XInternAtom(display, "UTF8_STRING", False), text);
    if (got == Conversion::text) return true;
    text->clear();
    // Only an owner that answered is asked again, for its plain text.
    if (got == Conversion::refused && convertClipboard(display, window, w, XA_STRING, text) == Conversion::text) {
        latin1ToUtf8(text);
        if (text->size() <= kMostPastedBytes) return true;
    }
    text->clear();
    return false;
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
