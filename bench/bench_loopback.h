#pragma once
// Loopback peers the network benchmarks start themselves.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace bench {

// A loopback listener; serve(fd, stop) runs for its first connection on a
// thread of its own.
struct Peer {
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    template <class F>
    explicit Peer(F serve) {
        listenFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listenFd, 8);
        socklen_t len = sizeof a;
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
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
