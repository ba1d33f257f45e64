#include "network/HttpClient.h"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include <new>
#include <unordered_map>

#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include "network/NetMainThread.h"
#include "network/NetService.h"

namespace cocos2d {
namespace network {

namespace {

HttpClient* s_instance = nullptr;

// One exchange: everything the service thread needs, copied from the
// request on the main thread so that the service never touches an engine
// object, and what it received. The main-thread fields say which request it
// completes.
struct Exchange : HttpTransfer, std::enable_shared_from_this<Exchange> {
    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    bool head = false;  // of type UNKNOWN: a HEAD
    std::vector<char> body;
    std::vector<std::string> headers;
    uint64_t maxResponseSize = HttpClient::kDefaultMaxResponseSize;
    struct curl_slist* headerList = nullptr;

    long code = 0;
    // Header lines of the response being received (the status line first);
    // a new response (after a redirect or a 100 Continue) replaces them.
    std::vector<std::string> headerLines;
    size_t headerBytes = 0;
    bool expectStatusLine = true;
    // The blank line after the current response's header has been seen:
    // lines now are trailers (after a chunked body), not response headers.
    bool headerEnded = false;
    // Header fields of the current response, and its continuation lines.
    size_t fieldCount = 0;
    size_t foldedCount = 0;
    std::vector<char> header;
    // The body as it comes (decoded), then as it is delivered.
    ReceivedBytes received;
    std::vector<char> data;
    // The share of the network's memory the header lines take, and the body
    // once it has been received whole (`received` holds its own before).
    HeldBytes held;
    std::string error;
    // Why a callback of ours stopped the transfer ("" when none did).
    std::string failure;

    // The body's content coding, decoded here rather than by libcurl, which
    // takes a compressed stream cut short for a complete one.
    enum class Coding { IDENTITY, GZIP, DEFLATE } coding = Coding::IDENTITY;
    z_stream zs{};
    bool zReady = false;
    bool zEnded = false;
    std::string zHead; // the first bytes of a deflate body, until its kind is known

    // Service thread: the transfer's handle, and where the piece of body
    // that libcurl hands again after a pause goes on (what came before was
    // taken already).
    CURL* easy = nullptr;
    size_t resumeAt = 0;

    // Main thread: the request it completes (retained until then), its
    // transfer, and whether the client ended it before its completion.
    HttpRequest* request = nullptr;
    uint64_t transferId = 0;
    bool cancelled = false;

    ~Exchange() override {
        if (zReady) inflateEnd(&zs);
        if (headerList) curl_slist_free_all(headerList);
    }
    void resetDecoder() {
        if (zReady) inflateEnd(&zs);
        zs = z_stream{};
        zReady = zEnded = false;
        zHead.clear();
    }
    // Holds the memory for the header lines; false (the failure said) when
    // the network's share is spent.
    bool holdHeaders() {
        if (held.holdTotal(headerBytes)) return true;
        failure = heldTooMuch();
        return false;
    }
    static std::string heldTooMuch() {
        return "the network's transfers hold more than " +
               std::to_string(static_cast<unsigned long long>(NetMemory::kMaxHeldBytes)) + " bytes";
    }
    // Why the body could not be kept ("" when it was).
    static std::string refusalText(ReceivedBytes::Refusal refusal) {
        switch (refusal) {
        case ReceivedBytes::Refusal::NONE:
            return "";
        case ReceivedBytes::Refusal::NETWORK_MEMORY:
            return heldTooMuch();
        case ReceivedBytes::Refusal::SYSTEM_MEMORY:
            break;
        }
        return "out of memory";
    }

    static bool appendHeader(struct curl_slist** list, const char* line) {
        struct curl_slist* grown = curl_slist_append(*list, line);
        if (grown) *list = grown;
        return grown != nullptr;
    }
    // What a redirect took from the request: its credentials (at another
    // origin than the first), its body (turned into a GET).
    bool credentials = true;
    bool bodyHeaders = true;
    // The request's header lines, less what a redirect took. False when
    // there is no memory for them.
    bool makeHeaderList();

