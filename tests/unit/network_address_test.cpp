// What the HTTP service reads from an address before libcurl may connect:
// the names to look up (the host's, or its proxy's, as libcurl would pick the
// proxy from the environment), the lines that hand libcurl the addresses,
// and the origin a redirect may leave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "network/HttpAddress.h"

using namespace cocos2d::network;

namespace {

const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                       "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

// Sets the proxy variables of the environment for its life (the others
// unset), and puts back what was there.
class ProxyEnvironment {
public:
    explicit ProxyEnvironment(const std::map<std::string, std::string>& values) {
        for (const char* name : kProxyVariables) {
            const char* old = std::getenv(name);
            if (old) _saved[name] = old;
            auto it = values.find(name);
            if (it != values.end())
                setenv(name, it->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }
    ~ProxyEnvironment() {
        for (const char* name : kProxyVariables) {
            auto it = _saved.find(name);
            if (it != _saved.end())
                setenv(name, it->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    std::map<std::string, std::string> _saved;
};

std::string peersText(const HttpAddress::Route& r) {
    std::string out;
    for (const HttpAddress::Peer& p : r.peers)
        out += (out.empty() ? "" : " ") + p.host + ":" + std::to_string(p.port) + (p.literal ? "=" : "?");
    return out;
}

} // namespace

// Each row: the environment, the address, the proxy handed to libcurl and
// the peers it resolves on the way ("?" a name to look up, "=" a literal).
TEST(HttpAddress, RoutesNameTheProxyAndThePeersLibcurlWouldResolve) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string url, proxy, peers;
    } cases[] = {
        {{}, "http://example.com/x", "", "example.com:80?"},
        {{}, "https://Example.COM:8443/", "", "Example.COM:8443?"},
        {{}, "http://127.0.0.1:8080/", "", "127.0.0.1:8080="},
        {{}, "http://127.1/", "", "127.0.0.1:80="},
        {{}, "https://[::1]:8443/", "", "::1:8443="},
        {{}, "http://b\xc3\xbc" "cher.example/", "", "xn--bcher-kva.example:80?"},
        {{}, "http://example.com./", "", "example.com.:80?"},
        // The proxy is looked up, not the host it reaches by name.
        {{{"http_proxy", "http://proxy.example:3128"}}, "http://example.com/", "http://proxy.example:3128",
         "proxy.example:3128?"},
        {{{"http_proxy", "proxy.example"}}, "http://example.com/", "proxy.example", "proxy.example:1080?"},
        {{{"https_proxy", "https://proxy.example"}}, "https://example.com/", "https://proxy.example",
         "proxy.example:443?"},
        // Upper case names no proxy for http (a server's CGI could set it).
        {{{"HTTP_PROXY", "http://proxy.example:3128"}}, "http://example.com/", "", "example.com:80?"},
        {{{"HTTPS_PROXY", "http://proxy.example:3128"}}, "https://example.com/", "http://proxy.example:3128",
         "proxy.example:3128?"},
        {{{"all_proxy", "http://10.0.0.1:3128"}}, "http://example.com/", "http://10.0.0.1:3128", "10.0.0.1:3128="},
        {{{"http_proxy", "http://a.example:1"}, {"all_proxy", "http://b.example:2"}}, "http://example.com/",
         "http://a.example:1", "a.example:1?"},
        // These SOCKS proxies take an address: the host is looked up too.
        {{{"all_proxy", "socks5://s.example"}}, "http://example.com/", "socks5://s.example",
         "s.example:1080? example.com:80?"},
        {{{"all_proxy", "socks4://s.example:9"}}, "http://127.0.0.1:8/", "socks4://s.example:9",
         "s.example:9? 127.0.0.1:8="},
        {{{"all_proxy", "socks5h://s.example"}}, "http://example.com/", "socks5h://s.example", "s.example:1080?"},
        // no_proxy excludes the host: no proxy, the host looked up.
        {{{"http_proxy", "http://p.example:3"}, {"no_proxy", "example.com"}}, "http://www.example.com/", "",
         "www.example.com:80?"},
        {{{"http_proxy", "http://p.example:3"}, {"NO_PROXY", "*"}}, "http://example.com/", "", "example.com:80?"},
        {{{"http_proxy", "http://p.example:3"}, {"no_proxy", "other.com"}}, "http://example.com/",
         "http://p.example:3", "p.example:3?"},
        {{{"http_proxy", ""}}, "http://example.com/", "", "example.com:80?"},
    };
    for (const Case& c : cases) {
        ProxyEnvironment env(c.env);
        HttpAddress::Route r = HttpAddress::route(c.url);
        EXPECT_TRUE(r.parsed) << c.url;
        EXPECT_EQ(r.proxy, c.proxy) << c.url;
        EXPECT_EQ(peersText(r), c.peers) << c.url << " via " << c.proxy;
    }
    ProxyEnvironment none({});
    EXPECT_FALSE(HttpAddress::route("http://").parsed);
    EXPECT_FALSE(HttpAddress::route("not an address").parsed);
}

TEST(HttpAddress, NoProxyListsMatchNamesByTheirEndAndAddressesByNetwork) {
    struct Case {
        const char* host;
        const char* list;
        bool excluded;
    } cases[] = {
        {"example.com", "example.com", true},
        {"www.example.com", "example.com", true},
        {"www.example.com", ".example.com", true},
        {"nonexample.com", "example.com", false},
        {"example.com", "www.example.com", false},
        {"EXAMPLE.com.", "example.COM", true},
        {"a.example", "x.test, a.example", true},
        {"a.example", "x.test,,a.example", true},
        {"a.example", "x.test\ta.example", true},
        {"a.example", "", false},
        {"a.example", "*", true},
        {"a.example", "*.example", false},  // no wildcards but "*" alone
        {"10.1.2.3", "10.0.0.0/8", true},
        {"11.1.2.3", "10.0.0.0/8", false},
        {"10.1.2.3", "10.1.2.3", true},
        {"10.1.2.3", "10.1.2.4", false},
        {"10.1.2.3", "10.1.2.0/30", true},
        {"::1", "::1", true},
        {"[::1]", "::1/128", true},
        {"fe80::1", "fe80::/10", true},
        {"2001:db8::1", "fe80::/10", false},
        {"10.1.2.3", "example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpAddress::excludedByNoProxy(c.host, c.list), c.excluded) << c.host << " in " << c.list;
}

TEST(HttpAddress, ResolveLinesAgeOutAndBracketIpv6) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(HttpAddress::resolveLines({"a.test", 80, false}, {"127.0.0.1"}), Lines{"+a.test:80:127.0.0.1"});
    EXPECT_EQ(HttpAddress::resolveLines({"a.test", 443, false}, {"::1", "127.0.0.1", "fe80::2"}),
              Lines{"+a.test:443:[::1],127.0.0.1,[fe80::2]"});
    // libcurl may look the name up with its final dot or without.
    EXPECT_EQ(HttpAddress::resolveLines({"a.test.", 8, false}, {"10.0.0.1"}),
              (Lines{"+a.test.:8:10.0.0.1", "+a.test:8:10.0.0.1"}));
}

TEST(HttpAddress, OriginsAreSchemeHostAndPort) {
    struct Case {
        const char* url;
        const char* origin;
    } cases[] = {
        {"http://Example.COM/x?y", "http://example.com:80"},
        {"HTTP://example.com:80/", "http://example.com:80"},
        {"https://example.com/", "https://example.com:443"},
        {"https://example.com:80/", "https://example.com:80"},
        {"http://user:pw@example.com:81/", "http://example.com:81"},
        {"http://[::1]:9/", "http://::1:9"},
        {"::", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpAddress::origin(c.url), c.origin) << c.url;
    EXPECT_TRUE(HttpAddress::isFetchedScheme("HTTPS"));
    EXPECT_FALSE(HttpAddress::isFetchedScheme("file"));
}

// libcurl is handed an international host name in its ASCII form, made from
// its UTF-8 whatever the locale (libcurl would make it from the locale's
// encoding, and refuse it in the C locale); other addresses as they are.
TEST(HttpAddress, LibcurlIsHandedInternationalNamesInAscii) {
    ProxyEnvironment none({});
    struct Case {
        std::string url, address;
    } cases[] = {
        {"http://b\xc3\xbc" "cher.example:8080/p?q=\xc3\xa9#f", "http://xn--bcher-kva.example:8080/p?q=\xc3\xa9#f"},
        {"https://B\xc3\x9c" "CHER.example/", "https://xn--bcher-kva.example/"},
        {"http://user:pw@\xc3\xa9t\xc3\xa9.example/", "http://user:pw@xn--t-9fab.example/"},
        {"http://xn--bcher-kva.example/", "http://xn--bcher-kva.example/"},
        {"http://Example.COM/a%20b", "http://Example.COM/a%20b"},
        {"http://127.1/", "http://127.1/"},
    };
    for (const Case& c : cases) {
        HttpAddress::Route r = HttpAddress::route(c.url);
        EXPECT_TRUE(r.parsed) << c.url;
        EXPECT_EQ(r.address, c.address) << c.url;
        EXPECT_EQ(r.nameError, "") << c.url;
    }
    // A name that has none fails, saying so.
    HttpAddress::Route bad = HttpAddress::route("http://a\xff" "b.example/");
    EXPECT_FALSE(bad.parsed);
    EXPECT_EQ(bad.nameError.rfind("the host name \"a\xff" "b.example\" has no ASCII form (", 0), 0u) << bad.nameError;
    // So is a proxy's.
    ProxyEnvironment proxied(std::map<std::string, std::string>{{"http_proxy", "http://pr\xc3\xb8xy.example:3128"}});
    HttpAddress::Route viaProxy = HttpAddress::route("http://example.com/");
    EXPECT_EQ(viaProxy.proxy, "http://xn--prxy-hra.example:3128/");
    EXPECT_EQ(peersText(viaProxy), "xn--prxy-hra.example:3128?");
}

// A Location is read as browsers read it: spaces, control characters and
// bytes outside ASCII in its path, query and fragment escaped, the rest
// kept; resolved against the address that answered.
TEST(HttpAddress, RedirectLocationsAreReadAsBrowsersReadThem) {
    using Outcome = HttpAddress::Redirect::Outcome;
    const std::string from = "http://h.test:81/a/b/c?x=1#f";
    struct Case {
        std::string location, url;
    } followed[] = {
        // Spaces and UTF-8 escaped, wherever the Location points.
        {"http://127.0.0.1:9/echo?name=John Smith", "http://127.0.0.1:9/echo?name=John%20Smith"},
        {"http://o.test/avatars/John Smith.png", "http://o.test/avatars/John%20Smith.png"},
        {"/echo?q=\xc3\xa9", "http://h.test:81/echo?q=%C3%A9"},
        {"d e", "http://h.test:81/a/b/d%20e"},
        {"https://o.test/x#frag ment", "https://o.test/x#frag%20ment"},
        {"/x?a=\x01\x7f", "http://h.test:81/x?a=%01%7F"},
        // The rest kept: escapes, reserved and odd characters alike.
        {"/a%20b/%zz?c=%C3%A9&d=e+f", "http://h.test:81/a%20b/%zz?c=%C3%A9&d=e+f"},
        {"/p\"<>`{}|^'", "http://h.test:81/p\"<>`{}|^'"},
        // Relative forms.
        {"d", "http://h.test:81/a/b/d"},
        {"./d", "http://h.test:81/a/b/d"},
        {"../d", "http://h.test:81/a/d"},
        {"../../../../d", "http://h.test:81/d"},
        {"/d/./e/../f", "http://h.test:81/d/f"},
        {"?q=2", "http://h.test:81/a/b/c?q=2"},
        {"#g", "http://h.test:81/a/b/c?x=1#g"},
        {"//o.test:82/p?q", "http://o.test:82/p?q"},
        {"http:d", "http://h.test:81/a/b/d"},
        {"http:/d", "http://h.test:81/d"},
        {"HTTPS://O.test/P", "https://O.test/P"},
        // Tabs and line breaks dropped, blanks at the ends trimmed.
        {"  /d\te\n?q \t", "http://h.test:81/de?q"},
        // The host of an international name stays as it came.
        {"http://b\xc3\xbc" "cher.test/x y", "http://b\xc3\xbc" "cher.test/x%20y"},
        {"http://0x7f.1:9/", "http://127.0.0.1:9/"},
    };
    for (const Case& c : followed) {
        HttpAddress::Redirect r = HttpAddress::redirectTarget(from, c.location);
        EXPECT_EQ(r.outcome, Outcome::FOLLOWED) << c.location << ": " << r.why;
        EXPECT_EQ(r.url, c.url) << c.location;
    }
    for (const char* other : {"file:///etc/passwd", "ftp://h.test/x", "data:text/plain,hi", "javascript:alert(1)",
                              "localhost:8080/x"}) {
        HttpAddress::Redirect r = HttpAddress::redirectTarget(from, other);
        EXPECT_EQ(r.outcome, Outcome::NOT_FETCHED) << other;
        EXPECT_EQ(r.url, other);
    }
    struct Unreadable {
        std::string location, why;
    } unreadable[] = {
        {"http://exa mple.test/", "Bad hostname"},
        {"http://[::1/", "Bad IPv6 address"},
        {"http://h.test:99999/", "Port number was not a decimal number between 0 and 65535"},
        {"https:d", "no host follows its scheme"},
    };
    for (const Unreadable& c : unreadable) {
        HttpAddress::Redirect r = HttpAddress::redirectTarget(from, c.location);
        EXPECT_EQ(r.outcome, Outcome::UNREADABLE) << c.location << " read as " << r.url;
        EXPECT_EQ(r.why, c.why) << c.location;
    }
}
