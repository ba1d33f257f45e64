#pragma once
// A hostile HTTP peer on loopback for the network benchmarks: a child process
// of one thread (epoll) that answers each request by the first part of its
// path with one way a server can misbehave. Every connection is served at
// once, however many there are; the endless kinds write as fast as the client
// reads. Kinds (a request "GET /<kind>/<anything>"):
//   endless      200, chunked, 64 KiB chunks without end
//   raw          200 without a length (the body runs until the close), endless
//   drip         200, chunked, one byte every 200 ms
//   bomb         200, gzip, a body that decodes to 1 GiB of zeros
//   held-status  the request is read and never answered
//   held-header  the status line and one header field, then nothing
//   held-body    a header promising 1 MB, 1 000 bytes of it, then nothing
//   folded       one header field continued on folded lines without end
//   reset        the connection is reset (RST) once the request is read
//   bad-chunk    a chunked body whose first chunk size is not a number
//   quick        200 "ok" at once (a healthy answer)
// The process ends when the benchmark does.
#include <fcntl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_loopback.h"

namespace bench {

const char* const kHostileKinds[] = {"endless",     "raw",    "drip",  "bomb",     "held-status",
                                     "held-header", "held-body", "folded", "reset", "bad-chunk"};

// gzip of `mib` MiB of zeros, at the given level of compression (9 makes
// the smallest bomb, 1 the quickest).
inline std::string gzipOfZeros(long mib, int level) {
    std::string out;
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> zeros(1 << 20), buf(1 << 16);
    for (long i = 0; i <= mib; ++i) {
        zs.next_in = zeros.data();
        zs.avail_in = i < mib ? unsigned(zeros.size()) : 0;
        int flush = i < mib ? Z_NO_FLUSH : Z_FINISH;
        do {
            zs.next_out = buf.data();
            zs.avail_out = unsigned(buf.size());
            deflate(&zs, flush);
            out.append(reinterpret_cast<char*>(buf.data()), buf.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return out;
}

namespace hostile_detail {

struct Conn {
    std::string in;
    std::string out;      // what is still to be written of a finite answer
    size_t outAt = 0;
    std::string repeat;   // written again and again once `out` is gone ("" for none)
    bool answered = false;
    bool drip = false;
};

// Serves on `lfd`; writes one byte to `ready` once it does.
inline void serve(int lfd, int ready) {
    const std::string bomb = gzipOfZeros(1024, 1);
    const std::string chunk = "10000\r\n" + std::string(65536, 'e') + "\r\n";
    const std::string raw(65536, 'r');
    std::string folds;
    while (folds.size() < 65536) folds += " folded on and on\r\n";
    int ep = epollWatching(lfd);
    std::unordered_map<int, Conn> conns;
    if (write(ready, "r", 1) != 1) return;
    close(ready);
    auto want = [&](int fd, bool out) {
        epoll_event e{};
        e.events = EPOLLIN | (out ? EPOLLOUT : 0u);
        e.data.fd = fd;
        epoll_ctl(ep, EPOLL_CTL_MOD, fd, &e);
    };
    auto drop = [&](int fd) {
        conns.erase(fd);
        close(fd);
    };
    auto answer = [&](int fd, Conn& c) {
        size_t sp = c.in.find(' ');
        std::string path = sp == std::string::npos ? "" : c.in.substr(sp + 1, c.in.find(' ', sp + 1) - sp - 1);
        std::string kind = path.size() > 1 ? path.substr(1, path.find('/', 1) - 1) : "";
        c.answered = true;
        if (kind == "endless") {
            c.out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
            c.repeat = chunk;
        } else if (kind == "raw") {
            c.out = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
            c.repeat = raw;
        } else if (kind == "drip") {
            c.out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
            c.drip = true;
        } else if (kind == "bomb") {
            c.out = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) +
                    "\r\n\r\n" + bomb;
        } else if (kind == "held-header") {
            c.out = "HTTP/1.1 200 OK\r\nX-Held: yes\r\n";
        } else if (kind == "held-body") {
            c.out = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + std::string(1000, 'b');
        } else if (kind == "folded") {
            c.out = "HTTP/1.1 200 OK\r\nX-Folded: start\r\n";
            c.repeat = folds;
        } else if (kind == "reset") {
            linger l{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            drop(fd);
            return;
        } else if (kind == "bad-chunk") {
            c.out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nnot a chunk\r\n";
        } else if (kind == "quick") {
            c.out = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        }
        // held-status, and anything unknown: nothing is written
        if (!c.out.empty()) want(fd, true);
    };
    // Writes what the connection has (at most 1 MiB a turn); false once it
    // is gone.
    auto pour = [&](int fd, Conn& c) {
        size_t budget = 1 << 20;
        while (budget) {
            if (c.outAt == c.out.size()) {
                if (c.repeat.empty()) {
                    want(fd, false);
                    return true;
                }
                c.out = c.repeat;
                c.outAt = 0;
            }
            ssize_t n = send(fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (n <= 0) return false;
            c.outAt += size_t(n);
            budget -= std::min(budget, size_t(n));
        }
        return true;
    };
    auto lastDrip = std::chrono::steady_clock::now();
    epoll_event events[256];
    for (;;) {
        int n = epoll_wait(ep, events, 256, 50);
        if (getppid() == 1) return;  // the benchmark is gone
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == lfd) {
                acceptAll(lfd, ep, [&](int c) { conns[c]; });
                continue;
            }
            auto it = conns.find(fd);
            if (it == conns.end()) continue;
            Conn& c = it->second;
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                char buf[16384];
                ssize_t got = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                if (got == 0 || (got < 0 && errno != EAGAIN)) {
                    drop(fd);
                    continue;
                }
                if (got > 0 && !c.answered) {
                    c.in.append(buf, size_t(got));
                    if (c.in.find("\r\n\r\n") != std::string::npos) {
                        answer(fd, c);
                        if (!conns.count(fd)) continue;
                    }
                }
            }
            if ((events[i].events & EPOLLOUT) && !pour(fd, c)) drop(fd);
        }
        auto now = std::chrono::steady_clock::now();
        if (now - lastDrip >= std::chrono::milliseconds(200)) {
            lastDrip = now;
            std::vector<int> gone;
            for (auto& kv : conns) {
                if (!kv.second.drip || kv.second.outAt < kv.second.out.size()) continue;
                if (send(kv.first, "1\r\nd\r\n", 6, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN)
                    gone.push_back(kv.first);
            }
            for (int fd : gone) drop(fd);
        }
    }
}

} // namespace hostile_detail

struct HostilePeer {
    pid_t pid = -1;
    int port = 0;

    // Starts the child and returns once it serves; port 0 when it could
    // not listen.
    void start() {
        int lfd = listenOnLoopback(4096, &port, SOCK_NONBLOCK);
        int ready[2];
        if (lfd < 0 || pipe(ready) != 0) {
            port = 0;
            return;
        }
        fflush(stdout);
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            hostile_detail::serve(lfd, ready[1]);
            _exit(0);
        }
        close(lfd);
        close(ready[1]);
        char c;
        if (read(ready[0], &c, 1) != 1) port = 0;
        close(ready[0]);
    }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::string url(const std::string& kind, int n) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + kind + "/" + std::to_string(n);
    }
};

} // namespace bench
