// The X connection of the game window, where GLFW offers nothing: a wait
// for its events that a quit signal ends too, a close request looked up
// while the main loop is held up, a clipboard read that never waits on the
// owner (GLFW's waits for ever), and a lost display ended in one line. Kept apart because Xlib's macros (None, Bool, Status, ...) collide
// with the engine's names.
#include "platform/lv_display.h"

#include <chrono>
#include <cstdarg>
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

namespace {
Display* pasteDisplay();
}

void waitForWindowEvents(double seconds) {
    // A paste being read wakes the wait with each answer of its owner, and
    // at its deadline.
    Display* paste = pasteDisplay();
    int pasteFd = -1;
    if (paste) {
        if (XEventsQueued(paste, QueuedAfterFlush) > 0) return;
        pasteFd = ConnectionNumber(paste);
        double left = clipboardReadSecondsLeft();
        if (left < seconds) seconds = left;
    }
    Display* display = glfwGetX11Display();
    if (!display) {
        waitForInputOrQuit(-1, seconds, pasteFd);
        return;
    }
    // Events Xlib has read already wait in its queue, where the connection's
    // socket says nothing of them (this also sends what GLFW left buffered).
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return;
    waitForInputOrQuit(ConnectionNumber(display), seconds, pasteFd);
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

// The paste being read. It has an X connection of its own, and on it a
// window of its own that the owner writes to: GLFW takes every event of the
// game's connection (and drops those it has no use for), and a paste given
// up leaves nothing behind that could be taken for the next one's answer
// (closing the connection destroys the window).
struct PasteRead {
    Display* display = nullptr;
    Window requestor = 0;
    Atom clipboard = 0, property = 0, incr = 0, utf8 = 0;
    Atom target = 0;           // UTF8_STRING, then STRING from an owner that refused it
    bool incremental = false;  // the owner hands the text over in pieces
    std::string text;
    Clock::time_point deadline;
    // Why the paste gave nothing, for its log line: the least size the
    // owner's text is known to have when that is past the most a paste
    // takes, and whether it is the whole text's size or only a bound.
    size_t tooLarge = 0;
    bool sizeExact = false;
    bool unreadable = false;
};
PasteRead s_paste;

// A paste refused for its size: `bytes` is what the text is known to hold
// (at least, unless `exact`).
bool refuseTooLarge(size_t bytes, bool exact) {
    s_paste.tooLarge = bytes;
    s_paste.sizeExact = exact;
    return false;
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
                           &after, &data) != Success) {
        s_paste.unreadable = true;
        return false;
    }
    if (data) XFree(data);
    data = nullptr;
    *type = actualType;
    if (actualType == 0) return true;  // no such property
    if (format == 32 && actualType == s_paste.incr) {
        // The start of an incremental transfer: its one value is at least
        // what the owner will hand over.
        unsigned long claim = 0;
        // Deleted once, below: the owner writes its first piece as soon as
        // it is, and a second deletion could take that piece away unread.
        if (XGetWindowProperty(display, w, property, 0, 1, False, AnyPropertyType, &actualType, &format, &count,
                               &after, &data) == Success &&
            data && count == 1)
            claim = reinterpret_cast<unsigned long*>(data)[0] & 0xFFFFFFFFul;
        if (data) XFree(data);
        XDeleteProperty(display, w, property);
        return claim <= most - out->size() || refuseTooLarge(out->size() + claim, false);
    }
    if (format != 8) {
        XDeleteProperty(display, w, property);
        return true;
    }
    if (after > most - out->size()) {
        XDeleteProperty(display, w, property);
        // A text handed over at once is as long as its one property.
        return refuseTooLarge(out->size() + after, !s_paste.incremental);
    }
    if (XGetWindowProperty(display, w, property, 0, long((after + 3) / 4), True, AnyPropertyType, &actualType, &format,
                           &count, &after, &data) != Success) {
        s_paste.unreadable = true;
        return false;
    }
    // The property may have grown since its size was read: more than the
    // room left refuses the paste rather than leaving a piece out of it.
    bool fits = count <= most - out->size();
    if (data && fits) out->append(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return fits || refuseTooLarge(out->size() + count, false);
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

void askOwner(Atom target) {
    s_paste.target = target;
    XConvertSelection(s_paste.display, s_paste.clipboard, target, s_paste.property, s_paste.requestor, CurrentTime);
    XFlush(s_paste.display);
}

enum class Step { waiting, done, failed };

// What one event of the paste's connection does to it.
Step takeEvent(const XEvent& event) {
    Display* display = s_paste.display;
    Atom type = 0;
    if (event.type == SelectionNotify && !s_paste.incremental) {
        if (event.xselection.requestor != s_paste.requestor || event.xselection.selection != s_paste.clipboard)
            return Step::waiting;
        if (event.xselection.property == 0) {
            // Only an owner that answered is asked again, for its plain text.
            if (s_paste.target != s_paste.utf8) return Step::failed;
            askOwner(XA_STRING);
            return Step::waiting;
        }
        if (!takeProperty(display, s_paste.requestor, s_paste.property, &type, &s_paste.text, kMostPastedBytes))
            return Step::failed;
        if (type != s_paste.incr) return Step::done;
        // Incremental: each piece is written once the last one is deleted
        // (the deletion just made asks for the first), an empty one last.
        s_paste.incremental = true;
        s_paste.text.clear();
        XFlush(display);
        return Step::waiting;
    }
    // The owner's writes before its answer are no pieces.
    if (event.type != PropertyNotify || !s_paste.incremental) return Step::waiting;
    if (event.xproperty.window != s_paste.requestor || event.xproperty.atom != s_paste.property ||
        event.xproperty.state != PropertyNewValue)
        return Step::waiting;
    size_t before = s_paste.text.size();
    if (!takeProperty(display, s_paste.requestor, s_paste.property, &type, &s_paste.text, kMostPastedBytes))
        return Step::failed;
    XFlush(display);
    // A piece taken already (its news came late) is no end.
    if (type == 0) return Step::waiting;
    return s_paste.text.size() == before ? Step::done : Step::waiting;
}

Display* pasteDisplay() { return s_paste.display; }
} // namespace

