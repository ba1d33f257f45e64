/*
 * Routes engine log lines to an installable sink or to standard error, and runs a line-based TCP
 * command console on a thread of its own. The console thread polls the listening socket, a
 * self-pipe and every client in a single loop. Other threads only queue answers with send(), which
 * writes into the client's output buffer under _clientsMutex and wakes the loop through the pipe.
 * Each incoming line is split out under the lock and then run outside it by runLine(), which
 * dispatches to "help", "exit" or a registered command. Clients that break the size limits or send
 * an HTTP request are marked closing and reaped at the top of the next loop pass.
 */
#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include "base/ccHttpGuard.h"
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace cocos2d {

// Guards s_sink; setLogSink and logText both take it, so a line is never handed to a sink that is
// being replaced.
static std::mutex s_logMutex;
static LogSink s_sink;

// Returning the old sink lets a caller put it back later.
LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    LogSink old = std::move(s_sink);
    s_sink = std::move(sink);
    return old;
}

// Logging never throws: it is called from the handlers of running out of
// memory, among others, and a line that cannot be made or kept goes to
// standard error as it can.
void logText(const std::string& line) noexcept {
    // Held for the whole write, so lines from different threads never interleave inside the sink
    // or on stderr.
    std::lock_guard<std::mutex> lock(s_logMutex);
    if (s_sink) {
        try {
            s_sink(line);
            return;
        } catch (...) {
        }
    }
    fprintf(stderr, "%s\n", line.c_str());
}

// va_end runs on both paths; if formatting throws, the unformatted format string is printed
// instead.
void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    try {
        std::string line = StringUtils::vformat(format, args);
        va_end(args);
        logText(line);
    } catch (...) {
        va_end(args);
        fprintf(stderr, "%s\n", format);
    }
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
#include "base/lv_threads.h"

namespace cocos2d {


namespace {

// Accepts the characters an HTTP method token may hold: letters, digits and the listed
// punctuation; NUL is excluded because strchr would match the terminator.
bool isTokenChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

// Compares ASCII letters without regard to case, so the prefix must be given in lower case; text
// shorter than the prefix never matches.
bool startsWithNoCase(const char* text, size_t size, const char* prefix) {
    size_t n = strlen(prefix);
    if (size < n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(prefix[i])) return false;
    }
    return true;
}

} // namespace

// Example: "GET /index.html HTTP/1.1" gives method "GET", target "/index.html", then "HTTP/"
// matches, so the result is true. "say hello world" fails because the target "hello" is neither a
// path, "*" nor an address. Lines starting with "Host:" or "Origin:" match at once.
bool lineLooksLikeHttp(const char* line, size_t size) {
    if (startsWithNoCase(line, size, "host:") || startsWithNoCase(line, size, "origin:")) return true;
    // METHOD SP request-target SP "HTTP/": the target of a browser's request
    // is a path ("/x"), "*", or an absolute address ("http://...").
    size_t i = 0;
    while (i < size && isTokenChar(static_cast<unsigned char>(line[i]))) ++i;
    if (i == 0 || i >= size || line[i] != ' ') return false;
    size_t target = ++i;
    while (i < size && line[i] != ' ' && line[i] != '\r' && line[i] != '\n') ++i;
    if (i == target || i >= size || line[i] != ' ') return false;
    std::string first(line + target, i - target);
    // first is non-empty here because the check above rejects an empty target, so first[0] is
    // valid.
    if (first[0] != '/' && first != "*" && first.find("://") == std::string::npos) return false;
    return startsWithNoCase(line + i + 1, size - i - 1, "http/");
}

// Created on first use; the Director's destructor deletes it.
Console* Director::getConsole() {
    if (!_console) _console = new Console();
    return _console;
}

Console::Console() {}

// stop() joins the thread before the members it uses are destroyed.
Console::~Console() { stop(); }

// A command with an existing name replaces the old one.
void Console::addCommand(const Command& cmd) {
    std::lock_guard<std::mutex> lock(_commandsMutex);
    _commands[cmd.name] = cmd;
}

