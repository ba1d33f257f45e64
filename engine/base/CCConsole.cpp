#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace cocos2d {

static std::mutex s_logMutex;
static LogSink s_sink;

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    LogSink old = std::move(s_sink);
    s_sink = std::move(sink);
    return old;
}

void logText(const std::string& line) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    if (s_sink) {
        s_sink(line);
    } else {
        fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringUtils::vformat(format, args);
    va_end(args);
    logText(line);
}

} // namespace cocos2d

// --- the text console

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <algorithm>
#include "base/CCDirector.h"

namespace cocos2d {


Console* Director::getConsole() {
    if (!_console) _console = new Console();
    return _console;
}

Console::Console() {}

Console::~Console() { stop(); }

void Console::addCommand(const Command& cmd) {
    std::lock_guard<std::mutex> lock(_commandsMutex);
    _commands[cmd.name] = cmd;
}

bool Console::listenOnTCP(int port) {
    if (_running) return false;
    std::string service = std::to_string(port);
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    const char* host = (_bindAddress.empty() || _bindAddress == "0.0.0.0") ? nullptr : _bindAddress.c_str();
    struct addrinfo* result = nullptr;
    int rc = getaddrinfo(host, service.c_str(), &hints, &result);
    if (rc != 0) {
        log("Console: cannot listen on %s:%d: %s", _bindAddress.c_str(), port, gai_strerror(rc));
        return false;
    }
    int fd = -1;
    for (struct addrinfo* rp = result; rp; rp = rp->ai_next) {
        fd = socket(rp->ai_family, rp->ai_socktype | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd, rp->ai_addr, rp->ai_addrlen) == 0 && listen(fd, 8) == 0) break;
        close(fd);
        fd = -1;
    }
    freeaddrinfo(result);
    if (fd < 0 || pipe2(_wakePipe, O_CLOEXEC) != 0) {
        if (fd >= 0) close(fd);
        log("Console: cannot listen on %s:%d: %s", _bindAddress.c_str(), port, strerror(errno));
        return false;
    }
    struct sockaddr_in bound;
    socklen_t len = sizeof bound;
    _port = getsockname(fd, reinterpret_cast<struct sockaddr*>(&bound), &len) == 0 ? ntohs(bound.sin_port) : port;
    log("Console: listening on  %s : %d", host ? host : "0.0.0.0", _port);
    _listenFd = fd;
    _endThread = false;
    _running = true;
    _thread = std::thread(&Console::loop, this);
    return true;
}

void Console::stop() {
    if (!_running) return;
    _endThread = true;
    char byte = 0;
    if (write(_wakePipe[1], &byte, 1) < 0) {
        // The thread also ends on the listening socket's shutdown.
    }
    shutdown(_listenFd, SHUT_RDWR);
    if (_thread.joinable()) _thread.join();
    close(_listenFd);
    close(_wakePipe[0]);
    close(_wakePipe[1]);
    _listenFd = _wakePipe[0] = _wakePipe[1] = -1;
    _port = 0;
    _running = false;
}

bool Console::runLine(int fd, const std::string& rawLine) {
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return true;
    line.erase(0, start);
    size_t space = line.find_first_of(" \t");
    std::string word = line.substr(0, space);
    std::string args = space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
    auto sendText = [fd](const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); };
    if (word == "exit") return false;
    Command cmd;
    {
        std::lock_guard<std::mutex> lock(_commandsMutex);
        if (word == "help") {
            std::string text = "Available commands:\n\thelp\tthis text\n\texit\tclose the connection\n";
            for (auto& c : _commands) text += "\t" + c.first + "\t" + c.second.help + "\n";
            sendText(text);
            return true;
        }
        auto it = _commands.find(word);
        if (it == _commands.end()) {
            sendText("Unknown command " + word + ". Type 'help' for options\n");
            return true;
        }
        cmd = it->second;
    }
    if (cmd.callback) cmd.callback(fd, args);
    return true;
}

void Console::loop() {
    // A line longer than this is dropped with its connection.
    const size_t kMaxLine = 1024 * 1024;
    std::vector<int> clients;
    std::map<int, std::string> pending;
    while (!_endThread) {
        std::vector<struct pollfd> fds;
        fds.push_back({_listenFd, POLLIN, 0});
        fds.push_back({_wakePipe[0], POLLIN, 0});
        for (int c : clients) fds.push_back({c, POLLIN, 0});
        int n = poll(fds.data(), fds.size(), -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (_endThread) break;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) break;
        std::vector<int> closing;
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            int c = fds[i].fd;
            char buf[4096];
            ssize_t got = recv(c, buf, sizeof buf, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                closing.push_back(c);
                continue;
            }
            std::string& text = pending[c];
            text.append(buf, size_t(got));
            size_t nl;
            bool keep = true;
            while (keep && (nl = text.find('\n')) != std::string::npos) {
                std::string line = text.substr(0, nl);
                text.erase(0, nl + 1);
                keep = runLine(c, line);
            }
            if (!keep || text.size() > kMaxLine) closing.push_back(c);
        }
        for (int c : closing) {
            close(c);
            pending.erase(c);
            clients.erase(std::remove(clients.begin(), clients.end(), c), clients.end());
        }
        if (fds[0].revents & POLLIN) {
            int c = accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                struct sockaddr_in peer;
                socklen_t len = sizeof peer;
                char text[INET_ADDRSTRLEN] = "?";
                if (getpeername(c, reinterpret_cast<struct sockaddr*>(&peer), &len) == 0)
                    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
                log("Console: accepted %s:%d", text, ntohs(peer.sin_port));
                clients.push_back(c);
            }
        }
    }
    for (int c : clients) close(c);
}

} // namespace cocos2d
