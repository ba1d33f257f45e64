// The engine's HTTP client against the Python test server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <thread>

#include "network/HttpClient.h"
#include "network/NetService.h"
#include "network_test_support.h"

using namespace cocos2d;
using namespace cocos2d::network;

namespace {

struct Result {
    bool done = false;
    bool succeed = false;
    long code = -1;
    std::string headers, body, error;
    std::thread::id thread;
};

// Sends and returns the completion (pumping the main loop meanwhile).
Result exchange(HttpRequest::Type type, const std::string& url, const std::string& body = "",
                const std::vector<std::string>& headers = {}, long timeoutMs = 0, double wait = 10) {
    Result r;
    auto* req = new HttpRequest();
    req->setRequestType(type);
    req->setUrl(url);
    if (!body.empty()) req->setRequestData(body.data(), body.size());
    req->setHeaders(headers);
    req->setTimeoutMs(timeoutMs);
    req->setResponseCallback([&r](HttpClient*, HttpResponse* resp) {
        r.done = true;
        r.succeed = resp->isSucceed();
        r.code = resp->getResponseCode();
        r.headers.assign(resp->getResponseHeader()->begin(), resp->getResponseHeader()->end());
        r.body.assign(resp->getResponseData()->begin(), resp->getResponseData()->end());
        r.error = resp->getErrorBuffer();
        r.thread = std::this_thread::get_id();
    });
    HttpClient::getInstance()->sendImmediate(req);
    req->release();
    nettest::pumpUntil([&] { return r.done; }, wait);
    return r;
}

TEST(HttpClient, GetDeliversStatusHeadersAndBodyOnTheMainThread) {
    NET_REQUIRE_HTTP(port);
    Result r = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/text");
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(r.succeed);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body, "hello world");
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_EQ(r.headers.compare(0, 16, "HTTP/1.1 200 OK\n"), 0) << r.headers;
    EXPECT_NE(r.headers.find("\nX-Test: yes\n"), std::string::npos) << r.headers;
    EXPECT_EQ(r.headers.find('\r'), std::string::npos) << "header lines carry no CR";
}

TEST(HttpClient, MethodsBodiesAndHeaders) {
    NET_REQUIRE_HTTP(port);
    std::string url = nettest::httpBase(port) + "/echo";
    struct Case {
        HttpRequest::Type type;
        const char* method;
        bool bodySent;
    } cases[] = {{HttpRequest::Type::GET, "GET", false},
                 {HttpRequest::Type::POST, "POST", true},
                 {HttpRequest::Type::PUT, "PUT", true},
                 {HttpRequest::Type::DELETE, "DELETE", false}};
    for (const Case& c : cases) {
        std::string body = c.bodySent ? std::string("a=1&b=\xc3\xa9") : std::string();
        Result r = exchange(c.type, url, body, {"X-One: 1", "X-Two: two words"});
        ASSERT_TRUE(r.done) << c.method;
        EXPECT_EQ(r.code, 200);
        EXPECT_NE(r.body.find(std::string("\"method\": \"") + c.method + "\""), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("[\"X-One\", \"1\"]"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("[\"X-Two\", \"two words\"]"), std::string::npos) << r.body;
        if (c.bodySent) {
            EXPECT_NE(r.body.find("\"body\": \"a=1&b=\\u00e9\""), std::string::npos) << r.body;
        }
    }
}

TEST(HttpClient, HttpErrorStatusIsACompletionWithItsCode) {
    NET_REQUIRE_HTTP(port);
    Result r = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/status/404");
    ASSERT_TRUE(r.done);
    EXPECT_FALSE(r.succeed);
    EXPECT_EQ(r.code, 404);
    EXPECT_EQ(r.body, "status 404");
    EXPECT_EQ(r.headers.compare(0, 23, "HTTP/1.1 404 Not Found\n"), 0) << r.headers;
}

TEST(HttpClient, BinaryBodyKeepsEveryByte) {
    NET_REQUIRE_HTTP(port);
    Result r = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/binary");
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.body, std::string("ab\0cd\xff", 6));
}

