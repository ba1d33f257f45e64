#pragma once
// The game window's X connection (see lv_display.cpp).
#include <cstddef>
#include <string>

struct GLFWwindow;

namespace lv {
namespace platform {
// True when the window system asked to close the window (WM_DELETE_WINDOW):
// only the window's client messages are looked at, so no input handler runs.
bool windowCloseRequested(GLFWwindow* window);
// Waits until the window system has sent the program something (input, a
// close request, the window's destruction), a quit signal comes, or
// `seconds` have passed: the main loop's wait between frames. What comes is
// left for GLFW (glfwPollEvents) to handle.
void waitForWindowEvents(double seconds);
// The clipboard's text as its owner hands it over (bytes as given for
// UTF8_STRING; Latin-1 made UTF-8 from an owner that offers only STRING),
// into `text`. The owner has a second to answer each request (each piece of
// a long incremental transfer too); a quit signal or a close request of the
// window ends the wait at once (the request is kept for the main loop).
// False, with `text` empty, when there is nothing to paste: no owner, a
// refusal, a silent owner, a stop, or more than kMostPastedBytes.
constexpr size_t kMostPastedBytes = size_t(64) << 20;
bool readClipboardText(GLFWwindow* window, std::string* text);
// A lost display connection ends the program with one line on standard
// error and exit status 1 (instead of Xlib's message and an exit that runs
// the teardown against the dead connection).
void installDisplayLossHandler();
// Another client may destroy the game's window (xdotool windowclose, with no
// window manager to ask first). Xlib's default answer to the errors that
// follow (a draw into a window that is no more) is its own message and exit
// status 1; once the window is watched, such errors mark it lost instead,
// and the game ends as for a closed window. Watching installs an X error
// handler, again at every call (GLFW puts Xlib's default back after some of
// its own calls); errors about anything else go to the handler it replaced.
void watchWindowLoss(GLFWwindow* window);
// True once the window system said the watched window was destroyed (or an
// X error said it is gone). Ask before anything draws into the window or
// asks for its size.
bool windowLost(GLFWwindow* window);
// The window is about to be destroyed: errors about it are no longer news.
void forgetWindow(GLFWwindow* window);
} // namespace platform
} // namespace lv
