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
} // namespace platform
} // namespace lv