TEST(HttpClient, RefusedSchemesHeadersAndMethodsFailWithoutAStatus) {
    NET_REQUIRE_HTTP(port);
    struct Case {
        HttpRequest::Type type;
        std::string url;
        std::vector<std::string> headers;
    } cases[] = {
        {HttpRequest::Type::GET, "file:///etc/passwd", {}},
        {HttpRequest::Type::GET, "ftp://127.0.0.1/", {}},
        {HttpRequest::Type::GET, "gopher://127.0.0.1/", {}},
        {HttpRequest::Type::GET, "", {}},
        {HttpRequest::Type::GET, nettest::httpBase(port) + "/echo", {"X-Bad: a\r\nX-Injected: 1"}},
        {HttpRequest::Type::GET, nettest::httpBase(port) + "/echo", {"X-Bad\n: a"}},
        {HttpRequest::Type::UNKNOWN, nettest::httpBase(port) + "/echo", {}},
    };
    for (const Case& c : cases) {
        Result r = exchange(c.type, c.url, "", c.headers);
        ASSERT_TRUE(r.done) << c.url;
        EXPECT_FALSE(r.succeed);
        EXPECT_EQ(r.code, 0) << c.url;
        EXPECT_EQ(r.body, "");
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(HttpClient, RedirectsFollowOnlyHttpAndKeepTheFinalHeaders) {
    NET_REQUIRE_HTTP(port);
    std::string base = nettest::httpBase(port);
    Result ok = exchange(HttpRequest::Type::GET, base + "/redirect?to=/text");
    ASSERT_TRUE(ok.done);
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(ok.body, "hello world");
    EXPECT_EQ(ok.headers.find("302"), std::string::npos) << "only the final response's headers: " << ok.headers;

    Result refused = exchange(HttpRequest::Type::GET, base + "/redirect?to=file:///etc/passwd");
    ASSERT_TRUE(refused.done);
    EXPECT_EQ(refused.code, 0);
    EXPECT_EQ(refused.body.find("root:"), std::string::npos);
}

// The echo's method, body and the values of the request headers named
// (each "-" when absent), as one line.
std::string echoed(const Result& r, const std::vector<std::string>& names) {
    auto field = [&](const std::string& key) {
        size_t at = r.body.find("\"" + key + "\": \"");
        if (at == std::string::npos) return std::string("-");
        at += key.size() + 5;
        return r.body.substr(at, r.body.find('"', at) - at);
    };
    std::string line = field("method") + " [" + field("body") + "]";
    for (const std::string& name : names) {
        size_t at = r.body.find("[\"" + name + "\", \"");
        std::string value = "-";
        if (at != std::string::npos) {
            at += name.size() + 6;
            value = r.body.substr(at, r.body.find('"', at) - at);
        }
        line += " " + name + "=" + value;
    }
    return line;
}

std::string encoded(const std::string& url) {
    std::string out;
    for (unsigned char c : url) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// A redirect goes on as libcurl's own following did for a POST (301, 302
// and 303 make it a GET without its body, 307 and 308 keep it), and as the
// web does for the other methods: 303 makes any of them a GET, the others
// keep the method and its body.
TEST(HttpClient, RedirectsKeepOrChangeTheMethodByTheirStatus) {
    NET_REQUIRE_HTTP(port);
    const std::string base = nettest::httpBase(port);
    struct Row {
        HttpRequest::Type type;
        int status;
        const char* seen;
    } rows[] = {
        {HttpRequest::Type::POST, 301, "GET []"},   {HttpRequest::Type::POST, 302, "GET []"},
        {HttpRequest::Type::POST, 303, "GET []"},   {HttpRequest::Type::POST, 307, "POST [payload]"},
        {HttpRequest::Type::POST, 308, "POST [payload]"}, {HttpRequest::Type::PUT, 302, "PUT [payload]"},
        {HttpRequest::Type::PUT, 303, "GET []"},    {HttpRequest::Type::DELETE, 303, "GET []"},
        {HttpRequest::Type::DELETE, 307, "DELETE []"}, {HttpRequest::Type::GET, 303, "GET []"},
    };
    for (const Row& row : rows) {
        std::string url = base + "/redirect?status=" + std::to_string(row.status) + "&to=" + encoded(base + "/echo");
        Result r = exchange(row.type, url, row.type == HttpRequest::Type::DELETE ? "" : "payload");
        ASSERT_TRUE(r.done) << url;
        EXPECT_EQ(r.code, 200) << url << ": " << r.error;
        EXPECT_EQ(echoed(r, {}), row.seen) << static_cast<int>(row.type) << " answered " << row.status;
    }
}

// Credentials among the request's headers go only to the first address's
// origin: a redirect to another host (here the same server by another
// name), port or scheme drops them for good; the other headers follow. The
// Host header names the host of each address, whether or not its name was
// looked up.
TEST(HttpClient, RedirectsToAnotherOriginDropTheCredentials) {
    NET_REQUIRE_HTTP(port);
    const std::string byAddress = nettest::httpBase(port);
    const std::string byName = "http://localhost:" + std::to_string(port);
    const std::vector<std::string> headers = {"Authorization: Bearer secret", "Cookie: a=b", "X-Keep: 1"};
    const std::vector<std::string> names = {"Host", "Authorization", "Cookie", "X-Keep"};
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const std::string named = "localhost:" + std::to_string(port);
    struct Row {
        std::string url;
        std::string seen;
    } rows[] = {
        {byAddress + "/echo", "GET [] Host=" + host + " Authorization=Bearer secret Cookie=a=b X-Keep=1"},
        {byAddress + "/redirect?to=/echo", "GET [] Host=" + host + " Authorization=Bearer secret Cookie=a=b X-Keep=1"},
        {byAddress + "/redirect?to=" + encoded(byName + "/echo"), "GET [] Host=" + named + " Authorization=- Cookie=- X-Keep=1"},
        {byName + "/redirect?to=" + encoded(byName + "/echo"), "GET [] Host=" + named + " Authorization=Bearer secret Cookie=a=b X-Keep=1"},
        // Back at the first origin after another: still dropped.
        {byAddress + "/redirect?to=" + encoded(byName + "/redirect?to=" + encoded(byAddress + "/echo")),
         "GET [] Host=" + host + " Authorization=- Cookie=- X-Keep=1"},
    };
    for (const Row& row : rows) {
        Result r = exchange(HttpRequest::Type::GET, row.url, "", headers);
        ASSERT_TRUE(r.done) << row.url;
        EXPECT_EQ(r.code, 200) << row.url << ": " << r.error;
        EXPECT_EQ(echoed(r, names), row.seen) << row.url;
    }
}

// Ten redirects are followed, the eleventh fails the exchange, whichever
// names they go through.
TEST(HttpClient, RedirectsEndAtTheTenth) {
    NET_REQUIRE_HTTP(port);
    const std::string base = nettest::httpBase(port);
    auto chain = [&](int redirects) {
        std::string url = base + "/text";
        for (int i = 0; i < redirects; ++i) url = (i % 2 ? base : "http://localhost:" + std::to_string(port)) +
                                                  "/redirect?to=" + encoded(url);
        return url;
    };
    Result ten = exchange(HttpRequest::Type::GET, chain(10));
    EXPECT_EQ(ten.code, 200) << ten.error;
    EXPECT_EQ(ten.body, "hello world");
    Result eleven = exchange(HttpRequest::Type::GET, chain(11));
    EXPECT_EQ(eleven.code, 0);
    EXPECT_EQ(eleven.error, "Maximum (10) redirects followed");
}

// A proxy the environment names is looked up in place of the host, which
// only the proxy reaches (here the test server, which answers a proxied
// request by its path): the host's name, which no resolver knows, is never
// looked up; no_proxy sends a host past the proxy.
TEST(HttpClient, TheEnvironmentsProxyIsLookedUpInPlaceOfTheHost) {
    NET_REQUIRE_HTTP(port);
    const std::string proxy = "http://localhost:" + std::to_string(port);
    setenv("http_proxy", proxy.c_str(), 1);
    Result proxied = exchange(HttpRequest::Type::GET, "http://only-the-proxy-knows.invalid/echo");
    setenv("no_proxy", "127.0.0.1", 1);
    Result direct = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/echo");
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    ASSERT_TRUE(proxied.done);
    EXPECT_EQ(proxied.code, 200) << proxied.error;
    EXPECT_NE(proxied.body.find("\"path\": \"http://only-the-proxy-knows.invalid/echo\""), std::string::npos)
        << proxied.body;
    ASSERT_TRUE(direct.done);
    EXPECT_EQ(direct.code, 200) << direct.error;
    EXPECT_NE(direct.body.find("\"path\": \"/echo\""), std::string::npos) << direct.body;
}

TEST(HttpClient, UnreachablePortFailsWithCodeZero) {
    NET_REQUIRE_HTTP(port);
    Result r = exchange(HttpRequest::Type::GET, "http://127.0.0.1:" + std::to_string(nettest::refusedPort()) + "/");
    ASSERT_TRUE(r.done);
    EXPECT_FALSE(r.succeed);
    EXPECT_EQ(r.code, 0);
}

// A peer that never answers: only the time-out can end the exchange.
TEST(HttpClient, TimeoutEndsAnExchangeNeverAnswered) {
    NET_REQUIRE_HOLD(port);
    Result r = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/stall/http-timeout", "", {}, 300);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.succeed);
}

class Target : public Ref {
public:
    int calls = 0;
    void onResponse(HttpClient*, HttpResponse* r) { ++calls; code = r->getResponseCode(); }
    long code = 0;
};

TEST(HttpClient, TargetIsRetainedUntilDeliveryThenReleased) {
    NET_REQUIRE_HTTP(port);
    auto* target = new Target();
    auto* req = new HttpRequest();
    req->setRequestType(HttpRequest::Type::GET);
    req->setUrl(nettest::httpBase(port) + "/text");
    req->setResponseCallback(target, httpresponse_selector(Target::onResponse));
    EXPECT_EQ(target->getReferenceCount(), 2u);
    HttpClient::getInstance()->sendImmediate(req);
    req->release();
    ASSERT_TRUE(nettest::pumpUntil([&] { return target->calls > 0; }));
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->code, 200);
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0);
}

TEST(HttpClient, ManyConcurrentExchangesAllComplete) {
    NET_REQUIRE_HTTP(port);
    int done = 0;
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        auto* req = new HttpRequest();
        req->setRequestType(HttpRequest::Type::GET);
        req->setUrl(nettest::httpBase(port) + "/slow?ms=100");
        req->setResponseCallback([&done](HttpClient*, HttpResponse* r) {
            if (r->getResponseCode() == 200) ++done;
        });
        HttpClient::getInstance()->sendImmediate(req);
        req->release();
    }
    EXPECT_TRUE(nettest::pumpUntil([&] { return done == n; }, 15));
}