    bool setUp(CURL* curl, std::string* why) override;
    size_t bodyPiece(char* bytes, size_t len) override;
    void leavingFirstOrigin(CURL* curl) override;
    void droppedBody(CURL* curl) override;
    void finished(CURL* curl, CURLcode rc, const std::string& error) override;
};

std::string tooLargeMessage(uint64_t limit) {
    return "response body larger than " + std::to_string(static_cast<unsigned long long>(limit)) + " bytes";
}

// Keeps decoded body bytes, up to the exchange's limit.
bool appendBody(Exchange* ex, const char* bytes, size_t len) {
    if (uint64_t(ex->received.size()) + len > ex->maxResponseSize) {
        ex->failure = tooLargeMessage(ex->maxResponseSize);
        return false;
    }
    ex->failure = Exchange::refusalText(ex->received.append(bytes, len));
    return ex->failure.empty();
}

enum class Step { TAKEN, FAILED, PAUSED };

// Decodes `len` bytes (`used` says how many were), keeping what they decode
// to; with `mayPause`, stops once the transfer has had its share of the
// service's turn (a few bytes of a bomb decode to megabytes).
Step decode(Exchange* ex, const unsigned char* in, size_t len, size_t* used, bool mayPause) {
    z_stream& zs = ex->zs;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(len);
    unsigned char out[32768];
    Step step = Step::TAKEN;
    for (bool first = true;; first = false) {
        if (ex->zEnded) {
            // gzip allows members one after another; anything else after
            // the end of the stream is ignored.
            if (zs.avail_in == 0 || ex->coding != Exchange::Coding::GZIP) break;
            inflateReset(&zs);
            ex->zEnded = false;
        }
        if (mayPause && !first && HttpService::pauseIfTurnSpent(ex->easy)) {
            step = Step::PAUSED;
            break;
        }
        zs.next_out = out;
        zs.avail_out = sizeof out;
        int rc = inflate(&zs, Z_NO_FLUSH);
        size_t got = sizeof out - zs.avail_out;
        HttpService::spend(ex->easy, got);
        if (got && !appendBody(ex, reinterpret_cast<const char*>(out), got)) {
            step = Step::FAILED;
            break;
        }
        if (rc == Z_STREAM_END) {
            ex->zEnded = true;
            continue;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            ex->failure = "corrupt compressed response body";
            step = Step::FAILED;
            break;
        }
        if (zs.avail_in == 0 && zs.avail_out != 0) break;
    }
    *used = len - zs.avail_in;
    return step;
}

Step inflateBody(Exchange* ex, const unsigned char* in, size_t len, size_t* used) {
    *used = 0;
    if (!ex->zReady) {
        int windowBits = 15 + 16; // gzip
        if (ex->coding == Exchange::Coding::DEFLATE) {
            // "deflate" comes zlib-wrapped as the rules say, or raw as some
            // servers send it: a zlib header is two bytes that say so.
            if (ex->zHead.size() + len < 2) {
                ex->zHead.append(reinterpret_cast<const char*>(in), len);
                *used = len;
                return Step::TAKEN;
            }
            unsigned b0 = ex->zHead.empty() ? in[0] : static_cast<unsigned char>(ex->zHead[0]);
            unsigned b1 = ex->zHead.empty() ? in[1] : in[0];
            bool zlibWrapped = (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
            windowBits = zlibWrapped ? 15 : -15;
        }
        if (inflateInit2(&ex->zs, windowBits) != Z_OK) {
            ex->failure = "cannot decode the response body";
            return Step::FAILED;
        }
        ex->zReady = true;
        if (!ex->zHead.empty()) {
            // The one byte kept: it decodes to next to nothing.
            std::string head;
            head.swap(ex->zHead);
            size_t headUsed = 0;
            if (decode(ex, reinterpret_cast<const unsigned char*>(head.data()), head.size(), &headUsed, false) ==
                Step::FAILED)
                return Step::FAILED;
        }
    }
    return decode(ex, in, len, used, true);
}

size_t onBody(Exchange* ex, char* ptr, size_t len) {
    size_t skip = std::min(ex->resumeAt, len);
    ex->resumeAt = 0;
    if (HttpService::pauseIfTurnSpent(ex->easy)) {
        ex->resumeAt = skip;
        return CURL_WRITEFUNC_PAUSE;  // handed again, whole, at the next turn
    }
    try {
        if (ex->coding == Exchange::Coding::IDENTITY) {
            if (!appendBody(ex, ptr + skip, len - skip)) return 0;  // 0 stops the transfer
            HttpService::spend(ex->easy, len - skip);
            return len;
        }
        size_t used = 0;
        Step step = inflateBody(ex, reinterpret_cast<const unsigned char*>(ptr) + skip, len - skip, &used);
        if (step == Step::FAILED) return 0;
        if (step == Step::PAUSED) {
            ex->resumeAt = skip + used;
            return CURL_WRITEFUNC_PAUSE;
        }
        return len;
    } catch (const std::bad_alloc&) {
        ex->failure = "out of memory";
        return 0;
    }
}

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

// The coding named by a Content-Encoding value; false for one this client
// does not decode (the body is then passed on as it came).
bool parseCoding(const std::string& value, Exchange::Coding* coding, bool* several) {
    std::vector<std::string> codings;
    for (std::string& item : StringUtils::lowerCommaList(value))
        if (!item.empty() && item != "identity") codings.push_back(std::move(item));
    *several = codings.size() > 1;
    *coding = Exchange::Coding::IDENTITY;
    if (codings.size() != 1) return codings.empty();
    if (codings[0] == "gzip" || codings[0] == "x-gzip")
        *coding = Exchange::Coding::GZIP;
    else if (codings[0] == "deflate")
        *coding = Exchange::Coding::DEFLATE;
    else
        return false;
    return true;
}

// libcurl hands over every header line of every response it reads, blank
// end-of-header lines included: a redirect or a 100 Continue comes before the
// final response, and trailers may come after its body.
size_t readHeader(Exchange* ex, const char* ptr, size_t len) {
    std::string line(ptr, len);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    if (line.empty()) {
        // The end of one response's header: what comes next starts another.
        ex->expectStatusLine = true;
        ex->headerEnded = true;
        return len;
    }
    bool folded = line[0] == ' ' || line[0] == '\t';
    if (ex->expectStatusLine && !folded && startsWith(line, "HTTP/")) {
        // Only the first line of a response is its status line; the lines
        // of an earlier response go with it, and so does its body.
        ex->headerLines.clear();
        ex->headerBytes = line.size() + 1;  // as delivered: each line ends with a line feed
        if (!ex->holdHeaders()) return 0;
        ex->headerLines.push_back(line);
        ex->expectStatusLine = false;
        ex->headerEnded = false;
        ex->fieldCount = 0;
        ex->foldedCount = 0;
        ex->coding = Exchange::Coding::IDENTITY;
        ex->resetDecoder();
        ex->received.clear();
        ex->resumeAt = 0;
        return len;
    }
    ex->expectStatusLine = false;
    // Trailers would let the end of a body override its real headers.
    if (ex->headerEnded) return len;
    if (folded) {
        // A continuation line belongs to the header above it: one blank
        // stands for the fold. One after the status line continues nothing.
        // libcurl joins each one to its field by reading the field whole
        // again: without a bound, a header of folds costs seconds.
        if (++ex->foldedCount > HttpClient::kMaxResponseFoldedLines) {
            ex->failure = "more than " + std::to_string(HttpClient::kMaxResponseFoldedLines) +
                          " folded response header lines";
            return 0;
        }
        size_t text = line.find_first_not_of(" \t");
        if (ex->headerLines.size() > 1 && text != std::string::npos) {
            ex->headerBytes += line.size() - text + 1;
            if (!ex->holdHeaders()) return 0;
            ex->headerLines.back() += " " + line.substr(text);
        }
        return len;
    }
    if (++ex->fieldCount > HttpClient::kMaxResponseHeaderFields) {
        ex->failure = "more than " + std::to_string(HttpClient::kMaxResponseHeaderFields) + " response header fields";
        return 0;
    }
    ex->headerBytes += line.size() + 1;
    if (!ex->holdHeaders()) return 0;
    ex->headerLines.push_back(line);
    if (strncasecmp(line.c_str(), "Content-Encoding:", 17) == 0) {
        bool several = false;
        Exchange::Coding coding;
        parseCoding(line.substr(17), &coding, &several);
        if (several) {
            ex->failure = "unsupported content coding: " + line.substr(17);
            return 0;
        }
        ex->coding = coding;
    }
    return len;
}

size_t onHeader(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* ex = static_cast<Exchange*>(userdata);
    try {
        return readHeader(ex, ptr, size * nmemb);
    } catch (const std::bad_alloc&) {
        ex->failure = "out of memory";
        return 0;
    }
}

// True for a request header line naming the field `field` (any case,
// blanks before the colon allowed).
bool namesField(const std::string& line, const char* field) {
    size_t colon = line.find_first_of(":;");
    if (colon == std::string::npos) return false;
    std::string name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    return strcasecmp(name.c_str(), field) == 0;
}

// The request header fields that describe its body.
bool describesBody(const std::string& line) {
    for (const char* field : {"Content-Type", "Content-Length", "Content-Encoding", "Content-Language",
                              "Content-Location", "Transfer-Encoding"})
        if (namesField(line, field)) return true;
    return false;
}

// The main thread's record of the exchanges in flight, by request.
std::unordered_multimap<HttpRequest*, std::shared_ptr<Exchange>>& flights() {
    static auto* map = new std::unordered_multimap<HttpRequest*, std::shared_ptr<Exchange>>;  // never destroyed
    return *map;
}

void forget(const std::shared_ptr<Exchange>& ex) {
    auto range = flights().equal_range(ex->request);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == ex) {
            flights().erase(it);
            return;
        }
    }
}

// Runs on the main thread: builds the response and calls the target.
void deliver(const std::shared_ptr<Exchange>& ex) {
    if (ex->cancelled) return;
    forget(ex);
    HttpRequest* request = ex->request;
    auto* response = new HttpResponse(request);
    response->setResponseCode(ex->code);
    response->setSucceed(ex->error.empty() && ex->code >= 200 && ex->code < 300);
    response->setErrorBuffer(ex->error);
    response->setResponseHeader(std::move(ex->header));
    response->setResponseData(std::move(ex->data));
    ex->held.reset();
    HttpClient* client = s_instance;
    if (Ref* target = request->getTarget()) {
        SEL_HttpResponse selector = request->getSelector();
        if (selector) (target->*selector)(client, response);
    } else if (request->getCallback()) {
        request->getCallback()(client, response);
    }
    request->clearResponseTarget();
    response->release();
    request->release();
}

} // namespace

bool Exchange::makeHeaderList() {
    struct curl_slist* list = nullptr;
    bool hasExpect = false;
    bool made = true;
    for (const std::string& h : headers) {
        // The codings asked for are the ones libcurl can decode: a script's
        // own list could name one it cannot, and the body would be lost.
        if (namesField(h, "Accept-Encoding")) continue;
        // Credentials go to the origin they were set for, as libcurl keeps
        // them when it follows redirects itself.
        if (!credentials && (namesField(h, "Authorization") || namesField(h, "Cookie"))) continue;
        // A body dropped goes with what describes it.
        if (!bodyHeaders && describesBody(h)) continue;
        if (!(made = appendHeader(&list, h.c_str()))) break;
        if (h.size() >= 7 && strncasecmp(h.c_str(), "Expect:", 7) == 0) hasExpect = true;
    }
    if (made && !hasExpect) made = appendHeader(&list, "Expect:");
    if (made) made = appendHeader(&list, "Accept-Encoding: gzip, deflate");
    if (!made) {
        curl_slist_free_all(list);
        return false;
    }
    if (headerList) curl_slist_free_all(headerList);
    headerList = list;
    return true;
}

void Exchange::leavingFirstOrigin(CURL* curl) {
    credentials = false;
    if (!makeHeaderList()) throw std::bad_alloc();
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
}

void Exchange::droppedBody(CURL* curl) {
    bodyHeaders = false;
    if (!makeHeaderList()) throw std::bad_alloc();
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
}

size_t Exchange::bodyPiece(char* bytes, size_t len) { return onBody(this, bytes, len); }

bool Exchange::setUp(CURL* curl, std::string* why) {
    easy = curl;
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    // Compressed bodies are asked for and decoded here (onBody), so that a
    // stream cut short fails and a small body that decodes to gigabytes
    // stops at the size limit; the body handed on is the decoded one.
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseSize));

    if (!makeHeaderList()) {
        *why = "out of memory";
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    switch (type) {
    case HttpRequest::Type::GET:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        break;
    case HttpRequest::Type::POST:
    case HttpRequest::Type::PUT:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
        if (type == HttpRequest::Type::PUT) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    case HttpRequest::Type::DELETE:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    case HttpRequest::Type::UNKNOWN:
        // A HEAD (no other gets here): no body comes, whatever length the
        // answer gives; redirects keep it a HEAD.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
        break;
    }
    return true;
}

