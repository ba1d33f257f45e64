#pragma once
// The game window's X connection (see lv_display.cpp).
struct GLFWwindow;

namespace lv {
namespace platform {
// True when the window system asked to close the window (WM_DELETE_WINDOW):
// only the window's client messages are looked at, so no input handler runs.
bool windowCloseRequested(GLFWwindow* window);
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