TEST(HttpClient, UrlAndHeaderChecks) {
    EXPECT_TRUE(HttpClient::isAllowedUrl("http://a/"));
    EXPECT_TRUE(HttpClient::isAllowedUrl("HTTPS://a/"));
    EXPECT_FALSE(HttpClient::isAllowedUrl("http:/a"));
    EXPECT_FALSE(HttpClient::isAllowedUrl("file:///x"));
    EXPECT_FALSE(HttpClient::isAllowedUrl("http://"));
    EXPECT_TRUE(HttpClient::isSafeHeaderLine("A: b"));
    EXPECT_FALSE(HttpClient::isSafeHeaderLine("A: b\r\nC: d"));
    EXPECT_FALSE(HttpClient::isSafeHeaderLine(std::string("A: b\0c", 6)));
}

} // namespace

namespace {

// Responses cut inside their header, or with more header fields than the
// bound, fail like a network error (code 0, a reason); at the bound they
// arrive whole.
TEST(HttpClient, CutHeadersAndTooManyFieldsFail) {
    NET_REQUIRE_HTTP(port);
    const size_t bound = HttpClient::kMaxResponseHeaderFields;
    struct Row {
        std::string path;
        const char* error;  // null: a 200 response
    } rows[] = {
        {"/cutheader", "response cut inside its header"},
        {"/cutheader?at=blank", "response cut inside its header"},
        {"/cutheader?at=status", nullptr},  // no status line: libcurl's own failure
        {"/manyheaders?n=" + std::to_string(bound - 4), nullptr},
        {"/manyheaders?n=" + std::to_string(bound - 3), "more than 1000 response header fields"},
    };
    for (const Row& row : rows) {
        Result r = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + row.path);
        ASSERT_TRUE(r.done) << row.path;
        bool fails = row.error || row.path.find("status") != std::string::npos;
        if (fails) {
            EXPECT_EQ(r.code, 0) << row.path;
            EXPECT_FALSE(r.succeed) << row.path;
            EXPECT_TRUE(r.body.empty()) << row.path;
            if (row.error) EXPECT_EQ(r.error, row.error) << row.path;
            else EXPECT_FALSE(r.error.empty()) << row.path;
        } else {
            EXPECT_EQ(r.code, 200) << row.path;
            EXPECT_EQ(r.body, "many") << row.path;
        }
    }
}

} // namespace

