// The network clients against hostile loopback peers this program starts
// itself: the peak memory of the process while an XMLHttpRequest-style
// exchange reads a body that never ends and while it reads a gzip bomb (both
// stopped by the response size limit; and an endless body under the largest
// limit, stopped by a 2 s time-out), and the longest frame while a
// WebSocket server floods the client with small text messages; the peak
// memory while a Socket.IO server sends pings (1 MiB, and small ones as fast
// as it can) and never reads the answers; the longest frame while
// XMLHttpRequest responses with many header fields are delivered; and the
// peak resident memory while many endless bodies are read at once, in one
// round and in several rounds one after another (what the network's memory
// bound holds, as the process's resident memory shows it, and whether it is
// given back as the transfers end). Each scenario runs in a child process of
// its own so that its peak memory is its own.
// Frames are the scheduler's update as the director's loop runs it, driven
// here from C++ with a fixed delta; nothing draws. Nothing here is a test.
#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <libwebsockets.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_args.h"
#include "bench_figures.h"
#include "bench_hostile_peer.h"
#include "bench_loopback.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "bindings/network/XMLHTTPRequest.h"
#include "network/HttpClient.h"
#include "network/SocketIO.h"
#include "network/WebSocket.h"

using namespace cocos2d;
using namespace cocos2d::network;
using Clock = std::chrono::steady_clock;