bool clipboardReadPending() { return s_paste.display != nullptr; }

void dropClipboardRead() {
    if (!s_paste.display) return;
    // The connection's end destroys the window the owner writes to, and so
    // its property: an owner still handing pieces over is left.
    XCloseDisplay(s_paste.display);
    s_paste.display = nullptr;
    s_paste.requestor = 0;
    s_paste.incremental = false;
    std::string().swap(s_paste.text);
    s_paste.tooLarge = 0;
    s_paste.sizeExact = false;
    s_paste.unreadable = false;
}

bool startClipboardRead(GLFWwindow* window) {
    if (s_paste.display || !window || quitRequested() || glfwWindowShouldClose(window)) return false;
    Display* game = glfwGetX11Display();
    if (!game || !glfwGetX11Window(window)) return false;
    // (The program never sets the clipboard: the owner is another program,
    // which answers through the X server.)
    if (XGetSelectionOwner(game, XInternAtom(game, "CLIPBOARD", False)) == 0) return false;
    Display* display = XOpenDisplay(DisplayString(game));
    if (!display) return false;
    s_paste.display = display;
    char names[][12] = {"CLIPBOARD", "LV_PASTE", "INCR", "UTF8_STRING"};
    char* list[] = {names[0], names[1], names[2], names[3]};
    Atom atoms[4] = {0, 0, 0, 0};
    XInternAtoms(display, list, 4, False, atoms);
    s_paste.clipboard = atoms[0];
    s_paste.property = atoms[1];
    s_paste.incr = atoms[2];
    s_paste.utf8 = atoms[3];
    // Pieces of an incremental transfer come as property changes.
    XSetWindowAttributes attributes;
    attributes.event_mask = PropertyChangeMask;
    s_paste.requestor = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly,
                                      CopyFromParent, CWEventMask, &attributes);
    s_paste.incremental = false;
    s_paste.text.clear();
    s_paste.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(kPasteSeconds));
    askOwner(s_paste.utf8);
    return true;
}

namespace {
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

std::string refusedForSize(size_t bytes, bool exact, const char* form) {
    return formatted("paste refused: the clipboard's text is %s%zu bytes%s, more than the %zu (%zu MiB) a paste takes",
                     exact ? "" : "at least ", bytes, form, kMostPastedBytes, kMostPastedBytes >> 20);
}

// Why the paste under way gave nothing (it failed, or ran out of time).
std::string pasteProblem(bool timedOut) {
    if (s_paste.tooLarge > 0) return refusedForSize(s_paste.tooLarge, s_paste.sizeExact, "");
    if (timedOut)
        return formatted("paste given up: the clipboard's owner had not handed its whole text over %g s after Ctrl+V "
                         "(%zu bytes had come)",
                         kPasteSeconds, s_paste.text.size());
    if (s_paste.unreadable) return "paste given up: the clipboard's text could not be read";
    return "paste refused: the clipboard's owner offers no text";
}
} // namespace

ClipboardRead advanceClipboardRead(std::string* text, std::string* why) {
    text->clear();
    why->clear();
    if (!s_paste.display) return ClipboardRead::idle;
    Display* display = s_paste.display;
    // Only what has come already is read: XPending reads the connection
    // without waiting. A flood of events is taken a few milliseconds' worth
    // at a time.
    const Clock::time_point started = Clock::now();
    Step step = Step::waiting;
    while (step == Step::waiting && Clock::now() - started < std::chrono::milliseconds(4) && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        step = takeEvent(event);
    }
    if (step == Step::done) {
        text->swap(s_paste.text);
        if (s_paste.target == XA_STRING) latin1ToUtf8(text);
        dropClipboardRead();
        if (text->size() <= kMostPastedBytes) return ClipboardRead::text;
        // Latin-1 grows as UTF-8: the text the field would get is too long.
        *why = refusedForSize(text->size(), true, " as UTF-8");
        std::string().swap(*text);
        return ClipboardRead::nothing;
    }
    if (step == Step::failed || Clock::now() >= s_paste.deadline) {
        *why = pasteProblem(step != Step::failed);
        dropClipboardRead();
        return ClipboardRead::nothing;
    }
    return ClipboardRead::pending;
}

double clipboardReadSecondsLeft() {
    if (!s_paste.display) return -1;
    double left = std::chrono::duration<double>(s_paste.deadline - Clock::now()).count();
    return left > 0 ? left : 0;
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