namespace {

// A count of the holding peer's JSON answer for a tag ("stall", "streamClosed", ...).
long holdCount(int port, const std::string& tag, const std::string& key) {
    Result r = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/stats/" + tag);
    size_t at = r.body.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : atol(r.body.c_str() + at + key.size() + 4);
}

// Cancelling an exchange in flight ends it at once: the peer sees its
// connection close (long before any time-out), nothing is delivered, the
// request and its target are released now, and what it read goes back to
// the network's memory.
TEST(HttpClient, CancelClosesTheConnectionAtOnceAndDeliversNothing) {
    NET_REQUIRE_HOLD(port);
    for (std::string kind : {"stall", "stream"}) {
        std::string tag = "cancel-" + kind + "-" + std::to_string(getpid());
        size_t heldBefore = NetMemory::held();
        auto* target = new Target();
        auto* req = new HttpRequest();
        req->setRequestType(HttpRequest::Type::GET);
        req->setUrl(nettest::httpBase(port) + "/" + kind + "/" + tag);
        req->setResponseCallback(target, httpresponse_selector(Target::onResponse));
        HttpClient::getInstance()->sendImmediate(req);
        ASSERT_TRUE(nettest::pumpUntil([&] { return holdCount(port, tag, kind) == 1; })) << kind;
        if (kind == "stream") {
            EXPECT_TRUE(nettest::pumpUntil([&] { return NetMemory::held() > heldBefore; })) << "the stream is read";
        }
        HttpClient::getInstance()->cancel(req);
        EXPECT_EQ(target->getReferenceCount(), 1u) << kind << ": the target is released at once";
        EXPECT_EQ(req->getReferenceCount(), 1u) << kind << ": so is the request";
        EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0) << kind;
        EXPECT_TRUE(nettest::pumpUntil([&] { return holdCount(port, tag, kind + "Closed") == 1; }, 2))
            << kind << ": the peer sees the connection close";
        EXPECT_EQ(holdCount(port, tag, kind), 0) << kind;
        EXPECT_TRUE(nettest::pumpUntil([&] { return NetMemory::held() == heldBefore; }, 2))
            << kind << ": what it read is given back";
        nettest::pumpFor(0.2);
        EXPECT_EQ(target->calls, 0) << kind << ": nothing is delivered";
        HttpClient::getInstance()->cancel(req);  // nothing left to cancel
        req->release();
        target->release();
    }
}

