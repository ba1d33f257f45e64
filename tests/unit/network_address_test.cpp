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
