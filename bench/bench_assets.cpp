// The asset manager on a long manifest: a loopback peer this program starts
// serves a remote manifest of N assets, all marked compressed (so that no
// asset needs a transfer and the manager's own work is all there is), and
// the manager updates to it. Prints the frames the update took, the longest
// frame and where the time went. Frames are the scheduler's update driven
// here with a fixed delta; nothing draws. Nothing here is a test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_args.h"
#include "bench_loopback.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/CCEventListenerAssetsManagerEx.h"
#include "platform/CCFileUtils.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"ASSETS", "assets in the remote manifest", 100000}};
    int rc = bench::parseArgs(argc, argv, "bench_assets",
                              "Frames and the longest frame of an update to a manifest of many assets "
                              "(a loopback peer of its own).",
                              numbers);
    if (rc >= 0) return rc;
    long assets = numbers[0].value;
    char dir[] = "/tmp/bench_assets_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::string writable = std::string(dir) + "/";
    if (!Director::getInstance()->getEventDispatcher()) {
        auto* dispatcher = new EventDispatcher();
        Director::getInstance()->setEventDispatcher(dispatcher);
        dispatcher->release();
    }
    FileUtils::getInstance()->setWritablePath(writable);

    std::string body = "{\"version\":\"2\",\"packageUrl\":\"http://127.0.0.1:1/\",\"assets\":{";
    for (long i = 0; i < assets; ++i) {
        if (i) body += ',';
        body += "\"packed/" + std::to_string(i) + ".zip\":{\"md5\":\"\",\"compressed\":true,\"size\":10}";
    }
    body += "}}";
    // The manifest read alone, as the manager reads it once fetched.
    {
        auto* m = new Manifest();
        auto r0 = Clock::now();
        m->parseContent(body);
        printf("reading the manifest alone (a worker thread does it during the update): %.1f ms\n",
               std::chrono::duration<double, std::milli>(Clock::now() - r0).count());
        m->release();
    }
    // Serves the manifest to the first connection.
    bench::Peer peer([&body](int fd, std::atomic<bool>&) {
        bench::readRequest(fd);
        std::string out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
        bench::sendAll(fd, out.data(), out.size());
    });
    int port = peer.port;
    std::ofstream(writable + "local.manifest")
        << "{\"version\":\"1\",\"remoteManifestUrl\":\"http://127.0.0.1:" << port << "/project.manifest\"}";

    AssetsManagerEx* am = AssetsManagerEx::create(writable + "local.manifest", "storage");
    am->retain();
    bool done = false;
    long events = 0;
    auto* listener = EventListenerAssetsManagerEx::create(am, [&](EventAssetsManagerEx* e) {
        ++events;
        auto code = e->getEventCode();
        if (code == EventAssetsManagerEx::EventCode::UPDATE_FAILED ||
            code == EventAssetsManagerEx::EventCode::UPDATE_FINISHED ||
            code == EventAssetsManagerEx::EventCode::ERROR_DOWNLOAD_MANIFEST ||
            code == EventAssetsManagerEx::EventCode::ERROR_PARSE_MANIFEST)
            done = true;
    });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    am->update();
    auto t0 = Clock::now();
    double longest = 0;
    long frames = 0;
    std::vector<std::pair<double, long>> slow;  // (ms, frame)
    while (!done && Clock::now() - t0 < std::chrono::seconds(300)) {
        auto f0 = Clock::now();
        Director::getInstance()->getScheduler()->update(1.0f / 60);
        PoolManager::getInstance()->getCurrentPool()->clear();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
        longest = std::max(longest, ms);
        slow.emplace_back(ms, frames);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    double total = std::chrono::duration<double>(Clock::now() - t0).count();
    printf("assets: %ld\nframes: %ld\nevents: %ld\nlongest frame: %.1f ms\nwhole update: %.2f s%s\n", assets, frames,
           events, longest, total, done ? "" : " (not finished)");
    std::sort(slow.rbegin(), slow.rend());
    printf("longest frames:");
    for (size_t i = 0; i < slow.size() && i < 4; ++i) printf(" %.1f ms (frame %ld)", slow[i].first, slow[i].second);
    printf("\n");
    am->release();
    std::string rm = "rm -rf '" + std::string(dir) + "'";
    if (system(rm.c_str()) != 0) return 1;
    return done ? 0 : 1;
}
