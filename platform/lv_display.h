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
} // namespace platform
} // namespace lv
