// The asset downloader's cancel against the Python test server: a cancelled
// transfer or size request leaves no file (partial or whole) and delivers no
// outcome, wherever it was when cancelled; those started afterwards are not
// affected.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "extensions/assets-manager/Downloader.h"
#include "network/NetService.h"
#include "network_test_support.h"

using cocos2d::extension::Downloader;

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Whether a transfer's part file ("<target>.<n>.tmp") is left beside target.
bool hasPartFile(const std::string& target) {
    std::filesystem::path t(target);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(t.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string stem = t.filename().string() + ".";
        if (name.size() > stem.size() + 4 && name.compare(0, stem.size(), stem) == 0 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0)
            return true;
    }
    return false;
}

std::string scratchDir() {
    char tmpl[] = "/tmp/lv_downloader_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    return dir ? std::string(dir) + "/" : std::string();
}

struct Outcomes {
    int successes = 0;
    int errors = 0;
};

std::shared_ptr<Downloader> watched(Outcomes* out) {
    auto d = std::make_shared<Downloader>();
    d->setConnectionTimeout(5);
    d->setSuccessCallback([out](const std::string&, const std::string&, const std::string&) { ++out->successes; });
    d->setErrorCallback([out](const Downloader::Error&) { ++out->errors; });
    return d;
}

// Where a transfer is when cancelAll comes: its address on the peer, and
// what runs between its start and the cancel.
struct CancelPoint {
    const char* what;
    std::string path;
    void (*before)();
};

TEST(Downloader, CancelAllLeavesNoFileAndDeliversNothing) {
    NET_REQUIRE_HTTP(port);
    std::string dir = scratchDir();
    ASSERT_FALSE(dir.empty());
    const std::string base = nettest::httpBase(port);
    const CancelPoint cases[] = {
        {"waiting for its answer", "/slow?ms=600", [] { nettest::pumpFor(0.1); }},
        // Unpumped: should the body reach the size cap first, its failure
        // waits undelivered.
        {"in the middle of an endless body", "/endless",
         [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }},
        // Unpumped: the outcome waits in the main-thread queue when cancelled.
        {"ended, its outcome not yet delivered", "/text",
         [] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }},
    };
    int n = 0;
    for (const CancelPoint& c : cases) {
        Outcomes out;
        auto d = watched(&out);
        std::string target = dir + "file" + std::to_string(n++);
        d->downloadAsync(base + c.path, target, "id");
        c.before();
        d->cancelAll();
        nettest::pumpFor(1.0);
        EXPECT_EQ(out.successes + out.errors, 0) << c.what;
        EXPECT_FALSE(hasPartFile(target)) << c.what << ": the partial file is removed";
        if (c.path != "/text") {
            EXPECT_FALSE(exists(target)) << c.what << ": nothing is moved into place";
        }
    }
    // The same downloader fetches again after a cancel.
    Outcomes out;
    auto d = watched(&out);
    d->cancelAll();
    d->downloadAsync(base + "/text", dir + "after", "id");
    ASSERT_TRUE(nettest::pumpUntil([&] { return out.successes + out.errors > 0; }));
    EXPECT_EQ(out.successes, 1);
    EXPECT_TRUE(exists(dir + "after"));
    int rc = std::system(("rm -rf '" + dir + "'").c_str());
    (void)rc;
}

// A size request is a transfer like the others: cancelAll ends it (its
// connection with it) and its answer is never delivered, whether it comes
// later or already waits for the main thread.
TEST(Downloader, CancelAllEndsSizeRequests) {
    NET_REQUIRE_HTTP(port);
    const std::string base = nettest::httpBase(port);
    const CancelPoint cases[] = {
        {"waiting for its answer", "/png?head_ms=600", [] { nettest::pumpFor(0.1); }},
        // Unpumped: the answer waits in the main-thread queue when cancelled.
        {"answered, the answer not yet delivered", "/png",
         [] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }},
    };
    for (const CancelPoint& c : cases) {
        int answers = 0;
        auto d = std::make_shared<Downloader>();
        d->getContentSize(base + c.path, [&answers](long, const std::string&) { ++answers; });
        c.before();
        d->cancelAll();
        EXPECT_TRUE(nettest::pumpUntil([] { return cocos2d::network::HttpService::activeCount() == 0; }))
            << c.what << ": the request ends";
        nettest::pumpFor(1.0);
        EXPECT_EQ(answers, 0) << c.what;
    }
    // A size request started after the cancel is answered.
    long size = 0;
    std::string why = "unanswered";
    auto d = std::make_shared<Downloader>();
    d->cancelAll();
    d->getContentSize(base + "/png?w=4&h=2", [&](long s, const std::string& w) { size = s; why = w; });
    ASSERT_TRUE(nettest::pumpUntil([&] { return why != "unanswered"; }));
    EXPECT_GT(size, 0);
    EXPECT_EQ(why, "");
}

} // namespace
