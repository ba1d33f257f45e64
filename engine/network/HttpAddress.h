#pragma once
// What the HTTP service reads from an address before libcurl connects to it
// (NetService.cpp): the names libcurl would look up to reach it (its host's,
// or its proxy's), which the service looks up itself on the process's
// lookups thread (HostLookups) and hands to libcurl as addresses, so that
// libcurl never looks a name up on a thread of its own; the proxy it goes
// through; the address in the form libcurl is handed (its host name in
// ASCII); its origin, which a redirect may leave; and where a redirect's
// Location leads. Plain functions on libcurl's URL parser; any thread.
#include <string>
#include <vector>

namespace cocos2d {
namespace network {
namespace HttpAddress {

// A host and port that libcurl connects to (or resolves for a proxy), as
// libcurl names it: a host name in ASCII (an international one in
// punycode), or a literal address.
struct Peer {
    std::string host;
    long port = 0;
    bool literal = false;  // an IP address: nothing to look up
};

struct Route {
    bool parsed = false;  // libcurl's parser took the address
    // Not parsed: a line saying that its host name has no ASCII form, and
    // why ("" when the parser refused the address itself).
    std::string nameError;
    std::string scheme;   // lower case
    // The address as libcurl is handed it: an international host name in its
    // ASCII form, which libcurl would otherwise make itself from the locale's
    // encoding, and refuse in the C locale.
    std::string address;
    // The proxy the environment names for it (http_proxy, https_proxy,
    // all_proxy, less what no_proxy excludes, as libcurl reads them), ""
    // for none: handed to libcurl as its proxy, so that libcurl goes where
    // the names were looked up for. An international name in it is in
    // its ASCII form too.
    std::string proxy;
    // The peers libcurl resolves on the way: the proxy, and the host when
    // no proxy reaches it by name.
    std::vector<Peer> peers;
};

Route route(const std::string& url);

// "scheme://host:port" in lower case (the port always given), or "" for an
// address the parser refuses. Two addresses of one origin are one site to
// the peer's credentials.
std::string origin(const std::string& url);

// True for http and https, the schemes the HTTP service fetches (any case).
bool isFetchedScheme(const std::string& scheme);

// Where a redirect's Location leads from the address `from`, read as
// browsers read it: tabs and line breaks dropped, blanks and control
// characters trimmed from its ends; spaces, control characters and bytes
// outside ASCII in its path, query and fragment percent-escaped (%20, %C3%A9),
// the rest kept as it is (escapes included); resolved against `from` (a
// Location naming the scheme of `from` without "//" is relative too).
struct Redirect {
    enum class Outcome {
        FOLLOWED,     // `url` is the http or https address it leads to
        NOT_FETCHED,  // it names another scheme (file:, data:, ...)
        UNREADABLE,   // no address can be read from it: `why` says why
    } outcome = Outcome::UNREADABLE;
    std::string url;
    std::string why;
};
// Throws std::bad_alloc when memory runs out.
Redirect redirectTarget(const std::string& from, const std::string& location);

// The lines of CURLOPT_RESOLVE that give libcurl the addresses of `peer`
// (IPv6 ones in brackets); they age out of libcurl's cache as its own
// lookups do.
std::vector<std::string> resolveLines(const Peer& peer, const std::vector<std::string>& addresses);

// Whether the no_proxy list excludes `host` (a name, or an address with an
// optional /bits; a leading dot or none; "*" alone excludes every host).
bool excludedByNoProxy(const std::string& host, const std::string& noProxy);

} // namespace HttpAddress
} // namespace network
} // namespace cocos2d
