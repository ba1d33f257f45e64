// The development runtime's shared helpers: POSIX sockets, /proc/self/exe for
// the executable, getaddrinfo for the host address, and openat walks that
// never follow a link out of the upload directory.
#include "RuntimeHelpers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <limits.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"
#include "platform/lv_platform.h"

namespace runtime {

const char* devRuntimeVersion() { return "1.6"; }

std::string hostIPv4Address() {
    // gethostname need not terminate a truncated name, so the last byte is kept free and set by
    // hand.
    char name[156];
    if (gethostname(name, sizeof name - 1) != 0) return "";
    name[sizeof name - 1] = '\0';
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* result = nullptr;
    // Only the first IPv4 result is used; any failure gives an empty string.
    if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result) return "";
    char text[INET_ADDRSTRLEN] = "";
    const struct sockaddr_in* in = reinterpret_cast<const struct sockaddr_in*>(result->ai_addr);
    std::string address = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) ? text : "";
    freeaddrinfo(result);
    return address;
}

std::string executableDirectory() {
    char path[PATH_MAX];
    // readlink adds no terminator, hence one byte is kept free and set below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    std::string dir(path);
    size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return "";
    // Drops the file name: "/opt/g/bin/app" gives "/opt/g/bin", and a binary at "/app" gives "/"
    // rather than an empty string.
    dir.resize(slash == 0 ? 1 : slash);
    char full[PATH_MAX];
    // realpath resolves links in the directory itself; a failure gives an empty string.
    if (!realpath(dir.c_str(), full)) return "";
    return full;
}

