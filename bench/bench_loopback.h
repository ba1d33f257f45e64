#pragma once
// Loopback peers the network benchmarks start themselves.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace bench {

// A socket listening on a free loopback port (-1 when none could be had);
// `flags` go to socket() (SOCK_NONBLOCK, ...).
inline int listenOnLoopback(int backlog, int* port, int flags = 0) {
    int fd = socket(AF_INET, SOCK_STREAM | flags, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

// An epoll set watching `lfd` for input (a listener: its connections).
inline int epollWatching(int lfd) {
    int ep = epoll_create1(0);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = lfd;
    epoll_ctl(ep, EPOLL_CTL_ADD, lfd, &ev);
    return ep;
}

// Accepts every connection waiting on `lfd` (non-blocking, watched for input
// in `ep`), calling added(fd) for each.
template <class F>
void acceptAll(int lfd, int ep, F added) {
    int c;
    while ((c = accept4(lfd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0) {
        epoll_event ce{};
        ce.events = EPOLLIN;
        ce.data.fd = c;
        epoll_ctl(ep, EPOLL_CTL_ADD, c, &ce);
        added(c);
    }
}

// A loopback listener; serve(fd, stop) runs for its first connection on a
// thread of its own.
struct Peer {
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    template <class F>
    explicit Peer(F serve) {
        listenFd = listenOnLoopback(8, &port);
        thread = std::thread([this, serve] {
            int fd = accept(listenFd, nullptr, nullptr);
            if (fd >= 0) {
                serve(fd, stop);
                close(fd);
            }
        });
    }
    ~Peer() {
        stop = true;
        shutdown(listenFd, SHUT_RDWR);
        close(listenFd);
        thread.join();
    }
};

// Reads a request up to the end of its header lines.
inline std::string readRequest(int fd) {
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, size_t(n));
    }
    return req;
}

// Sends every byte; false when the connection ended first.
inline bool sendAll(int fd, const char* p, size_t n) {
    while (n) {
        ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

} // namespace bench
