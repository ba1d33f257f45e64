// The network under load: REQUESTS HTTP requests in flight to a peer that
// never answers them and SOCKETS WebSockets open at once, with the threads,
// address space (VmSize) and resident memory (VmRSS) of the process at each
// step, and, while they all run, the round trip of one WebSocket message and
// of one HTTP exchange (the main loop turning every 0.1 ms, so the frame
// adds next to nothing). Then HOSTILE more transfers to a hostile server
// (bench_hostile_peer.h: endless bodies, gzip bombs, drips, held answers,
// ... in equal numbers, each started again as it ends) and the round trip of
// one exchange with the healthy peer beside them. The peer is a child
// process of one thread (epoll) that stalls plain requests, answers "/quick"
// at once and echoes WebSocket messages; its counts are shared through an
// anonymous mapping. The sockets connect to "localhost" (looked up, as a
// game's host names are). Nothing here is a test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/sha.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench_args.h"
#include "bench_figures.h"
#include "bench_hostile_peer.h"
#include "bench_loopback.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/ccDataCoding.h"
#include "network/HttpClient.h"
#include "network/WebSocket.h"

using namespace cocos2d;
using namespace cocos2d::network;
using Clock = std::chrono::steady_clock;

namespace {

// What the peer tells the benchmark.
struct PeerCounts {
    std::atomic<int> port{0};
    std::atomic<int> stalled{0};  // plain requests held, unanswered
    std::atomic<int> sockets{0};  // WebSocket connections open
};

// --- the peer (child process)

struct PeerConn {
    std::string in;
    bool upgraded = false;
    bool stalled = false;
};

std::string acceptKey(const std::string& request) {
    std::string lower = request;
    for (char& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
    size_t at = lower.find("sec-websocket-key:");
    if (at == std::string::npos) return "";
    size_t b = request.find_first_not_of(" \t", at + 18);
    size_t e = request.find("\r\n", b);
    std::string keyed = request.substr(b, e - b) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(keyed.data()), keyed.size(), digest);
    return base64Encode(digest, sizeof digest);
}

void sendWhole(int fd, const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n > 0) {
            off += size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        } else {
            return;
        }
    }
}

// Echoes every whole client frame in `in` (unmasked); false once the
// client sent its close.
bool echoFrames(int fd, std::string& in) {
    for (;;) {
        if (in.size() < 2) return true;
        auto b = [&](size_t i) { return static_cast<unsigned char>(in[i]); };
        int opcode = b(0) & 0x0f;
        size_t len = b(1) & 0x7f, head = 2;
        if (len == 126) {
            if (in.size() < 4) return true;
            len = (size_t(b(2)) << 8) | b(3);
            head = 4;
        } else if (len == 127) {
            if (in.size() < 10) return true;
            len = 0;
            for (int k = 2; k < 10; ++k) len = (len << 8) | b(size_t(k));
            head = 10;
        }
        if (in.size() < head + 4 + len) return true;
        std::string payload = in.substr(head + 4, len);
        for (size_t k = 0; k < len; ++k) payload[k] = char(payload[k] ^ in[head + (k & 3)]);
        in.erase(0, head + 4 + len);
        std::string out(1, char(0x80 | (opcode == 9 ? 10 : opcode)));
        if (len < 126) {
            out += char(len);
        } else if (len < 65536) {
            out += char(126);
            out += char(len >> 8);
            out += char(len & 0xff);
        } else {
            out += char(127);
            for (int k = 7; k >= 0; --k) out += char((len >> (8 * k)) & 0xff);
        }
        sendWhole(fd, out + payload);
        if (opcode == 8) return false;
    }
}