// Loops until all n bytes arrive and retries on EINTR. It returns false when the peer closes (recv
// gives 0) or on any other error, which can leave the buffer partly filled. An n of 0 returns true
// without a call.
bool recvExactly(int socket, void* buffer, size_t n) {
    char* p = static_cast<char*>(buffer);
    while (n > 0) {
        ssize_t got = recv(socket, p, n, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool sendExactly(int socket, const void* data, size_t n) {
    lv::platform::startSockets();
    // True only when sendAll reports that every byte went out.
    return lv::platform::sendAll(socket, static_cast<const char*>(data), n) == n;
}

std::string& replaceAllInString(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern would match at every position and never advance, so the text is returned
    // unchanged.
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skipping past the inserted text keeps a replacement that contains the pattern from being
        // matched again: replacing "a" by "aa" in "aa" gives "aaaa".
        pos += to.size();
    }
    return text;
}

int listenTCP(const std::string& address, int port, int backlog) {
    lv::platform::startSockets();
    std::string service = std::to_string(port);
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    const char* host = (address.empty() || address == "0.0.0.0") ? nullptr : address.c_str();
    struct addrinfo* result = nullptr;
    int rc = getaddrinfo(host, service.c_str(), &hints, &result);
    if (rc != 0) {
        fprintf(stderr, "net_listen error for %s: %s\n", service.c_str(), gai_strerror(rc));
        return -1;
    }
    for (struct addrinfo* rp = result; rp; rp = rp->ai_next) {
        // SOCK_CLOEXEC keeps the descriptor out of programs started by exec.
        int s = socket(rp->ai_family, rp->ai_socktype | SOCK_CLOEXEC, 0);
        if (s < 0) continue;
        int one = 1;
        // SO_REUSEADDR lets a restarted runtime bind the port while old connections linger in
        // TIME_WAIT.
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(s, rp->ai_addr, rp->ai_addrlen) != 0 || listen(s, backlog) != 0) {
            close(s);
            continue;
        }
        char text[INET_ADDRSTRLEN];
        const struct sockaddr_in* in = reinterpret_cast<const struct sockaddr_in*>(rp->ai_addr);
        // boundPort reports the actual port, which matters when port 0 asked the system to pick
        // one.
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            cocos2d::log("Console: listening on  %s : %d", text, boundPort(s));
        else
            perror("inet_ntop");
        // The first address that both binds and listens wins. The result list is freed on every
        // return after getaddrinfo succeeds.
        freeaddrinfo(result);
        return s;
    }
    perror("net_listen:");
    freeaddrinfo(result);
    return -1;
}

// Gives 0 when the socket's name cannot be read.
int boundPort(int socket) {
    struct sockaddr_in bound;
    socklen_t len = sizeof bound;
    if (getsockname(socket, reinterpret_cast<struct sockaddr*>(&bound), &len) != 0) return 0;
    return ntohs(bound.sin_port);
}

// Gives "address:port" of the connected peer, or "?" when getpeername fails.
std::string peerName(int socket) {
    struct sockaddr_in peer;
    socklen_t len = sizeof peer;
    if (getpeername(socket, reinterpret_cast<struct sockaddr*>(&peer), &len) != 0) return "?";
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

namespace {

// Splits at every slash and keeps empty pieces, so the result always has at least one element:
// "a//b/" gives "a", "", "b", "".
std::vector<std::string> componentsOf(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Opens the directory that holds name's last component, walking from root
// one component at a time without following links. Returns the directory's
// descriptor and sets last, or -1 with errno set.
int openParentUnder(const std::string& root, const std::string& name, bool createDirs, std::string& last) {
    // Names refused by refusalOf never reach the file system; they fail with EACCES, as a link
    // would.
    if (!refusalOf(name).empty()) {
        errno = EACCES;
        return -1;
    }
    std::vector<std::string> parts = componentsOf(name);
    // This cannot fail, because componentsOf never returns an empty list.
    last = parts.back();
    parts.pop_back();
    int dir = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    for (const std::string& part : parts) {
        // Empty pieces from doubled or trailing slashes and "." are skipped; ".." cannot appear
        // once refusalOf has passed.
        if (part.empty() || part == ".") continue;
        // With createDirs each missing directory is made. EEXIST is accepted because the openat
        // below still refuses a link of that name.
        if (createDirs && mkdirat(dir, part.c_str(), 0755) != 0 && errno != EEXIST) {
            int err = errno;
            perror("mkdir error");
            close(dir);
            errno = err;
            return -1;
        }
        int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is saved before close can change it.
        int err = errno;
        close(dir);
        if (next < 0) {
            // A link on the way (ELOOP, or ENOTDIR for a link to a file) is a refusal.
            errno = (err == ELOOP || err == ENOTDIR) ? EACCES : err;
            return -1;
        }
        dir = next;
    }
    // The walk cannot have left root; the resolved paths say so once more.
    char rootReal[PATH_MAX], dirReal[PATH_MAX];
    std::string self = "/proc/self/fd/" + std::to_string(dir);
    if (!realpath(root.c_str(), rootReal) || !realpath(self.c_str(), dirReal)) {
        close(dir);
        errno = EACCES;
        return -1;
    }
    size_t n = strlen(rootReal);
    // A prefix test with a boundary: root "/w" accepts "/w" and "/w/a" but refuses "/w2", because
    // the character after the prefix must end the string or be a slash, unless root itself ends in
    // a slash.
    if (strncmp(rootReal, dirReal, n) != 0 || (dirReal[n] != '\0' && dirReal[n] != '/' && rootReal[n - 1] != '/')) {
        close(dir);
        errno = EACCES;
        return -1;
    }
    return dir;
}

} // namespace

std::string refusalOf(const std::string& name) {
    // The checks run in this order and the first reason found is returned; an empty string means
    // the name is accepted.
    if (name.empty()) return "empty";
    if (name.find('\0') != std::string::npos) return "contains a NUL";
    if (name[0] == '/') return "absolute";
    if (name.find('\\') != std::string::npos) return "contains a backslash";
    // A drive letter such as "C:" also counts as absolute.
    if (name.size() > 1 && name[1] == ':') return "absolute";
    std::vector<std::string> parts = componentsOf(name);
    for (const std::string& part : parts)
        if (part == "..") return "leads out of the upload directory";
    // The count includes the file name and any empty or "." pieces, because it is taken before
    // those are skipped.
    if (parts.size() > kMaxPathLevels) return "deeper than " + std::to_string(kMaxPathLevels) + " levels";
    const std::string& last = parts.back();
    // A trailing slash or a final "." leaves no file name, so "a/" and "a/." are both refused.
    if (last.empty() || last == ".") return "names no file";
    return "";
}

namespace {

bool insideDirectory(const char* real, const std::string& dir) {
    char root[PATH_MAX];
    // dir is resolved on every call, and an empty or unresolvable directory never matches. The
    // boundary rule is the same as in openParentUnder.
    if (dir.empty() || !realpath(dir.c_str(), root)) return false;
    size_t n = strlen(root);
    return strncmp(real, root, n) == 0 && (real[n] == '/' || real[n] == '\0' || (n > 0 && root[n - 1] == '/'));
}

} // namespace

std::string scriptNameRefusal(const std::string& name, const std::string& uploadDir) {
    std::string refusal = refusalOf(name);
    if (!refusal.empty()) return refusal;
    // The search path may hold other folders (and links may lead out): the
    // file found must be the game's or an upload.
    std::string full = cocos2d::FileUtils::getInstance()->fullPathForFilename(name);
    char real[PATH_MAX];
    if (full.empty() || !realpath(full.c_str(), real)) return "";  // not found: reported as not run
    // Here "." is the process's working directory, resolved by realpath.
    if (insideDirectory(real, ".") || insideDirectory(real, uploadDir)) return "";
    return "found outside the game folder and the upload directory";
}

int openUnder(const std::string& root, const std::string& name, int flags, bool createDirs) {
    std::string last;
    int dir = openParentUnder(root, name, createDirs, last);
    if (dir < 0) return -1;
    // O_NOFOLLOW refuses a link as the last component too. Mode 0644 applies only when flags
    // create the file.
    int fd = openat(dir, last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644);
    int err = errno;
    close(dir);
    // ELOOP from that link becomes EACCES, so callers see one code for every link refusal.
    if (fd < 0) errno = err == ELOOP ? EACCES : err;
    return fd;
}

int removeUnder(const std::string& root, const std::string& name) {
    std::string last;
    int dir = openParentUnder(root, name, false, last);
    if (dir < 0) return -1;
    // unlinkat removes a link itself, never what it points to.
    int rc = unlinkat(dir, last.c_str(), 0);
    int err = errno;
    close(dir);
    // errno is restored after close, so the caller sees the error from unlinkat.
    errno = err;
    return rc;
}

} // namespace runtime