// What all transfers in flight hold together is bounded: with all but 1 MiB
// of it held elsewhere, bodies that need more fail like a network error (and
// give back what they took) while a smaller one arrives; once the rest is
// free, the larger body arrives too.
TEST(HttpClient, WhatTransfersHoldTogetherIsBounded) {
    NET_REQUIRE_HTTP(port);
    const size_t elsewhere = NetMemory::kMaxHeldBytes - NetMemory::held() - (size_t(1) << 20);
    ASSERT_TRUE(NetMemory::take(elsewhere));
    struct Row {
        const char* path;
        long code;
        size_t bytes;
    } rows[] = {
        {"/sized?n=524288", 200, 524288},
        {"/sized?n=2097152", 0, 0},
        {"/sized?n=2097152&chunked=1", 0, 0},
        {"/gzipbomb?mb=2", 0, 0},
        {"/manyheaders?n=900", 200, 4},
    };
    for (const Row& row : rows) {
        Result r = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + row.path);
        ASSERT_TRUE(r.done) << row.path;
        EXPECT_EQ(r.code, row.code) << row.path;
        EXPECT_EQ(r.body.size(), row.bytes) << row.path;
        if (row.code == 0) {
            EXPECT_EQ(r.error, "the network's transfers hold more than 1073741824 bytes") << row.path;
        }
    }
    EXPECT_EQ(NetMemory::held(), elsewhere) << "every exchange gave back what it took";
    NetMemory::give(elsewhere);
    Result r = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/sized?n=2097152");
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body.size(), size_t(2097152));
}

