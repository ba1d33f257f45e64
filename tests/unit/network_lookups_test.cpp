// The names the lookups' thread answers itself: localhost and every name
// under it, in any case and with a trailing dot, are loopback, answered
// without a channel (so without the hosts file or a name server); names
// that only look like them are not. The tests' name server checks the rest
// (tests/js/network/localhost_names.js, http_lookups.js).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "network/HostLookups.h"

using cocos2d::network::HostLookups;

namespace {

struct LoopbackRow {
    const char* host;
    bool loopback;
};

const LoopbackRow kLoopbackNames[] = {
    {"localhost", true},
    {"LOCALHOST", true},
    {"localhost.", true},
    {"game.localhost", true},
    {"Game.LocalHost", true},
    {"a.game.localhost.", true},
    {"dev.localhost.", true},
    {"mylocalhost", false},
    {"localhost.example", false},
    {"localhost.test", false},
    {".localhost", false},
    {"localhost..", false},
    {"", false},
    {".", false},
    {"localhos", false},
};

TEST(NetworkLookups, LocalhostAndTheNamesUnderItAreLoopback) {
    for (const LoopbackRow& row : kLoopbackNames)
        EXPECT_EQ(HostLookups::isLoopbackName(row.host), row.loopback) << "\"" << row.host << "\"";
}

TEST(NetworkLookups, LoopbackNamesAreAnsweredWithoutAChannel) {
    HostLookups& lookups = HostLookups::shared();
    size_t channels = lookups.channels();
    std::mutex lock;
    std::condition_variable cv;
    std::vector<HostLookups::Result> results;
    const char* names[] = {"localhost", "game.localhost", "Dev.LocalHost.", "localhost."};
    for (const char* name : names) {
        std::string why;
        uint64_t id = lookups.start(
            name,
            [&](HostLookups::Result r) {
                std::lock_guard<std::mutex> guard(lock);
                results.push_back(std::move(r));
                cv.notify_all();
            },
            &why);
        ASSERT_NE(id, 0u) << why;
    }
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(cv.wait_for(guard, std::chrono::seconds(30), [&] { return results.size() == 4; }));
    for (const HostLookups::Result& r : results) {
        EXPECT_EQ(r.addresses, (std::vector<std::string>{"127.0.0.1", "::1"}));
        EXPECT_TRUE(r.error.empty());
        EXPECT_FALSE(r.notFound);
    }
    EXPECT_EQ(lookups.namesInFlight(), 0u);
    EXPECT_EQ(lookups.channels(), channels);
}

} // namespace
