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
// A paste: the clipboard's text as its owner (another program) hands it
// over, bytes as given for UTF8_STRING, Latin-1 made UTF-8 from an owner that
// offers only STRING. The owner may be slow or never answer, so nothing here
// waits on it: startClipboardRead asks it and returns at once (false when
// nobody owns the clipboard, a read is under way already, or a quit or a
// close is pending); advanceClipboardRead, called as the loop goes on, takes
// what the owner has handed over so far and says whether the text is whole.
// A paste not whole within kPasteSeconds of its start is given up, and so is
// one of more than kMostPastedBytes, or one whose owner refuses both forms:
// advanceClipboardRead then says why in `why`, one line for the game's log
// (the text's size against the most, the bytes that came in time, ...).
// dropClipboardRead gives one up at once, silently (a quit, a close, a
// restart: the game has moved on).
// waitForWindowEvents wakes for the owner's answers and at the deadline.
// The most a paste gives: what a text field takes within a few frames and a
// few hundred MiB (bench/bench_long_text measures it); a larger one is
// refused as soon as the owner says how much it has.
constexpr size_t kMostPastedBytes = size_t(4) << 20;
constexpr double kPasteSeconds = 1.0;
enum class ClipboardRead {
    idle,     // no paste under way
    pending,  // the owner has not handed the whole text over yet
    text,     // the whole text, in `text`; the paste is over
    nothing,  // given up (refused, too long, too slow; `why` says which); the paste is over
};
bool startClipboardRead(GLFWwindow* window);
ClipboardRead advanceClipboardRead(std::string* text, std::string* why);
void dropClipboardRead();
bool clipboardReadPending();
// Seconds left before the paste under way is given up (-1: none).
double clipboardReadSecondsLeft();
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