// However much large bodies and messages take, a small exchange finds room:
// a holder that takes all the bound lets it, it keeps a slice for small
// holdings, while a body of megabytes fails.
TEST(HttpClient, LargeHoldersLeaveRoomForSmallExchanges) {
    NET_REQUIRE_HTTP(port);
    HeldBytes large;
    size_t want = NetMemory::kMaxHeldBytes - NetMemory::held();
    while (!large.holdTotal(want)) want -= size_t(1) << 20;
    ASSERT_GT(large.bytes(), NetMemory::kMaxHeldBytes / 2);
    Result small = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/sized?n=524288");
    EXPECT_EQ(small.code, 200) << small.error;
    EXPECT_EQ(small.body.size(), size_t(524288));
    Result big = exchange(HttpRequest::Type::GET, nettest::httpBase(port) + "/sized?n=4194304");
    EXPECT_EQ(big.code, 0);
    EXPECT_EQ(big.error, "the network's transfers hold more than 1073741824 bytes");
    EXPECT_EQ(NetMemory::held(), large.bytes()) << "both exchanges gave back what they took";
}


// A second HTTP peer, for redirects to another port.
int otherHttpPort() {
    static nettest::Peer peer({"python3", std::string(LV_TEST_SERVERS_DIR) + "/http_server.py"}, "");
    return peer.port;
}

// `text` as browsers send a Location's path and query: spaces, control
// characters and bytes outside ASCII percent-escaped, the rest as it is.
std::string browserEscaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c > 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// A JSON string field of the echo ("-" when absent).
std::string echoField(const std::string& body, const std::string& key) {
    size_t at = body.find("\"" + key + "\": \"");
    if (at == std::string::npos) return "-";
    at += key.size() + 5;
    return body.substr(at, body.find('"', at) - at);
}

