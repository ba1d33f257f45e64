// jsb.loadRemoteImg as a game's loading screen uses it, against a loopback
// server of its own: the peak resident memory and the frames (longest and
// median) while COUNT images load at once,
// - whose server claims CLAIM MiB for each in its size answer, then sends
//   1 KiB of it after AFTER_MS and holds the connection 2 s more before
//   closing it (each image then fails: its body is shorter than its claim);
// - and, for comparison, healthy images: PNGs of 256 x 256 pixels, sent
//   whole at once.
// Each scene runs in a child process of its own, so its peak and its threads
// are its own (the server runs in the parent).
// Frames are the director's work without drawing: the scheduler's update
// (which runs the network's deliveries and the callbacks) and the texture
// cache's completed loads, at 60 a second. Nothing here is a test.
#include <dirent.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_args.h"
#include "bench_figures.h"
#include "bench_loopback.h"
#include "bench_vm.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "renderer/CCTextureCache.h"

using namespace cocos2d;
using Clock = std::chrono::steady_clock;

namespace {

// An opaque PNG of w x h pixels in a gradient (so it does not shrink to
// nothing), encoded here.
std::string makePng(unsigned w, unsigned h) {
    auto be32 = [](std::string& s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
    };
    auto chunk = [&](std::string& out, const char* kind, const std::string& data) {
        be32(out, uint32_t(data.size()));
        std::string body = std::string(kind, 4) + data;
        out += body;
        be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    std::string raw;
    for (unsigned y = 0; y < h; ++y) {
        raw += '\0';
        for (unsigned x = 0; x < w; ++x) {
            raw += char(x * 7 + y);
            raw += char(y * 5);
            raw += char((x ^ y) * 3);
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 6);
    packed.resize(packedSize);
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

// The server: every connection on a thread of its own. /claim answers its
// size request with `claim` bytes, and its download with the same length,
// then 1 KiB after `afterMs`, then the close 2 s later; /png answers with
// the PNG.
struct Server {
    int listenFd = -1;
    int port = 0;
    long claim = 0;
    long afterMs = 0;
    std::string png;
    std::atomic<bool> stop{false};
    std::thread acceptor;

    void serve(int fd) {
        std::string req = bench::readRequest(fd);
        bool head = req.compare(0, 5, "HEAD ") == 0;
        if (req.find(" /claim") != std::string::npos) {
            std::string top = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                              std::to_string(claim) + "\r\n\r\n";
            if (bench::sendAll(fd, top.data(), top.size()) && !head) {
                std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
                std::string kib(1024, 'c');
                bench::sendAll(fd, kib.data(), kib.size());
                for (int i = 0; i < 200 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            std::string top = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                              std::to_string(png.size()) + "\r\n\r\n";
            if (bench::sendAll(fd, top.data(), top.size()) && !head) bench::sendAll(fd, png.data(), png.size());
        }
        shutdown(fd, SHUT_WR);
        close(fd);
    }

    bool start() {
        listenFd = bench::listenOnLoopback(256, &port);
        if (listenFd < 0) return false;
        acceptor = std::thread([this] {
            for (;;) {
                int fd = accept(listenFd, nullptr, nullptr);
                if (fd < 0) return;
                std::thread([this, fd] { serve(fd); }).detach();
            }
        });
        return true;
    }

    ~Server() {
        stop = true;
        if (listenFd >= 0) {
            shutdown(listenFd, SHUT_RDWR);
            close(listenFd);
        }
        if (acceptor.joinable()) acceptor.join();
    }
};

int threadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// One scene: `count` images from `path` on the server at `port`; prints
// its figures.
int scene(const char* what, int port, const char* path, long count) {
    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
    if (!bench_eval(sc, "var done = 0, loaded = 0; function imageDone(ok) { ++done; if (ok) ++loaded; }")) return 1;
    for (int f = 0; f < 10; ++f) Director::getInstance()->getScheduler()->update(1.0f / 60);
    bench_collect(sc);
    bench::resetPeak();
    const long startKiB = bench::residentNowKiB();
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + path;
    for (long i = 0; i < count; ++i)
        if (!bench_eval(sc, "jsb.loadRemoteImg('" + base + "?i=" + std::to_string(i) + "', imageDone)")) return 1;
    bench::Figures frames;
    double longest = 0;
    int mostThreads = 0;
    const auto t0 = Clock::now();
    auto next = t0;
    long done = 0;
    while (Clock::now() - t0 < std::chrono::seconds(60)) {
        const auto f0 = Clock::now();
        Director::getInstance()->getScheduler()->update(1.0f / 60);
        TextureCache::processAsyncLoadsOfAll();
        PoolManager::getInstance()->getCurrentPool()->clear();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
        frames.add(ms);
        longest = std::max(longest, ms);
        mostThreads = std::max(mostThreads, threadCount());
        done = long(bench_number(sc, "done", 0));
        if (done >= count) break;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    printf("%ld %s: %ld of %ld called back (%ld with a texture) in %.2f s; peak resident %+.1f MiB (from %.1f MiB), "
           "longest frame %.1f ms, median frame %.2f ms over %zu frames, at most %d threads\n",
           count, what, done, count, long(bench_number(sc, "loaded", 0)), seconds,
           (bench::peakKiB() - startKiB) / 1024.0, startKiB / 1024.0, longest, frames.median(), frames.samples.size(),
           mostThreads);
    fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {
        {"COUNT", "images loading at once", 20},
        {"CLAIM", "the size each claimed image's server claims, in MiB", 60},
        {"AFTER_MS", "when the claimed image's 1 KiB comes, in ms", 3000},
    };
    int rc = bench::parseArgs(argc, argv, "bench_remote_images",
                              "Peak resident memory, frames and threads while remote images load at once: images "
                              "whose server claims far more than it sends, and healthy ones (loopback server of its "
                              "own).",
                              numbers);
    if (rc >= 0) return rc;
    const long count = numbers[0].value, claim = numbers[1].value, afterMs = numbers[2].value;
    const std::string claimed = "images claiming " + std::to_string(claim) + " MiB, 1 KiB sent after " +
                                std::to_string(afterMs) + " ms";
    // The server runs here, each scene in a child: their threads and memory
    // are not the scene's.
    Server server;
    server.claim = claim << 20;
    server.afterMs = afterMs;
    server.png = makePng(256, 256);
    if (!server.start()) {
        fprintf(stderr, "no loopback port\n");
        return 1;
    }
    bench::inChild([&] { return scene(claimed.c_str(), server.port, "/claim", count); });
    bench::inChild([&] { return scene("healthy 256 x 256 PNGs", server.port, "/png", count); });
    return 0;
}
