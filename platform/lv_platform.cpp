#include "platform/lv_platform.h"
#include <algorithm>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <poll.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <GLFW/glfw3.h>

namespace lv {
namespace platform {

std::vector<std::string> commandLineArguments() {
    std::vector<std::string> args;
    FILE* f = fopen("/proc/self/cmdline", "rb");
    if (!f) return args;
    std::string cur;
    int c;
    while ((c = fgetc(f)) != EOF) {
        if (c == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += char(c);
        }
    }
    if (!cur.empty()) args.push_back(cur);
    fclose(f);
    return args;
}

namespace {
ScreenSize g_override = {0, 0};
volatile sig_atomic_t g_quit = 0;
void (*volatile g_quitListener)(int) = nullptr;
// Written to by the signal handler and never read: once a quit signal came,
// its read end stays readable, so every wait that watches it ends at once.
int g_quitPipe[2] = {-1, -1};
void onQuitSignal(int signo) {
    const int savedErrno = errno;
    // The first signal is the one that ended the run.
    if (!g_quit) g_quit = signo;
    if (g_quitPipe[1] >= 0) {
        const char byte = 1;
        // A full pipe (many signals) is readable already.
        ssize_t written = write(g_quitPipe[1], &byte, 1);
        (void)written;
    }
    if (auto listener = g_quitListener) listener(signo);
    errno = savedErrno;
}
} // namespace

void installQuitSignals() {
    if (g_quitPipe[0] < 0 && pipe2(g_quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) g_quitPipe[0] = g_quitPipe[1] = -1;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A hang-up (the terminal that started the game closed) ends the game
    // as SIGTERM does, unless the program was started to outlive its
    // terminal (nohup, or a parent that ignores it for its children): a
    // hang-up ignored on entry stays ignored.
    struct sigaction hangup;
    if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN) sigaction(SIGHUP, &sa, nullptr);
}

const char* quitSignalName(int signo) {
    switch (signo) {
        case SIGHUP: return "SIGHUP";
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return nullptr;
    }
}

bool quitRequested() { return g_quit != 0; }

int quitSignal() { return g_quit; }

void setQuitSignalListener(void (*listener)(int)) { g_quitListener = listener; }

bool waitForInputOrQuit(int fd, double seconds, int alsoFd) {
    if (g_quit) return false;
    pollfd fds[3];
    nfds_t count = 0;
    if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    if (alsoFd >= 0) fds[count++] = pollfd{alsoFd, POLLIN, 0};
    if (g_quitPipe[0] >= 0) fds[count++] = pollfd{g_quitPipe[0], POLLIN, 0};
    if (!(seconds > 0)) seconds = 0;
    // A wait of more than a day is a day: the caller looks again.
    if (seconds > 86400) seconds = 86400;
    timespec timeout;
    timeout.tv_sec = time_t(seconds);
    timeout.tv_nsec = long((seconds - double(timeout.tv_sec)) * 1e9);
    if (timeout.tv_nsec > 999999999) timeout.tv_nsec = 999999999;
    // Interrupted by a signal (a quit or any other): the caller looks again.
    int ready = ppoll(fds, count, &timeout, nullptr);
    if (ready <= 0) return false;
    const nfds_t watched = nfds_t(fd >= 0) + nfds_t(alsoFd >= 0);
    for (nfds_t i = 0; i < watched; ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) return true;
    return false;
}

void overrideScreenSize(ScreenSize size) { g_override = size; }

ScreenSize screenSize() {
    if (g_override.width > 0 && g_override.height > 0) return g_override;
    // glfwInit may be called again while it is initialised; the window keeps
    // the library initialised for its whole life.
    if (!glfwInit()) return kDefaultScreenSize;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode || mode->width <= 0 || mode->height <= 0) return kDefaultScreenSize;
    return ScreenSize{mode->width, mode->height};
}

long residentKiB() {
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void keepFreedHeap(size_t bytes) {
#if defined(__GLIBC__)
    // Setting the trim threshold also fixes the size from which blocks are
    // mapped apart (128 KiB), and those go back to the system when freed:
    // a text of a few MiB set every frame would then fault fresh pages in
    // for each copy. Blocks up to the largest size the allocator keeps in
    // its heap (32 MiB) come from, and return to, the heap kept here.
    mallopt(M_TRIM_THRESHOLD, bytes > size_t(INT32_MAX) ? INT32_MAX : int(bytes));
    mallopt(M_MMAP_THRESHOLD, int(std::min(bytes, size_t(32) << 20)));
#else
    (void)bytes;
#endif
}

bool pathExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

MakeDirResult makeDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0) return MakeDirResult::Created;
    return errno == EEXIST ? MakeDirResult::AlreadyExists : MakeDirResult::Failed;
}

void startSockets() {
    static std::once_flag once;
    // A peer that goes away must show as a failed send, not end the process.
    std::call_once(once, []() { signal(SIGPIPE, SIG_IGN); });
}

void closeSocket(Socket s) {
    if (s != kInvalidSocket) close(s);
}

size_t sendAll(Socket s, const char* data, size_t length) {
    if (s == kInvalidSocket) return 0;
    size_t sent = 0;
    while (sent < length) {
        ssize_t n = send(s, data + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += size_t(n);
    }
    return sent;
}

} // namespace platform
} // namespace lv