void runPeer(PeerCounts* counts) {
    int port = 0;
    int lfd = bench::listenOnLoopback(4096, &port, SOCK_NONBLOCK);
    if (lfd < 0) return;
    int ep = bench::epollWatching(lfd);
    counts->port = port;
    std::unordered_map<int, PeerConn> conns;
    epoll_event events[256];
    for (;;) {
        int n = epoll_wait(ep, events, 256, 1000);
        if (getppid() == 1) return;  // the benchmark is gone
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == lfd) {
                bench::acceptAll(lfd, ep, [&](int c) { conns[c]; });
                continue;
            }
            PeerConn& pc = conns[fd];
            char buf[65536];
            ssize_t got = recv(fd, buf, sizeof buf, 0);
            bool end = got == 0 || (got < 0 && errno != EAGAIN);
            if (got > 0) pc.in.append(buf, size_t(got));
            if (!end && !pc.upgraded && !pc.stalled && pc.in.find("\r\n\r\n") != std::string::npos) {
                std::string request = pc.in.substr(0, pc.in.find("\r\n\r\n") + 4);
                pc.in.erase(0, request.size());
                std::string key = acceptKey(request);
                if (!key.empty()) {
                    pc.upgraded = true;
                    ++counts->sockets;
                    sendWhole(fd, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Accept: " + key + "\r\n\r\n");
                } else if (request.compare(0, 11, "GET /quick ") == 0) {
                    sendWhole(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
                } else {
                    pc.stalled = true;
                    ++counts->stalled;
                }
            }
            if (!end && pc.upgraded) end = !echoFrames(fd, pc.in);
            if (end) {
                if (pc.upgraded) --counts->sockets;
                if (pc.stalled) --counts->stalled;
                conns.erase(fd);
                close(fd);
            }
        }
    }
}

// --- the benchmark

struct Status {
    long threads, vmKiB, rssKiB;
};

Status status() {
    Status s{0, 0, 0};
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 8, "Threads:") == 0) s.threads = atol(line.c_str() + 8);
        if (line.compare(0, 7, "VmSize:") == 0) s.vmKiB = atol(line.c_str() + 7);
        if (line.compare(0, 6, "VmRSS:") == 0) s.rssKiB = atol(line.c_str() + 6);
    }
    return s;
}

void report(const char* what) {
    Status s = status();
    printf("%-44s %6ld threads   VmSize %8.1f MiB   VmRSS %7.1f MiB\n", what, s.threads, s.vmKiB / 1024.0,
           s.rssKiB / 1024.0);
    fflush(stdout);
}