void Exchange::finished(CURL* curl, CURLcode rc, const std::string& curlError) {
    if (curl) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    easy = nullptr;
    // A callback of ours refused what libcurl was handing over when it could
    // not stop the transfer at once (resuming it after a pause).
    if (rc == CURLE_OK && !failure.empty()) rc = CURLE_WRITE_ERROR;
    if (rc == CURLE_OK && coding != Coding::IDENTITY && (!zHead.empty() || (zReady && !zEnded))) {
        failure = "truncated compressed response body";
        rc = CURLE_PARTIAL_FILE;
    }
    // A connection closed inside the header (before its blank line) is
    // taken by libcurl for a response without a body.
    if (rc == CURLE_OK && !headerEnded) {
        failure = "response cut inside its header";
        rc = CURLE_PARTIAL_FILE;
    }
    if (rc == CURLE_FILESIZE_EXCEEDED) failure = tooLargeMessage(maxResponseSize);
    if (rc == CURLE_OK) {
        failure = refusalText(received.moveTo(&data, &held));
        if (!failure.empty()) rc = CURLE_OUT_OF_MEMORY;
    }
    if (rc != CURLE_OK) {
        error = !failure.empty() ? failure : !curlError.empty() ? curlError : curl_easy_strerror(rc);
        received.clear();
        std::vector<char>().swap(data);
        // A transfer cut short (time-out, stop) has no usable status.
        code = 0;
    }
    if (headerList) {
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }
    std::vector<char>().swap(body);
    for (const std::string& h : headerLines) {
        header.insert(header.end(), h.begin(), h.end());
        header.push_back('\n');
    }
    std::vector<std::string>().swap(headerLines);
    held.holdTotal(data.capacity() + header.size());  // less than before: always fits
    std::shared_ptr<Exchange> self = shared_from_this();
    postToMainThread([self] { deliver(self); });
}