namespace {

using bench::Peer;
using bench::readRequest;
using bench::sendAll;

void frame() {
    Director::getInstance()->getScheduler()->update(1.0f / 60);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// One exchange through the engine's client; returns its outcome text.
std::string exchange(const std::string& url, double* seconds, long timeoutMs = 0) {
    auto* req = new HttpRequest();
    req->setTimeoutMs(timeoutMs);
    req->setRequestType(HttpRequest::Type::GET);
    req->setUrl(url);
    bool done = false;
    std::string outcome;
    req->setResponseCallback([&](HttpClient*, HttpResponse* r) {
        done = true;
        outcome = "code " + std::to_string(r->getResponseCode()) + ", " +
                  std::to_string(r->getResponseData()->size()) + " bytes, error \"" + r->getErrorBuffer() + "\"";
    });
    auto t0 = Clock::now();
    HttpClient::getInstance()->send(req);
    req->release();
    while (!done && Clock::now() - t0 < std::chrono::seconds(120)) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    *seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return done ? outcome : "no completion in 120 s";
}

int endlessBody(long limitMiB, long timeoutMs) {
    Peer peer([](int fd, std::atomic<bool>& stop) {
        readRequest(fd);
        const char* head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        if (!sendAll(fd, head, strlen(head))) return;
        std::string chunk = "10000\r\n" + std::string(65536, 'e') + "\r\n";
        while (!stop && sendAll(fd, chunk.data(), chunk.size())) {
        }
    });
    HttpClient::getInstance()->setMaxResponseSize(uint64_t(limitMiB) << 20);
    long before = bench::peakKiB();
    double s = 0;
    std::string outcome = exchange("http://127.0.0.1:" + std::to_string(peer.port) + "/endless", &s, timeoutMs);
    printf("endless body, limit %ld MiB, timeout %ld ms: %s after %.2f s; peak memory %.1f MiB (%.1f MiB before)\n",
           limitMiB, timeoutMs, outcome.c_str(), s, bench::peakKiB() / 1024.0, before / 1024.0);
    return 0;
}

int gzipBomb(long limitMiB, long bombMiB) {
    const std::string bomb = bench::gzipOfZeros(bombMiB, 9);
    Peer peer([&bomb](int fd, std::atomic<bool>&) {
        readRequest(fd);
        std::string head = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                           std::to_string(bomb.size()) + "\r\n\r\n";
        if (sendAll(fd, head.data(), head.size())) sendAll(fd, bomb.data(), bomb.size());
    });
    HttpClient::getInstance()->setMaxResponseSize(uint64_t(limitMiB) << 20);
    long before = bench::peakKiB();
    double s = 0;
    std::string outcome = exchange("http://127.0.0.1:" + std::to_string(peer.port) + "/bomb", &s);
    printf("gzip bomb of %.2f MiB decoding to %ld MiB, limit %ld MiB: %s after %.2f s; peak memory %.1f MiB "
           "(%.1f MiB before)\n",
           bomb.size() / 1048576.0, bombMiB, limitMiB, outcome.c_str(), s, bench::peakKiB() / 1024.0, before / 1024.0);
    return 0;
}

struct FloodDelegate : WebSocket::Delegate {
    long received = 0;
    bool open = false, closed = false;
    void onOpen(WebSocket*) override { open = true; }
    void onMessage(WebSocket*, const WebSocket::Data&) override { ++received; }
    void onClose(WebSocket*) override { closed = true; }
    void onError(WebSocket*, const WebSocket::ErrorCode&) override {}
};

// The server side of the opening handshake; false when it failed.
bool acceptWebSocket(int fd) {
    std::string req = readRequest(fd);
    size_t k = req.find("Sec-WebSocket-Key: ");
    if (k == std::string::npos) return false;
    std::string key = req.substr(k + 19, req.find("\r\n", k) - k - 19) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char sha[20];
    lws_SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), sha);
    char accept[64];
    lws_b64_encode_string(reinterpret_cast<const char*>(sha), 20, accept, sizeof accept);
    std::string head = std::string("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                   "Sec-WebSocket-Accept: ") + accept + "\r\n\r\n";
    return sendAll(fd, head.data(), head.size());
}

int flood(long seconds) {
    Peer peer([](int fd, std::atomic<bool>& stop) {
        if (!acceptWebSocket(fd)) return;
        // Text frames of 8 bytes, 512 to a write.
        std::string frames;
        for (int i = 0; i < 512; ++i) frames += std::string("\x81\x08", 2) + "flooding";
        while (!stop && sendAll(fd, frames.data(), frames.size())) {
        }
    });
    FloodDelegate d;
    auto* ws = new WebSocket();
    ws->init(d, "ws://127.0.0.1:" + std::to_string(peer.port) + "/");
    double longest = 0;
    long frames = 0;
    auto t0 = Clock::now();
    while (Clock::now() - t0 < std::chrono::seconds(seconds)) {
        auto f0 = Clock::now();
        frame();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - f0).count());
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(16)); // a 60 Hz loop's idle time
    }
    printf("WebSocket flood for %ld s: %ld frames, %ld messages delivered, longest frame %.2f ms; peak memory "
           "%.1f MiB\n",
           seconds, frames, d.received, longest, bench::peakKiB() / 1024.0);
    delete ws;
    return 0;
}

