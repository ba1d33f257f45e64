#pragma once
// The few operating-system services the application shell needs, in one
// place: the process command line, its resident memory, the quit signals
// (and a wait they end), the screen size, file attributes and directory
// creation, and stream sockets.
#include <string>
#include <vector>
#include <sys/types.h>

namespace lv {
namespace platform {

// --- command line
// The process's arguments, program name first (read from the system, not
// from main's parameters).
std::vector<std::string> commandLineArguments();

// --- memory
// The process's resident memory in KiB (0 when the system does not say).
long residentKiB();
// Lets the allocator keep up to `bytes` of freed memory at the top of its
// heap instead of handing it back to the system at once (glibc; elsewhere
// nothing): memory freed and allocated again every frame is then not
// faulted in anew each time. Larger blocks keep going back when freed.
void keepFreedHeap(size_t bytes);

// --- ending the program
// After this, an interrupt, termination or hang-up signal asks the program
// to end (quitRequested turns true) instead of killing it; a hang-up that
// was ignored when the program started (nohup) stays ignored.
void installQuitSignals();
bool quitRequested();
// The signal that asked first (SIGHUP, SIGINT or SIGTERM), 0 before any.
int quitSignal();
// "SIGHUP", "SIGINT" or "SIGTERM"; null for any other number.
const char* quitSignalName(int signo);
// Called from the signal handler with the signal's number (so it must be
// safe there): lets the script host stop a script that holds the loop up.
void setQuitSignalListener(void (*listener)(int));
// Waits until `fd` (-1: none) has input to read, a quit signal comes (at
// once when one came before), or `seconds` have passed (to the microsecond);
// true when `fd` (or `alsoFd`, when not -1) has input. The signal handler
// wakes the wait through a pipe of its own, whichever thread the signal is
// delivered to.
bool waitForInputOrQuit(int fd, double seconds, int alsoFd = -1);

// --- screen
struct ScreenSize {
    int width;
    int height;
};
// Size used when no display can be asked.
constexpr ScreenSize kDefaultScreenSize = {1280, 800};
// The size of the primary screen in pixels: the current video mode of the
// display's primary monitor, or kDefaultScreenSize when there is no display.
ScreenSize screenSize();
// Makes screenSize() answer the given size (tests); a size of 0 by 0 goes
// back to asking the display.
void overrideScreenSize(ScreenSize size);

// --- files
// True when anything (file, directory, ...) exists at the path.
bool pathExists(const std::string& path);
bool isDirectory(const std::string& path);
enum class MakeDirResult { Created, AlreadyExists, Failed };
// Creates one directory (its parent must exist).
MakeDirResult makeDirectory(const std::string& path);

// --- sockets
typedef int Socket;
constexpr Socket kInvalidSocket = -1;
// Prepares the process for sockets (a broken connection must not end the
// process); safe to call more than once.
void startSockets();
void closeSocket(Socket s);
// Sends every byte unless the connection fails; returns the bytes sent.
size_t sendAll(Socket s, const char* data, size_t length);

} // namespace platform
} // namespace lv
