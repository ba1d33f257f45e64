#include "network/HttpAddress.h"

#include <curl/curl.h>
#include <idn2.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace cocos2d {
namespace network {
namespace HttpAddress {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One part of a parsed address, or "" when it has none.
std::string part(CURLU* u, CURLUPart which, unsigned int flags) {
    char* value = nullptr;
    if (curl_url_get(u, which, &value, flags) != CURLUE_OK || !value) return "";
    std::string out(value);
    curl_free(value);
    return out;
}

struct Parsed {
    bool ok = false;
    std::string scheme;
    std::string host;  // IPv6 addresses without their brackets
    bool literal = false;
    long port = 0;     // 0: none given
    std::string address;    // as given, or with its host name in ASCII
    std::string nameError;  // the host name has no ASCII form: a line that says so
};

bool isLiteral(const std::string& host, bool* v6) {
    unsigned char bytes[sizeof(struct in6_addr)];
    std::string bare = host.substr(0, host.find('%'));  // an IPv6 zone
    *v6 = inet_pton(AF_INET6, bare.c_str(), bytes) == 1;
    return *v6 || inet_pton(AF_INET, host.c_str(), bytes) == 1;
}

bool isAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// A host name as libcurl looks it up: an international one in its ASCII
// form (IDNA 2008, then the transitional rules, as libcurl tries them), made
// from its UTF-8 whatever the locale. False, with the reason, for one that
// has none.
bool asciiName(const std::string& host, std::string* ascii, std::string* why) {
    if (isAscii(host)) {
        *ascii = host;
        return true;
    }
    const auto* in = reinterpret_cast<const uint8_t*>(host.c_str());
    uint8_t* out = nullptr;
    int rc = idn2_lookup_u8(in, &out, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
    if (rc != IDN2_OK) rc = idn2_lookup_u8(in, &out, IDN2_TRANSITIONAL);
    if (rc != IDN2_OK) {
        *why = idn2_strerror(rc);
        return false;
    }
    ascii->assign(reinterpret_cast<char*>(out));
    idn2_free(out);
    return true;
}

// `proxy`: a proxy string as libcurl reads it (its scheme may be left out,
// and may be one the URL parser does not know, such as socks5h).
Parsed parse(const std::string& address, bool proxy) {
    Parsed p;
    CURLU* u = curl_url();
    if (!u) return p;
    unsigned int flags = proxy ? (CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) : 0;
    if (curl_url_set(u, CURLUPART_URL, address.c_str(), flags) == CURLUE_OK) {
        p.scheme = lower(part(u, CURLUPART_SCHEME, 0));
        p.host = part(u, CURLUPART_HOST, proxy ? CURLU_URLDECODE : 0);
        std::string port = part(u, CURLUPART_PORT, proxy ? 0 : CURLU_DEFAULT_PORT);
        p.port = port.empty() ? 0 : std::strtol(port.c_str(), nullptr, 10);
        if (p.host.size() >= 2 && p.host.front() == '[' && p.host.back() == ']')
            p.host = p.host.substr(1, p.host.size() - 2);
        bool v6 = false;
        p.literal = isLiteral(p.host, &v6);
        p.address = address;
        if (!p.literal && !isAscii(p.host)) {
            std::string ascii, why;
            if (!asciiName(p.host, &ascii, &why)) {
                p.nameError = "the host name \"" + p.host + "\" has no ASCII form (" + why + ")";
                p.host.clear();
            } else {
                p.host = ascii;
                std::string made;
                if (curl_url_set(u, CURLUPART_HOST, ascii.c_str(), 0) == CURLUE_OK) made = part(u, CURLUPART_URL, 0);
                if (!made.empty()) p.address = made;
            }
        }
        p.ok = !p.scheme.empty() && !p.host.empty();
    }
    curl_url_cleanup(u);
    return p;
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The proxy the environment names for an address of `scheme` on `host`,
// as libcurl picks it: its scheme's variable (in lower case; in upper case
// too but for http), then all_proxy; no_proxy first.
std::string environmentProxy(const std::string& scheme, const std::string& host) {
    const char* noProxy = environment("no_proxy");
    if (!noProxy) noProxy = environment("NO_PROXY");
    if (noProxy && excludedByNoProxy(host, noProxy)) return "";
    std::string name = scheme + "_proxy";
    const char* proxy = environment(name.c_str());
    if (!proxy && name != "http_proxy") {
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        proxy = environment(name.c_str());
    }
    if (!proxy) proxy = environment("all_proxy");
    if (!proxy) proxy = environment("ALL_PROXY");
    return proxy ? proxy : "";
}

// Whether `host` (an address) lies in `pattern`, an address with an
// optional "/bits".
bool inNetwork(const std::string& host, bool v6, std::string pattern) {
    int bits = -1;
    size_t slash = pattern.find('/');
    if (slash != std::string::npos) {
        bits = std::atoi(pattern.c_str() + slash + 1);
        pattern.resize(slash);
    }
    unsigned char a[16], b[16];
    int family = v6 ? AF_INET6 : AF_INET;
    int size = v6 ? 16 : 4;
    if (inet_pton(family, host.substr(0, host.find('%')).c_str(), a) != 1 || inet_pton(family, pattern.c_str(), b) != 1)
        return false;
    if (bits < 0 || bits > size * 8) bits = size * 8;
    int whole = bits / 8, rest = bits % 8;
    if (memcmp(a, b, static_cast<size_t>(whole)) != 0) return false;
    if (!rest) return true;
    unsigned char mask = static_cast<unsigned char>(0xff << (8 - rest));
    return (a[whole] & mask) == (b[whole] & mask);
}

} // namespace

bool excludedByNoProxy(const std::string& hostIn, const std::string& list) {
    if (list == "*") return true;
    std::string host = hostIn;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    bool v6 = false;
    bool literal = isLiteral(host, &v6);
    if (!literal && !host.empty() && host.back() == '.') host.pop_back();
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find_first_of(", \t", at);
        if (end == std::string::npos) end = list.size();
        std::string token = list.substr(at, end - at);
        at = end + 1;
        if (token.empty()) continue;
        if (literal) {
            if (inNetwork(host, v6, token)) return true;
            continue;
        }
        if (token.back() == '.') token.pop_back();
        if (!token.empty() && token.front() == '.') token.erase(0, 1);
        if (token.empty() || token.size() > host.size()) continue;
        size_t from = host.size() - token.size();
        if (strcasecmp(host.c_str() + from, token.c_str()) == 0 && (from == 0 || host[from - 1] == '.')) return true;
    }
    return false;
}

Route route(const std::string& url) {
    Route r;
    Parsed target = parse(url, false);
    if (!target.ok) {
        r.nameError = target.nameError;
        return r;
    }
    r.parsed = true;
    r.scheme = target.scheme;
    r.address = target.address;
    bool targetHere = true;  // libcurl resolves the host itself
    std::string proxy = environmentProxy(target.scheme, target.host);
    if (!proxy.empty()) {
        r.proxy = proxy;
        Parsed via = parse(proxy, true);
        // A proxy libcurl cannot read fails the transfer there: no lookup.
        targetHere = false;
        if (via.ok) {
            r.proxy = via.address;
            if (!via.port) via.port = via.scheme == "https" ? 443 : 1080;
            r.peers.push_back(Peer{via.host, via.port, via.literal});
            // Only these SOCKS proxies take an address, not a name.
            targetHere = via.scheme == "socks4" || via.scheme == "socks5";
        }
    }
    if (targetHere) r.peers.push_back(Peer{target.host, target.port, target.literal});
    return r;
}

std::string origin(const std::string& url) {
    Parsed p = parse(url, false);
    if (!p.ok) return "";
    return p.scheme + "://" + lower(p.host) + ":" + std::to_string(p.port);
}

bool isFetchedScheme(const std::string& scheme) {
    return strcasecmp(scheme.c_str(), "http") == 0 || strcasecmp(scheme.c_str(), "https") == 0;
}

namespace {

// The scheme a reference starts with (letters, digits, "+", "-" and "."
// after a letter, then ":"), or "" for none.
std::string schemeOf(const std::string& reference) {
    size_t i = 0;
    while (i < reference.size()) {
        unsigned char c = static_cast<unsigned char>(reference[i]);
        bool fits = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!fits) break;
        ++i;
    }
    if (i == 0 || i >= reference.size() || reference[i] != ':') return "";
    return reference.substr(0, i);
}

// `text` with spaces, control characters and bytes outside ASCII
// percent-escaped, as browsers send them.
std::string escaped(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The parts of an address or a reference: "//" and its authority (when it
// has one), its path, and its query and fragment with their "?" and "#".
struct Parts {
    bool hasAuthority = false;
    std::string authority, path, query, fragment;
};

Parts split(const std::string& text) {
    Parts p;
    size_t at = 0;
    if (text.compare(0, 2, "//") == 0) {
        p.hasAuthority = true;
        size_t end = text.find_first_of("/?#", 2);
        if (end == std::string::npos) end = text.size();
        p.authority = text.substr(2, end - 2);
        at = end;
    }
    size_t hash = text.find('#', at);
    if (hash != std::string::npos) p.fragment = text.substr(hash);
    size_t end = hash == std::string::npos ? text.size() : hash;
    size_t question = text.find('?', at);
    if (question != std::string::npos && question < end) {
        p.query = text.substr(question, end - question);
        end = question;
    }
    p.path = text.substr(at, end - at);
    return p;
}

} // namespace

Redirect redirectTarget(const std::string& from, const std::string& location) {
    Redirect r;
    // As browsers read an address: tabs and line breaks anywhere are
    // dropped, blanks and control characters at its ends.
    std::string text;
    for (char c : location)
        if (c != '\t' && c != '\n' && c != '\r') text += c;
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    text = text.substr(first, last - first);

    std::unique_ptr<CURLU, void (*)(CURLU*)> parser(curl_url(), curl_url_cleanup);
    CURLU* u = parser.get();
    if (!u) throw std::bad_alloc();
    std::string base;
    CURLUcode rc = curl_url_set(u, CURLUPART_URL, from.c_str(), 0);
    if (rc == CURLUE_OK) base = part(u, CURLUPART_URL, 0);
    std::string baseScheme = lower(part(u, CURLUPART_SCHEME, 0));
    if (base.empty() || !isFetchedScheme(baseScheme)) {
        r.why = "the address it answers cannot be read";
        return r;
    }

    std::string scheme = lower(schemeOf(text));
    if (!scheme.empty() && !isFetchedScheme(scheme)) {
        r.outcome = Redirect::Outcome::NOT_FETCHED;
        r.url = text;
        return r;
    }
    Parts ref = split(text.substr(scheme.empty() ? 0 : scheme.size() + 1));
    // "http:path" from an http address is a path of its own host, as in
    // browsers; with another scheme it names no host.
    if (!scheme.empty() && scheme != baseScheme && !ref.hasAuthority) {
        r.why = "no host follows its scheme";
        return r;
    }
    ref.path = escaped(ref.path);
    ref.query = escaped(ref.query);
    ref.fragment = escaped(ref.fragment);

    // Resolved against the address it answers (the dots of its path are
    // taken out by the parser).
    Parts at = split(base.substr(baseScheme.size() + 1));
    std::string target = (scheme.empty() ? baseScheme : scheme) + ":";
    if (ref.hasAuthority) {
        target += "//" + ref.authority + ref.path + ref.query;
    } else {
        target += "//" + at.authority;
        if (ref.path.empty()) {
            target += at.path + (ref.query.empty() ? at.query : ref.query);
        } else if (ref.path[0] == '/') {
            target += ref.path + ref.query;
        } else {
            size_t slash = at.path.rfind('/');
            std::string directory = slash == std::string::npos ? "/" : at.path.substr(0, slash + 1);
            target += directory + ref.path + ref.query;
        }
    }
    target += ref.fragment;

    rc = curl_url_set(u, CURLUPART_URL, target.c_str(), 0);
    if (rc == CURLUE_OUT_OF_MEMORY) throw std::bad_alloc();
    if (rc != CURLUE_OK) {
        r.why = curl_url_strerror(rc);
        return r;
    }
    r.url = part(u, CURLUPART_URL, 0);
    if (r.url.empty()) throw std::bad_alloc();
    r.outcome = Redirect::Outcome::FOLLOWED;
    return r;
}

std::vector<std::string> resolveLines(const Peer& peer, const std::vector<std::string>& addresses) {
    std::string list;
    for (const std::string& a : addresses) {
        if (!list.empty()) list += ',';
        list += a.find(':') != std::string::npos ? "[" + a + "]" : a;
    }
    // "+": the entry ages out of libcurl's cache as its own lookups do.
    std::string tail = ":" + std::to_string(peer.port) + ":" + list;
    std::vector<std::string> lines{"+" + peer.host + tail};
    // A name given with its final dot: libcurl may keep it or not.
    if (peer.host.size() > 1 && peer.host.back() == '.')
        lines.push_back("+" + peer.host.substr(0, peer.host.size() - 1) + tail);
    return lines;
}

} // namespace HttpAddress
} // namespace network
} // namespace cocos2d