void frame() {
    Director::getInstance()->getScheduler()->update(1.0f / 60);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Turns the main loop every 0.1 ms until done() or the time is up.
template <class F>
bool pumpUntil(F done, double seconds) {
    auto end = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    while (!done()) {
        if (Clock::now() > end) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

struct Sockets : WebSocket::Delegate {
    int opened = 0, messages = 0, errors = 0, closed = 0;
    void onOpen(WebSocket*) override { ++opened; }
    void onMessage(WebSocket*, const WebSocket::Data&) override { ++messages; }
    void onClose(WebSocket*) override { ++closed; }
    void onError(WebSocket*, const WebSocket::ErrorCode&) override { ++errors; }
};

// HOSTILE transfers to the hostile peer, each kind in turn, each started
// again when it ends, for as long as the caller keeps them.
struct HostileLoad {
    bench::HostilePeer peer;
    int ended = 0;
    bool running = true;
    void start(int count) {
        peer.start();
        for (int i = 0; i < count; ++i) send(i);
    }
    void send(int i) {
        auto* req = new HttpRequest();
        req->setRequestType(HttpRequest::Type::GET);
        const size_t kinds = sizeof bench::kHostileKinds / sizeof bench::kHostileKinds[0];
        req->setUrl(peer.url(bench::kHostileKinds[size_t(i) % kinds], i));
        req->setResponseCallback([this, i](HttpClient*, HttpResponse*) {
            ++ended;
            if (running) send(i);
        });
        HttpClient::getInstance()->send(req);
        req->release();
    }
};

void printRoundTrips(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        printf("%-44s none arrived\n", what);
        return;
    }
    printf("%-44s median %7.2f ms   max %7.2f ms   (%zu rounds)\n", what, bench::median(ms), ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {
        {"REQUESTS", "HTTP requests held in flight", 2000},
        {"SOCKETS", "WebSockets held open", 1000},
        {"ROUNDS", "round trips measured", 50},
        {"HOSTILE", "transfers to a hostile server beside the last round trips", 500},
    };
    int rc = bench::parseArgs(argc, argv, "bench_net_load",
                              "Threads, address space and resident memory with many HTTP requests in flight and "
                              "many WebSockets open, and the round trip of one message while they run.",
                              numbers);
    if (rc >= 0) return rc;
    const int requests = int(numbers[0].value), sockets = int(numbers[1].value), rounds = int(numbers[2].value);
    const int hostile = int(numbers[3].value);

    // Every transfer is a socket: room for all of them.
    rlimit nofile;
    if (getrlimit(RLIMIT_NOFILE, &nofile) == 0) {
        nofile.rlim_cur = nofile.rlim_max;
        setrlimit(RLIMIT_NOFILE, &nofile);
    }
    auto* counts = static_cast<PeerCounts*>(
        mmap(nullptr, sizeof(PeerCounts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    new (counts) PeerCounts();
    fflush(stdout);
    pid_t peer = fork();
    if (peer == 0) {
        runPeer(counts);
        _exit(0);
    }
    while (!counts->port) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(counts->port.load());
    // Sockets go by host name, so that their lookups run too (all at once).
    const std::string wsBase = "ws://localhost:" + std::to_string(counts->port.load());

    frame();
    report("idle");

    int answered = 0;
    for (int i = 0; i < requests; ++i) {
        auto* req = new HttpRequest();
        req->setRequestType(HttpRequest::Type::GET);
        req->setUrl(base + "/stall/" + std::to_string(i));
        req->setResponseCallback([&answered](HttpClient*, HttpResponse*) { ++answered; });
        HttpClient::getInstance()->send(req);
        req->release();
    }
    auto t0 = Clock::now();
    bool allStalled = pumpUntil([&] { return counts->stalled.load() >= requests; }, 120);
    printf("%d requests under way after %.2f s%s\n", counts->stalled.load(),
           std::chrono::duration<double>(Clock::now() - t0).count(), allStalled ? "" : " (not all)");
    report("requests in flight");

    Sockets delegate;
    std::vector<WebSocket*> open;
    for (int i = 0; i < sockets; ++i) {
        auto* ws = new WebSocket();
        ws->init(delegate, wsBase + "/socket/" + std::to_string(i));
        open.push_back(ws);
    }
    t0 = Clock::now();
    bool allOpen = pumpUntil([&] { return delegate.opened + delegate.errors >= sockets; }, 120);
    printf("%d sockets open (%d failed) after %.2f s%s\n", delegate.opened, delegate.errors,
           std::chrono::duration<double>(Clock::now() - t0).count(), allOpen ? "" : " (not all)");
    report("requests in flight and sockets open");

    std::vector<double> wsTrips, httpTrips;
    for (int r = 0; r < rounds && delegate.opened > 0; ++r) {
        int before = delegate.messages;
        WebSocket* ws = open[size_t(r) % open.size()];
        auto s0 = Clock::now();
        ws->send("round " + std::to_string(r));
        if (!pumpUntil([&] { return delegate.messages > before; }, 10)) break;
        wsTrips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s0).count());
    }
    // One healthy exchange at a time; a failed one (status other than 200)
    // counts as not arrived.
    auto healthyTrips = [&](std::vector<double>& trips, int* failed, double pause) {
        for (int r = 0; r < rounds; ++r) {
            int code = -1;
            auto* req = new HttpRequest();
            req->setRequestType(HttpRequest::Type::GET);
            req->setUrl(base + "/quick");
            req->setResponseCallback([&code](HttpClient*, HttpResponse* resp) { code = int(resp->getResponseCode()); });
            auto s0 = Clock::now();
            HttpClient::getInstance()->send(req);
            req->release();
            if (!pumpUntil([&] { return code >= 0; }, 30)) break;
            if (code == 200)
                trips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s0).count());
            else
                ++*failed;
            pumpUntil([] { return false; }, pause);
        }
    };
    int httpFailed = 0;
    healthyTrips(httpTrips, &httpFailed, 0);
    printRoundTrips("round trip of one WebSocket message", wsTrips);
    printRoundTrips("round trip of one HTTP exchange", httpTrips);
    report("after the round trips");

    // The same exchange beside transfers to a hostile server, one every
    // 0.2 s, from when the hostile ones are under way.
    long peakBefore = bench::peakKiB();
    HostileLoad load;
    load.start(hostile);
    pumpUntil([] { return false; }, 1);
    std::vector<double> besideTrips;
    int besideFailed = 0;
    healthyTrips(besideTrips, &besideFailed, 0.2);
    char what[96];
    snprintf(what, sizeof what, "... beside %d hostile transfers", hostile);
    printRoundTrips(what, besideTrips);
    printf("  healthy exchanges that failed: %d; hostile transfers ended (and started again): %d\n", besideFailed,
           load.ended);
    report("beside the hostile transfers");
    printf("  peak resident %.1f MiB (%.1f MiB before them)\n", bench::peakKiB() / 1024.0, peakBefore / 1024.0);
    load.running = false;
    load.peer.stop();
    printf("stalled requests answered meanwhile: %d (none expected)\n", answered);
    fflush(stdout);
    // The peer goes first, so that nothing waits on its connections at exit.
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
    _exit(0);
}