HttpClient* HttpClient::getInstance() {
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = s_instance;
    s_instance = nullptr;
    delete client;
}

HttpClient::HttpClient() {}

HttpClient::~HttpClient() {
    // The exchanges of the client end with it, unreported.
    std::vector<HttpRequest*> requests;
    for (auto& kv : flights()) requests.push_back(kv.first);
    for (HttpRequest* r : requests) cancel(r);
}

int HttpClient::pendingCount() const { return static_cast<int>(flights().size()); }

bool HttpClient::isAllowedUrl(const std::string& url) {
    // A scheme alone is no address.
    return (StringUtils::startsWithNoCase(url, "http://") && url.size() > 7) ||
           (StringUtils::startsWithNoCase(url, "https://") && url.size() > 8);
}

bool HttpClient::isSafeHeaderLine(const std::string& line) {
    return line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (!request) return;
    try {
        start(request);
    } catch (const std::bad_alloc&) {
        // Nothing was retained or queued: the request is simply not sent.
        log("HttpClient: out of memory; the request to \"%s\" is not sent", request->getUrl());
    }
}

void HttpClient::start(HttpRequest* request) {
    prepareMainThreadQueue();
    stopNetworkThreadsAtExit();
    auto ex = std::make_shared<Exchange>();
    ex->type = request->getRequestType();
    ex->head = ex->type == HttpRequest::Type::UNKNOWN && request->getMethodName() == "HEAD";
    ex->url = request->getUrl();
    if (request->getRequestDataSize())
        ex->body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    ex->headers = request->getHeaders();
    ex->connectLimitMs = request->getConnectTimeoutMs() > 0 ? request->getConnectTimeoutMs()
                                                            : 1000L * _timeoutForConnect.load();
    ex->timeLimitMs = request->getTimeoutMs() > 0 ? request->getTimeoutMs() : 1000L * _timeoutForRead.load();
    ex->maxResponseSize = request->getMaxResponseSize() > 0 ? request->getMaxResponseSize() : _maxResponseSize.load();
    flights().emplace(request, ex);
    request->retain();
    ex->request = request;

    // Refused before any connection is made; still completed asynchronously.
    std::string refusal;
    if (ex->type == HttpRequest::Type::UNKNOWN && !ex->head)
        refusal = "unsupported request method";
    else if (!isAllowedUrl(ex->url))
        refusal = "unsupported protocol (only http and https are fetched)";
    else if (!std::all_of(ex->headers.begin(), ex->headers.end(), isSafeHeaderLine))
        refusal = "header line with CR, LF or NUL refused";
    if (refusal.empty()) {
        ex->transferId = HttpService::start(ex);
        return;
    }
    try {
        ex->finished(nullptr, CURLE_UNSUPPORTED_PROTOCOL, refusal);
    } catch (const std::bad_alloc&) {
        forget(ex);
        request->release();
        throw;
    }
}

void HttpClient::cancel(HttpRequest* request) {
    std::vector<std::shared_ptr<Exchange>> ending;
    auto range = flights().equal_range(request);
    for (auto it = range.first; it != range.second; ++it) ending.push_back(it->second);
    flights().erase(request);
    for (auto& ex : ending) {
        ex->cancelled = true;
        if (ex->transferId) HttpService::cancel(ex->transferId);
    }
    // Releasing the target may run its destructor, which may cancel or send
    // again: the record is already up to date.
    for (auto& ex : ending) {
        ex->request->clearResponseTarget();
        ex->request->release();
    }
}

} // namespace network
} // namespace cocos2d