// Random redirect chains, against what the peer saw at their end and what a
// browser would have sent it. Each hop answers with a random redirect code
// and a Location in a random form (absolute, without its scheme, an
// absolute path, a path relative to the hop's folder with dot segments, a
// query alone) to a hop on either peer, by address, by name or by an odd
// form of the address, whose path and query hold spaces, UTF-8 and escapes
// of their own. The chain ends at the echo: its method and body follow the
// codes (301 and 302 make a POST a GET, 303 anything but a GET or HEAD),
// the headers that describe a body dropped with it; the target it saw is
// the last Location's, percent-escaped as browsers escape it.
TEST(HttpClient, RandomRedirectChainsEndAsInABrowser) {
    NET_REQUIRE_HTTP(port);
    const int other = otherHttpPort();
    ASSERT_NE(other, 0) << "the second HTTP test server did not start";
    const unsigned seed = static_cast<unsigned>(time(nullptr));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };

    struct Peer {
        std::string host;  // as written in an address
        std::string seen;  // as the Host header names it
        int port;
    };
    const std::vector<Peer> peers = {{"127.0.0.1", "127.0.0.1", port}, {"localhost", "localhost", port},
                                     {"127.1", "127.0.0.1", port},     {"127.0.0.1", "127.0.0.1", other},
                                     {"localhost", "localhost", other}, {"0x7f.0.0.1", "127.0.0.1", other}};
    const std::vector<std::string> folders = {"/", "/a/", "/a b/", "/x/\xc3\xa9t\xc3\xa9/y/"};
    const std::vector<std::string> noise = {"", "&n=John Smith", "&n=\xc3\xa9 \xe2\x9c\x93", "&n=a%20b+c"};
    const std::vector<std::string> names = {"plain", "John Smith.png", "\xc3\xa9t\xc3\xa9", "a%20b", "x+y"};
    const std::vector<std::string> queries = {"", "name=John Smith", "q=\xc3\xa9&r=1", "x=%41%zz", "a=b c#frag"};
    const int codes[] = {301, 302, 303, 307, 308};
    const HttpRequest::Type types[] = {HttpRequest::Type::GET, HttpRequest::Type::POST, HttpRequest::Type::PUT,
                                       HttpRequest::Type::DELETE};
    const char* methods[] = {"GET", "POST", "PUT", "DELETE"};

    struct Hop {
        size_t peer;
        std::string path, query;  // raw: what the Location before it writes
        int code = 0;             // its answer (0: the echo at the end)
    };
    for (int chain = 0; chain < 40; ++chain) {
        std::vector<Hop> hops(pick(6));
        for (Hop& h : hops) {
            h.peer = pick(peers.size());
            h.path = folders[pick(folders.size())] + "redirect";
            h.code = codes[pick(5)];
        }
        Hop end{pick(peers.size()), "/echo/" + names[pick(names.size())], queries[pick(queries.size())], 0};
        hops.push_back(end);
        // The Locations, from the end: each hop's query leads to the next.
        std::string location;
        for (size_t i = hops.size(); i-- > 0;) {
            Hop& h = hops[i];
            if (h.code) h.query = "status=" + std::to_string(h.code) + "&to=" + encoded(location) + noise[pick(4)];
            if (i == 0) break;
            const Hop& from = hops[i - 1];
            const Peer& to = peers[h.peer];
            std::string target = h.path + (h.query.empty() ? "" : "?" + h.query);
            std::vector<std::string> forms = {"http://" + to.host + ":" + std::to_string(to.port) + target,
                                              "//" + to.host + ":" + std::to_string(to.port) + target};
            if (from.peer == h.peer) {
                forms.push_back(target);
                size_t depth = static_cast<size_t>(std::count(from.path.begin(), from.path.end(), '/')) - 1;
                std::string up;
                for (size_t k = 0; k < depth; ++k) up += "../";
                forms.push_back((pick(2) ? "./" : "") + up + target.substr(1));
                if (from.path == h.path && !h.query.empty()) forms.push_back("?" + h.query);
            }
            location = forms[pick(forms.size())];
        }
        const Peer& first = peers[hops[0].peer];
        std::string url = "http://" + first.host + ":" + std::to_string(first.port) + browserEscaped(hops[0].path) +
                          (hops[0].query.empty() ? "" : "?" + browserEscaped(hops[0].query));

        // What a browser sends at the end.
        size_t type = pick(4);
        std::string method = methods[type];
        bool bodied = true;
        for (const Hop& h : hops) {
            if (!h.code) break;
            if ((h.code == 303 && method != "GET") || ((h.code == 301 || h.code == 302) && method == "POST")) {
                method = "GET";
                bodied = false;
            }
        }
        const Peer& last = peers[end.peer];
        std::string query = end.query.substr(0, end.query.find('#'));
        std::string seen = browserEscaped(end.path) + (query.empty() ? "" : "?" + browserEscaped(query));
        bool bodySent = type == 1 || type == 2;
        std::string expected = method + " [" + (bodySent && bodied ? "payload" : "") + "] Host=" + last.seen + ":" +
                               std::to_string(last.port) + " Content-Type=" + (bodied ? "text/x-test" : "-") +
                               " Content-Language=" + (bodied ? "fr" : "-") + " X-Keep=1 " + seen;

        Result r = exchange(types[type], url, bodySent ? "payload" : "",
                            {"Content-Type: text/x-test", "Content-Language: fr", "X-Keep: 1"});
        ASSERT_TRUE(r.done) << url;
        EXPECT_EQ(r.code, 200) << url << ": " << r.error;
        EXPECT_EQ(echoed(r, {"Host", "Content-Type", "Content-Language", "X-Keep"}) + " " + echoField(r.body, "path"),
                  expected)
            << methods[type] << " " << url << " through " << hops.size() - 1 << " redirects";
    }
}

} // namespace