bool Console::listenOnTCP(int port) {
    // A console that is already listening refuses a second listen.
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
        // The first candidate address that both binds and listens is kept, with a backlog of 8.
        if (bind(fd, rp->ai_addr, rp->ai_addrlen) == 0 && listen(fd, 8) == 0) break;
        close(fd);
        fd = -1;
    }
    freeaddrinfo(result);
    // The wake pipe is non-blocking so that wake() never stalls a sender and the drain loop stops
    // once the pipe is empty.
    if (fd < 0 || pipe2(_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (fd >= 0) close(fd);
        log("Console: cannot listen on %s:%d: %s", _bindAddress.c_str(), port, strerror(errno));
        return false;
    }
    struct sockaddr_in bound;
    socklen_t len = sizeof bound;
    // With port 0 the system picks a free port, and getsockname reports which one was chosen.
    _port = getsockname(fd, reinterpret_cast<struct sockaddr*>(&bound), &len) == 0 ? ntohs(bound.sin_port) : port;
    _listenFd = fd;
    _endThread = false;
    std::string why;
    if (!startThread(&_thread, &why, &Console::loop, this)) {
        // Tried again at the next listen.
        log("Console: cannot listen on %s:%d: its thread cannot start (%s)", _bindAddress.c_str(), _port, why.c_str());
        // Undoes everything above so the console is left as it was before the call.
        close(fd);
        close(_wakePipe[0]);
        close(_wakePipe[1]);
        _listenFd = _wakePipe[0] = _wakePipe[1] = -1;
        _port = 0;
        return false;
    }
    _running = true;
    log("Console: listening on  %s : %d", host ? host : "0.0.0.0", _port);
    return true;
}

// The order matters: the flag and the wake byte make poll return, shutdown ends the wait on the
// listening socket, and the descriptors are closed only after the join, so the thread never polls
// a closed one.
void Console::stop() {
    if (!_running) return;
    _endThread = true;
    wake();
    shutdown(_listenFd, SHUT_RDWR);
    if (_thread.joinable()) _thread.join();
    close(_listenFd);
    close(_wakePipe[0]);
    close(_wakePipe[1]);
    _listenFd = _wakePipe[0] = _wakePipe[1] = -1;
    _port = 0;
    _running = false;
}

// The byte makes poll return, so the loop rebuilds its set and picks up new output as POLLOUT.
void Console::wake() {
    char byte = 0;
    if (_wakePipe[1] >= 0 && write(_wakePipe[1], &byte, 1) < 0) {
        // A full pipe already holds a wake-up.
    }
}

// Example: with 4 MiB minus 10 bytes already queued, 20 more bytes exceed kMaxOutput; the queue is
// dropped and the client is marked closing. The call still returns true, and later sends find the
// client closing and return false.
bool Console::send(Connection connection, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(_clientsMutex);
        auto it = _clients.find(connection);
        if (it == _clients.end() || it->second.closing) return false;
        Client& client = it->second;
        if (client.out.size() + text.size() > kMaxOutput) {
            log("Console: closed connection %llu: it does not read its answers",
                static_cast<unsigned long long>(connection));
            client.closing = true;
            client.out.clear();
        } else {
            client.out += text;
        }
    }
    wake();
    return true;
}

size_t Console::clientCount() {
    std::lock_guard<std::mutex> lock(_clientsMutex);
    return _clients.size();
}

// Example: "  say  hi there \r" is trimmed to "say  hi there", which gives word "say" and args "hi
// there".
bool Console::runLine(Connection connection, const std::string& rawLine) {
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return true;
    line.erase(0, start);
    size_t space = line.find_first_of(" \t");
    std::string word = line.substr(0, space);
    std::string args = space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
    if (word == "exit") return false;
    Command cmd;
    {
        std::lock_guard<std::mutex> lock(_commandsMutex);
        // The lock order is the commands mutex first, then the clients mutex inside send().
        if (word == "help") {
            std::string text = "Available commands:\n\thelp\tthis text\n\texit\tclose the connection\n";
            for (auto& c : _commands) text += "\t" + c.first + "\t" + c.second.help + "\n";
            send(connection, text);
            return true;
        }
        auto it = _commands.find(word);
        if (it == _commands.end()) {
            send(connection, "Unknown command " + word + ". Type 'help' for options\n");
            return true;
        }
        cmd = it->second;
    }
    // The callback runs without the commands lock, so it may call addCommand or send.
    if (cmd.callback) cmd.callback(connection, args);
    return true;
}