// sendAll that gives up once stop is set (the client may stop reading).
bool sendUnlessStopped(int fd, const char* p, size_t n, const std::atomic<bool>& stop) {
    while (n && !stop) {
        struct pollfd pfd = {fd, POLLOUT, 0};
        if (poll(&pfd, 1, 100) <= 0) continue;
        ssize_t k = send(fd, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (k <= 0) return false;
        p += k;
        n -= size_t(k);
    }
    return n == 0;
}

// One unmasked text frame.
std::string textFrame(const std::string& text) {
    std::string f(1, '\x81');
    uint64_t n = text.size();
    if (n < 126) {
        f += char(n);
    } else if (n < 65536) {
        f += char(126);
        f += char(n >> 8);
        f += char(n & 255);
    } else {
        f += char(127);
        for (int i = 7; i >= 0; --i) f += char((n >> (8 * i)) & 255);
    }
    return f + text;
}

struct SioRecorder : SocketIO::SIODelegate {
    std::vector<std::string> events;
    void onConnect(SIOClient*) override { events.push_back("connect"); }
    void onMessage(SIOClient*, const std::string&) override {}
    void onClose(SIOClient*) override { events.push_back("disconnect"); }
    void onError(SIOClient*, const std::string& e) override { events.push_back("error:" + e); }
};

// A Socket.IO server that opens, accepts the namespace, then sends pings of
// the given payload as fast as the connection takes them and never reads.
int sioPings(long seconds, size_t payload) {
    Peer peer([payload](int fd, std::atomic<bool>& stop) {
        if (!acceptWebSocket(fd)) return;
        std::string open = textFrame("0{\"sid\":\"b\",\"upgrades\":[],\"pingInterval\":25000,\"pingTimeout\":20000,"
                                     "\"maxPayload\":1000000}") + textFrame("40{\"sid\":\"n\"}");
        if (!sendAll(fd, open.data(), open.size())) return;
        std::string pings;
        std::string one = textFrame("2" + std::string(payload, 'p'));
        while (pings.size() < (1u << 20)) pings += one;
        while (!stop && sendUnlessStopped(fd, pings.data(), pings.size(), stop)) {
        }
    });
    SioRecorder rec;
    long before = bench::peakKiB();
    SocketIO::connect(rec, "ws://127.0.0.1:" + std::to_string(peer.port) + "/");
    auto t0 = Clock::now();
    double endedAt = -1;
    while (Clock::now() - t0 < std::chrono::seconds(seconds)) {
        frame();
        if (endedAt < 0 && !rec.events.empty() && rec.events.back() == "disconnect")
            endedAt = std::chrono::duration<double>(Clock::now() - t0).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::string events;
    for (const std::string& e : rec.events) events += (events.empty() ? "" : ", ") + e;
    printf("Socket.IO pings of %zu bytes, never read, %ld s: events [%s]", payload, seconds, events.c_str());
    if (endedAt >= 0) printf(" (disconnect after %.2f s)", endedAt);
    printf("; peak memory %.1f MiB (%.1f MiB before)\n", bench::peakKiB() / 1024.0, before / 1024.0);
    return 0;
}

// Responses with `fields` distinct header fields, delivered to an
// XMLHttpRequest's native: the longest frame of the exchange, then one
// response of that many fields parsed directly (past the client's bound).
int headerFields(long fields) {
    // Names as short as they come (base 36, empty values): the most fields
    // libcurl's 300 KiB header limit lets through.
    auto name = [](long i) {
        std::string n;
        do {
            n.insert(n.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36]);
            i /= 36;
        } while (i);
        return "f" + n;
    };
    std::string head = "HTTP/1.1 200 OK\r\n";
    for (long i = 0; i < fields; ++i) head += name(i) + ":\r\n";
    head += "Content-Length: 2\r\n\r\nok";
    Peer peer([&head](int fd, std::atomic<bool>&) {
        readRequest(fd);
        sendAll(fd, head.data(), head.size());
    });
    auto* xhr = new MinXmlHttpRequest(nullptr);
    auto* req = new HttpRequest();
    req->setRequestType(HttpRequest::Type::GET);
    req->setUrl("http://127.0.0.1:" + std::to_string(peer.port) + "/many");
    req->setResponseCallback(xhr, httpresponse_selector(MinXmlHttpRequest::handleResponse));
    HttpClient::getInstance()->send(req);
    req->release();
    double longest = 0;
    auto t0 = Clock::now();
    while (HttpClient::getInstance()->pendingCount() > 0 && Clock::now() - t0 < std::chrono::seconds(60)) {
        auto f0 = Clock::now();
        frame();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - f0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    printf("response with %ld header fields (%.0f KiB): readyState %d, status %d, %s; longest frame %.2f ms\n",
           fields, head.size() / 1024.0, xhr->readyState(), xhr->status(),
           xhr->errorFlag() ? "a network error" : "delivered", longest);

    // The same fields straight into the native's parser.
    auto* direct = new MinXmlHttpRequest(nullptr);
    auto* req2 = new HttpRequest();
    auto* resp = new HttpResponse(req2);
    std::string lines = head.substr(0, head.find("\r\n\r\n"));
    std::vector<char> bytes;
    for (char c : lines)
        if (c != '\r') bytes.push_back(c);
    bytes.push_back('\n');
    resp->setResponseHeader(std::move(bytes));
    resp->setResponseCode(200);
    resp->setSucceed(true);
    auto p0 = Clock::now();
    direct->handleResponse(nullptr, resp);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - p0).count();
    std::string v;
    printf("  the same %ld fields given to the parser directly: %.2f ms (last field found: %s)\n", fields, ms,
           direct->findResponseHeader(name(fields - 1), &v) ? "yes" : "no");
    resp->release();
    req2->release();
    direct->release();
    xhr->release();
    return 0;
}

// COUNT endless bodies read at once, ROUNDS times one after another: the
// process's peak resident memory above what it was before the first round,
// and what is resident after each round has ended.
int endlessAtOnce(long count, long rounds) {
    bench::HostilePeer peer;
    peer.start();
    if (!peer.port) return 1;
    double s = 0;
    exchange(peer.url("quick", 0), &s);  // the network's own start is not counted
    long start = bench::residentNowKiB();
    bench::resetPeak();
    for (long r = 0; r < rounds; ++r) {
        int ended = 0;
        std::string firstError;
        auto t0 = Clock::now();
        for (long i = 0; i < count; ++i) {
            auto* req = new HttpRequest();
            req->setRequestType(HttpRequest::Type::GET);
            req->setUrl(peer.url("endless", int(r * count + i)));
            req->setResponseCallback([&](HttpClient*, HttpResponse* resp) {
                if (firstError.empty()) firstError = resp->getErrorBuffer();
                ++ended;
            });
            HttpClient::getInstance()->send(req);
            req->release();
        }
        while (ended < count && Clock::now() - t0 < std::chrono::seconds(300)) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int f = 0; f < 10; ++f) frame();
        printf("%ld endless bodies at once, round %ld of %ld: %d ended in %.1f s (first: \"%s\"); peak resident "
               "%+.0f MiB, resident after %+.0f MiB (from %.0f MiB)\n",
               count, r + 1, rounds, ended, std::chrono::duration<double>(Clock::now() - t0).count(),
               firstError.c_str(), (bench::peakKiB() - start) / 1024.0, (bench::residentNowKiB() - start) / 1024.0,
               start / 1024.0);
        fflush(stdout);
    }
    peer.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {
        {"LIMIT", "the response size limit in MiB", 256},
        {"BOMB", "what the gzip bomb decodes to, in MiB", 1024},
        {"SECONDS", "how long the WebSocket flood lasts", 5},
        {"PING_SECONDS", "how long each Socket.IO ping scenario lasts", 30},
        {"FIELDS", "header fields of the largest response", 42415},
    };
    int rc = bench::parseArgs(argc, argv, "bench_net_hostile",
                              "Peak memory of an endless body, a gzip bomb and Socket.IO ping floods, longest frame "
                              "of a WebSocket flood and of many header fields (loopback peers of its own).",
                              numbers);
    if (rc >= 0) return rc;
    long limit = numbers[0].value, bombMiB = numbers[1].value, seconds = numbers[2].value;
    long pingSeconds = numbers[3].value, fields = numbers[4].value;
    bench::inChild([&] { return endlessBody(limit, 0); });
    // The largest limit a game can set: the time-out ends the exchange.
    bench::inChild([&] { return endlessBody(2047, 2000); });
    bench::inChild([&] { return gzipBomb(limit, bombMiB); });
    bench::inChild([&] { return flood(seconds); });
    bench::inChild([&] { return sioPings(pingSeconds, 1u << 20); });
    bench::inChild([&] { return sioPings(pingSeconds, 60); });
    bench::inChild([&] { return headerFields(long(HttpClient::kMaxResponseHeaderFields) - 1); });
    bench::inChild([&] { return headerFields(fields); });
    for (long count : {100L, 300L, 1000L}) bench::inChild([&] { return endlessAtOnce(count, 1); });
    bench::inChild([&] { return endlessAtOnce(100, 6); });
    return 0;
}
