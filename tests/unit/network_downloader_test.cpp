// The asset downloader against the Python test server. A cancelled
// transfer or size request leaves no file (partial or whole) and delivers no
// outcome, wherever it was when cancelled; those started afterwards are not
// affected.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// Stores `body` on the peer under /store/KEY (a blocking PUT; test only).
bool storeOnPeer(const std::string& base, const std::string& key, const std::string& body) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    std::string url = base + "/store/" + key;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK && status == 201;
}

} // namespace

// A download takes its turn's share of the service and waits for its next
// turn with the rest of what came: bodies many shares long arrive byte for
// byte, to a file and to a buffer, whatever the pauses between.
TEST(Downloader, BodiesManyTurnsLongArriveWhole) {
    NET_REQUIRE_HTTP(port);
    std::string dir = scratchDir();
    ASSERT_FALSE(dir.empty());
    const std::string base = nettest::httpBase(port);
    std::string body(5 * 1024 * 1024 + 123, '\0');
    uint32_t x = 2463534242u;
    for (char& c : body) {  // xorshift: no period a lost or repeated piece could hide in
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    ASSERT_TRUE(storeOnPeer(base, "turns", body));

    Outcomes out;
    auto d = watched(&out);
    d->downloadAsync(base + "/store/turns", dir + "turns", "id");
    std::vector<unsigned char> buffer(body.size());
    d->downloadToBufferAsync(base + "/store/turns", buffer.data(), long(buffer.size()), "buffer");
    Downloader::Bytes bytes;
    d->downloadToBufferAsync(base + "/store/turns", &bytes, long(body.size()), "bytes");
    ASSERT_TRUE(nettest::pumpUntil([&] { return out.successes + out.errors >= 3; }, 60));
    EXPECT_EQ(out.successes, 3);
    ASSERT_TRUE(bytes != nullptr);
    EXPECT_EQ(bytes->size(), body.size());
    EXPECT_TRUE(std::memcmp(bytes->data(), body.data(), body.size()) == 0) << "the bytes handed over differ";
    EXPECT_EQ(bytes->reserved(), (body.size() + 4095) & ~size_t(4095)) << "no more than the body";
    FILE* f = std::fopen((dir + "turns").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string onDisk(body.size() + 1, '\0');
    size_t got = std::fread(&onDisk[0], 1, onDisk.size(), f);
    std::fclose(f);
    onDisk.resize(got);
    EXPECT_TRUE(onDisk == body) << "the file has " << got << " bytes of " << body.size();
    EXPECT_TRUE(std::memcmp(buffer.data(), body.data(), body.size()) == 0) << "the buffer differs";
    int rc = std::system(("rm -rf '" + dir + "'").c_str());
    (void)rc;
}

// A buffer download takes memory as its bytes come, never for the size it
// was told: a server that claims 60 MiB and sends 1 KiB holds 16 KiB of the
// network's memory while it waits, and the body shorter (or longer) than
// its claim fails with what came.
TEST(Downloader, BufferMemoryFollowsTheBytesThatCame) {
    NET_REQUIRE_HTTP(port);
    const std::string base = nettest::httpBase(port);
    const long claim = 60L << 20;
    struct Case {
        const char* what;
        long told;  // the size the download is given
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"a body shorter than its claim", claim, "/claim?n=62914560&send=1024&after_ms=100&hold_ms=1500",
         "transfer closed with 62913536 bytes remaining to read"},
        {"a body longer than it was told", 1000, "/sized?n=70000", "the body is longer than the 1000 bytes expected"},
    };
    for (const Case& c : cases) {
        const size_t before = cocos2d::network::NetMemory::held();
        std::string error;
        int outcomes = 0;
        auto d = std::make_shared<Downloader>();
        d->setErrorCallback([&](const Downloader::Error& e) {
            error = e.message;
            ++outcomes;
        });
        d->setSuccessCallback([&](const std::string&, const std::string&, const std::string&) { ++outcomes; });
        Downloader::Bytes bytes;
        d->downloadToBufferAsync(base + c.path, &bytes, c.told, "");
        size_t most = 0;
        ASSERT_TRUE(nettest::pumpUntil([&] {
            most = std::max(most, cocos2d::network::NetMemory::held() - before);
            return outcomes > 0;
        }, 20)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(bytes, nullptr) << c.what << ": nothing is handed over";
        EXPECT_LE(most, size_t(16384)) << c.what << ": the network held " << most << " bytes for it";
        EXPECT_TRUE(nettest::pumpUntil([&] { return cocos2d::network::NetMemory::held() == before; }, 5))
            << c.what << ": its memory is given back";
    }
}

namespace {

// What the peer saw of the /png requests tagged `tag` (a blocking GET of
// its /seen route; test only).
std::string seenOnPeer(const std::string& base, const std::string& tag) {
    CURL* curl = curl_easy_init();
    if (!curl) return "";
    std::string url = base + "/seen/png/" + tag, out;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* into) {
        static_cast<std::string*>(into)->append(p, s * n);
        return s * n;
    });
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return out;
}

} // namespace

// Redirects lead size requests and downloads to the last answer: a HEAD
// answered 302 (or 301, 307) goes on as a HEAD and gives the size of what
// the last address holds; a 300 is that answer; the body of a redirect goes
// into no file.
TEST(Downloader, RedirectsLeadSizeRequestsAndDownloadsToTheLastAnswer) {
    NET_REQUIRE_HTTP(port);
    std::string dir = scratchDir();
    ASSERT_FALSE(dir.empty());
    const std::string base = nettest::httpBase(port);
    const std::string tag = "redirected" + std::to_string(getpid());
    const std::string png = "/png%3Fw%3D6%26h%3D2%26tag%3D" + tag;
    auto sizeOf = [](const std::string& url, std::string* why) {
        long size = 0;
        *why = "unanswered";
        auto d = std::make_shared<Downloader>();
        d->getContentSize(url, [&](long s, const std::string& w) { size = s; *why = w; });
        nettest::pumpUntil([&] { return *why != "unanswered"; });
        return size;
    };
    std::string why;
    const long direct = sizeOf(base + "/png?w=6&h=2", &why);
    ASSERT_GT(direct, 0) << why;
    struct Row {
        const char* what;
        std::string url;
        long size;
        std::string why;
    } rows[] = {
        {"302", base + "/redirect?to=" + png, direct, ""},
        {"301 to another name", base + "/redirect?status=301&to=http%3A%2F%2Flocalhost%3A" + std::to_string(port) + png,
         direct, ""},
        {"307 with a space in the Location", base + "/redirect?status=307&to=" + png + "%26pad%3Da%20b", direct, ""},
        {"300", base + "/redirect?status=300&to=" + png, -1, "the server answered HTTP 300"},
    };
    for (const Row& row : rows) {
        long size = sizeOf(row.url, &why);
        EXPECT_EQ(size, row.size) << row.what;
        EXPECT_EQ(why, row.why) << row.what;
    }
    EXPECT_EQ(seenOnPeer(base, tag), "[\"HEAD /png\", \"HEAD /png\", \"HEAD /png\"]");

    Outcomes out;
    auto d = watched(&out);
    d->downloadAsync(base + "/redirect?body=70000&to=%2Ftext", dir + "text", "id");
    ASSERT_TRUE(nettest::pumpUntil([&] { return out.successes + out.errors > 0; }));
    EXPECT_EQ(out.successes, 1);
    std::ifstream file(dir + "text");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "hello world");
    int rc = std::system(("rm -rf '" + dir + "'").c_str());
    (void)rc;
}