// Each pass rebuilds the poll set: the listening socket at index 0, the wake pipe at 1, and
// clients from 2 on, with polled[i - 2] naming the client at index i.
void Console::loop() {
    size_t inputTotal = 0;  // the unfinished input of every client
    std::vector<struct pollfd> fds;
    std::vector<Connection> polled;
    while (!_endThread) {
        fds.clear();
        polled.clear();
        fds.push_back({_listenFd, POLLIN, 0});
        fds.push_back({_wakePipe[0], POLLIN, 0});
        {
            std::lock_guard<std::mutex> lock(_clientsMutex);
            for (auto it = _clients.begin(); it != _clients.end();) {
                Client& c = it->second;
                // Closing clients are reaped only here, on the console thread; their unfinished
                // input is taken off inputTotal.
                if (c.closing) {
                    inputTotal -= c.in.size();
                    close(c.fd);
                    it = _clients.erase(it);
                    continue;
                }
                short events = POLLIN;
                if (!c.out.empty()) events |= POLLOUT;
                fds.push_back({c.fd, events, 0});
                polled.push_back(c.id);
                ++it;
            }
        }
        // Waits with no timeout; only a wake byte, socket activity or the shutdown in stop() ends
        // the wait.
        int n = poll(fds.data(), fds.size(), -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (_endThread) break;
        // The shutdown in stop() shows up here and ends the loop.
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) break;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            // A read shorter than the buffer means the pipe is empty.
            while (read(_wakePipe[0], drain, sizeof drain) == ssize_t(sizeof drain)) {
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            Connection id = polled[i - 2];
            int fd = fds[i].fd;
            if (fds[i].revents & POLLOUT) {
                std::lock_guard<std::mutex> lock(_clientsMutex);
                auto it = _clients.find(id);
                if (it != _clients.end() && !it->second.out.empty()) {
                    std::string& out = it->second.out;
                    // A partial write erases only the bytes that were sent; the rest waits for the
                    // next POLLOUT.
                    ssize_t sent = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (sent > 0) {
                        out.erase(0, size_t(sent));
                    } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                        it->second.closing = true;
                    }
                }
            }
            // A hang-up or error is read too, so recv returns 0 or fails and the client gets
            // closed.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t got = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            // Lines are taken out of the client's input under the lock and run
            // outside it: a command queues its answer through send().
            std::vector<std::string> lines;
            // A result of 0 means the peer closed the connection; a negative result is a real
            // error.
            bool closeIt = got <= 0;
            {
                std::lock_guard<std::mutex> lock(_clientsMutex);
                auto it = _clients.find(id);
                if (it == _clients.end()) continue;
                Client& c = it->second;
                if (!closeIt) {
                    std::string& text = c.in;
                    size_t before = text.size();
                    text.append(buf, size_t(got));
                    size_t from = 0, nl;
                    // Example: held input "ab" plus received "c\nde\nf" yields lines "abc" and
                    // "de", and "f" stays held; a trailing "\r" is removed later in runLine.
                    while ((nl = text.find('\n', from)) != std::string::npos) {
                        lines.emplace_back(text, from, nl - from);
                        from = nl + 1;
                    }
                    text.erase(0, from);
                    // Only the change is applied: if 10 bytes were held and 3 remain, the total
                    // drops by 7.
                    inputTotal = inputTotal - before + text.size();
                    if (text.size() > kMaxLine) {
                        log("Console: closed connection %llu: a line longer than %zu bytes",
                            static_cast<unsigned long long>(id), kMaxLine);
                        closeIt = true;
                    } else if (inputTotal > kMaxInputTotal) {
                        log("Console: closed connection %llu: the clients' unfinished input passed %zu bytes",
                            static_cast<unsigned long long>(id), kMaxInputTotal);
                        closeIt = true;
                    }
                }
                if (closeIt) {
                    c.closing = true;
                    // Lines from a client being closed are never run.
                    lines.clear();
                }
            }
            for (auto& line : lines) {
                // Checked before each line runs, so a browser request's first line closes the
                // connection before any command runs; answers already queued are dropped.
                if (lineLooksLikeHttp(line)) {
                    log("Console: closed connection %llu: it sent an HTTP request (a web page cannot drive the console)",
                        static_cast<unsigned long long>(id));
                    std::lock_guard<std::mutex> lock(_clientsMutex);
                    auto it = _clients.find(id);
                    if (it != _clients.end()) {
                        it->second.closing = true;
                        it->second.out.clear();
                    }
                    break;
                }
                if (!runLine(id, line)) {
                    std::lock_guard<std::mutex> lock(_clientsMutex);
                    auto it = _clients.find(id);
                    if (it != _clients.end()) it->second.closing = true;
                    break;
                }
            }
        }
        // Accepted after the clients are served; the new client joins the poll set on the next
        // pass.
        if (fds[0].revents & POLLIN) {
            int c = accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (c >= 0) {
                struct sockaddr_in peer;
                socklen_t len = sizeof peer;
                char text[INET_ADDRSTRLEN] = "?";
                if (getpeername(c, reinterpret_cast<struct sockaddr*>(&peer), &len) == 0)
                    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
                std::lock_guard<std::mutex> lock(_clientsMutex);
                // Clients marked closing but not yet reaped still count toward the limit.
                if (_clients.size() >= kMaxClients) {
                    log("Console: refused %s:%d: %zu clients already", text, ntohs(peer.sin_port), kMaxClients);
                    close(c);
                } else {
                    log("Console: accepted %s:%d", text, ntohs(peer.sin_port));
                    Client client;
                    client.fd = c;
                    // Ids start at 1 and only grow, so a late answer can never reach a later
                    // client that reuses the same socket.
                    client.id = _nextConnection++;
                    _clients.emplace(client.id, std::move(client));
                }
            }
        }
    }
    // The loop has ended, whether by stop() or a poll failure; every client socket is closed here.
    std::lock_guard<std::mutex> lock(_clientsMutex);
    for (auto& entry : _clients) close(entry.second.fd);
    _clients.clear();
}

} // namespace cocos2d
