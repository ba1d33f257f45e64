#include "network/HttpClient.h"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include "network/NetMainThread.h"

namespace cocos2d {
namespace network {

namespace {

HttpClient* s_instance = nullptr;

// Everything a worker needs, copied from the request on the main thread so
// that the worker never touches an engine object.
struct Exchange {
    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    uint64_t maxResponseSize = HttpClient::kDefaultMaxResponseSize;

    long code = 0;
    // Header lines of the response being received (the status line first);
    // a new response (after a redirect or a 100 Continue) replaces them.
    std::vector<std::string> headerLines;
    bool expectStatusLine = true;
    // The blank line after the current response's header has been seen:
    // lines now are trailers (after a chunked body), not response headers.
    bool headerEnded = false;
    // Header fields of the current response, continuation lines not counted.
    size_t fieldCount = 0;
    std::vector<char> header;
    std::vector<char> data;
    std::string error;
    // Why a callback of ours stopped the transfer ("" when none did).
    std::string failure;
    std::shared_ptr<std::atomic<bool>> stopping;

    // The body's content coding, decoded here rather than by libcurl, which
    // takes a compressed stream cut short for a complete one.
    enum class Coding { IDENTITY, GZIP, DEFLATE } coding = Coding::IDENTITY;
    z_stream zs{};
    bool zReady = false;
    bool zEnded = false;
    std::string zHead; // the first bytes of a deflate body, until its kind is known

    ~Exchange() {
        if (zReady) inflateEnd(&zs);
    }
    void resetDecoder() {
        if (zReady) inflateEnd(&zs);
        zs = z_stream{};
        zReady = zEnded = false;
        zHead.clear();
    }
};

std::string tooLargeMessage(uint64_t limit) {
    return "response body larger than " + std::to_string(static_cast<unsigned long long>(limit)) + " bytes";
}

// Keeps decoded body bytes, up to the exchange's limit.
bool appendBody(Exchange* ex, const char* bytes, size_t len) {
    uint64_t need = uint64_t(ex->data.size()) + len;
    if (need > ex->maxResponseSize) {
        ex->failure = tooLargeMessage(ex->maxResponseSize);
        return false;
    }
    // Grown by doubling through the sizes limit / 2^k: the last growth goes
    // from half the limit to the limit, so a body near the limit costs at
    // most one and a half times the limit while it grows, never more.
    if (need > ex->data.capacity()) {
        uint64_t want = std::max<uint64_t>(need, uint64_t(ex->data.capacity()) * 2);
        uint64_t size = ex->maxResponseSize;
        while (size / 2 >= want) size /= 2;
        ex->data.reserve(static_cast<size_t>(size));
    }
    ex->data.insert(ex->data.end(), bytes, bytes + len);
    return true;
}

bool inflateBody(Exchange* ex, const unsigned char* in, size_t len) {
    if (!ex->zReady) {
        int windowBits = 15 + 16; // gzip
        if (ex->coding == Exchange::Coding::DEFLATE) {
            // "deflate" comes zlib-wrapped as the rules say, or raw as some
            // servers send it: a zlib header is two bytes that say so.
            ex->zHead.append(reinterpret_cast<const char*>(in), len);
            if (ex->zHead.size() < 2) return true;
            auto b0 = static_cast<unsigned char>(ex->zHead[0]), b1 = static_cast<unsigned char>(ex->zHead[1]);
            bool zlibWrapped = (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
            windowBits = zlibWrapped ? 15 : -15;
        }
        if (inflateInit2(&ex->zs, windowBits) != Z_OK) {
            ex->failure = "cannot decode the response body";
            return false;
        }
        ex->zReady = true;
        if (!ex->zHead.empty()) {
            std::string head;
            head.swap(ex->zHead);
            return inflateBody(ex, reinterpret_cast<const unsigned char*>(head.data()), head.size());
        }
    }
    z_stream& zs = ex->zs;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(len);
    unsigned char out[32768];
    for (;;) {
        if (ex->zEnded) {
            // gzip allows members one after another; anything else after
            // the end of the stream is ignored.
            if (zs.avail_in == 0 || ex->coding != Exchange::Coding::GZIP) return true;
            inflateReset(&zs);
            ex->zEnded = false;
        }
        zs.next_out = out;
        zs.avail_out = sizeof out;
        int rc = inflate(&zs, Z_NO_FLUSH);
        size_t got = sizeof out - zs.avail_out;
        if (got && !appendBody(ex, reinterpret_cast<const char*>(out), got)) return false;
        if (rc == Z_STREAM_END) {
            ex->zEnded = true;
            continue;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            ex->failure = "corrupt compressed response body";
            return false;
        }
        if (zs.avail_in == 0 && zs.avail_out != 0) return true;
    }
}

size_t onBody(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* ex = static_cast<Exchange*>(userdata);
    size_t len = size * nmemb;
    bool ok = ex->coding == Exchange::Coding::IDENTITY
                  ? appendBody(ex, ptr, len)
                  : inflateBody(ex, reinterpret_cast<const unsigned char*>(ptr), len);
    return ok ? len : 0; // 0 stops the transfer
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
size_t onHeader(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* ex = static_cast<Exchange*>(userdata);
    size_t len = size * nmemb;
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
        ex->headerLines.push_back(line);
        ex->expectStatusLine = false;
        ex->headerEnded = false;
        ex->fieldCount = 0;
        ex->coding = Exchange::Coding::IDENTITY;
        ex->resetDecoder();
        ex->data.clear();
        return len;
    }
    ex->expectStatusLine = false;
    // Trailers would let the end of a body override its real headers.
    if (ex->headerEnded) return len;
    if (folded) {
        // A continuation line belongs to the header above it: one blank
        // stands for the fold. One after the status line continues nothing.
        size_t text = line.find_first_not_of(" \t");
        if (ex->headerLines.size() > 1 && text != std::string::npos)
            ex->headerLines.back() += " " + line.substr(text);
        return len;
    }
    if (++ex->fieldCount > HttpClient::kMaxResponseHeaderFields) {
        ex->failure = "more than " + std::to_string(HttpClient::kMaxResponseHeaderFields) + " response header fields";
        return 0;
    }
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

// True for a request header line naming Accept-Encoding (any case, blanks
// before the colon allowed).
bool isAcceptEncoding(const std::string& line) {
    size_t colon = line.find_first_of(":;");
    if (colon == std::string::npos) return false;
    std::string name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    return strcasecmp(name.c_str(), "Accept-Encoding") == 0;
}

int onProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* ex = static_cast<Exchange*>(userdata);
    return ex->stopping && ex->stopping->load() ? 1 : 0;
}

void perform(Exchange& ex) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        ex.error = "cannot create a transfer";
        return;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_URL, ex.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ex.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ex.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &ex);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ex);
    // Compressed bodies are asked for and decoded here (onBody), so that a
    // stream cut short fails and a small body that decodes to gigabytes
    // stops at the size limit; the body handed on is the decoded one.
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ex.maxResponseSize));

    struct curl_slist* headers = nullptr;
    bool hasExpect = false;
    for (const std::string& h : ex.headers) {
        // The codings asked for are the ones libcurl can decode: a script's
        // own list could name one it cannot, and the body would be lost.
        if (isAcceptEncoding(h)) continue;
        headers = curl_slist_append(headers, h.c_str());
        if (h.size() >= 7 && strncasecmp(h.c_str(), "Expect:", 7) == 0) hasExpect = true;
    }
    if (!hasExpect) headers = curl_slist_append(headers, "Expect:");
    headers = curl_slist_append(headers, "Accept-Encoding: gzip, deflate");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    switch (ex.type) {
    case HttpRequest::Type::GET:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        break;
    case HttpRequest::Type::POST:
    case HttpRequest::Type::PUT:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(ex.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, ex.body.empty() ? "" : ex.body.data());
        if (ex.type == HttpRequest::Type::PUT) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    case HttpRequest::Type::DELETE:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    case HttpRequest::Type::UNKNOWN:
        break;
    }

    CURLcode rc = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    ex.code = code;
    if (rc == CURLE_OK && ex.coding != Exchange::Coding::IDENTITY && (!ex.zHead.empty() || (ex.zReady && !ex.zEnded))) {
        ex.failure = "truncated compressed response body";
        rc = CURLE_PARTIAL_FILE;
    }
    // A connection closed inside the header (before its blank line) is
    // taken by libcurl for a response without a body.
    if (rc == CURLE_OK && !ex.headerEnded) {
        ex.failure = "response cut inside its header";
        rc = CURLE_PARTIAL_FILE;
    }
    if (rc == CURLE_FILESIZE_EXCEEDED) ex.failure = tooLargeMessage(ex.maxResponseSize);
    if (rc != CURLE_OK) {
        ex.error = !ex.failure.empty() ? ex.failure : errbuf[0] ? errbuf : curl_easy_strerror(rc);
        ex.data.clear();
        ex.data.shrink_to_fit();
        // A transfer cut short (time-out, stop) has no usable status.
        ex.code = 0;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    for (const std::string& h : ex.headerLines) {
        ex.header.insert(ex.header.end(), h.begin(), h.end());
        ex.header.push_back('\n');
    }
}

// Runs on the main thread: builds the response and calls the target.
void deliver(HttpRequest* request, const std::shared_ptr<Exchange>& ex, const std::shared_ptr<std::atomic<int>>& pending) {
    auto* response = new HttpResponse(request);
    response->setResponseCode(ex->code);
    response->setSucceed(ex->error.empty() && ex->code >= 200 && ex->code < 300);
    response->setErrorBuffer(ex->error);
    response->setResponseHeader(std::move(ex->header));
    response->setResponseData(std::move(ex->data));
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
    --*pending;
}

} // namespace

struct HttpClient::Worker {
    std::thread thread;
    std::atomic<bool> done{false};
};

HttpClient* HttpClient::getInstance() {
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = s_instance;
    s_instance = nullptr;
    delete client;
}

HttpClient::HttpClient()
    : _pending(std::make_shared<std::atomic<int>>(0)), _stopping(std::make_shared<std::atomic<bool>>(false)) {
    static bool curlReady = (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK);
    (void)curlReady;
}

HttpClient::~HttpClient() {
    _stopping->store(true);
    std::list<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard<std::mutex> guard(_workersLock);
        workers.swap(_workers);
    }
    for (auto& w : workers)
        if (w->thread.joinable()) w->thread.join();
}

bool HttpClient::isAllowedUrl(const std::string& url) {
    // A scheme alone is no address.
    return (StringUtils::startsWithNoCase(url, "http://") && url.size() > 7) ||
           (StringUtils::startsWithNoCase(url, "https://") && url.size() > 8);
}

bool HttpClient::isSafeHeaderLine(const std::string& line) {
    return line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

void HttpClient::reapFinishedWorkers() {
    std::lock_guard<std::mutex> guard(_workersLock);
    for (auto it = _workers.begin(); it != _workers.end();) {
        if ((*it)->done.load()) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = _workers.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (!request) return;
    prepareMainThreadQueue();
    stopNetworkThreadsAtExit();
    reapFinishedWorkers();
    request->retain();
    ++*_pending;

    auto ex = std::make_shared<Exchange>();
    ex->type = request->getRequestType();
    ex->url = request->getUrl();
    if (request->getRequestDataSize())
        ex->body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    ex->headers = request->getHeaders();
    ex->connectTimeoutMs = request->getConnectTimeoutMs() > 0 ? request->getConnectTimeoutMs()
                                                              : 1000L * _timeoutForConnect.load();
    ex->timeoutMs = request->getTimeoutMs() > 0 ? request->getTimeoutMs() : 1000L * _timeoutForRead.load();
    ex->maxResponseSize = request->getMaxResponseSize() > 0 ? request->getMaxResponseSize() : _maxResponseSize.load();
    ex->stopping = _stopping;
    std::shared_ptr<std::atomic<int>> pending = _pending;

    // Refused before any connection is made; still completed asynchronously.
    std::string refusal;
    if (ex->type == HttpRequest::Type::UNKNOWN)
        refusal = "unsupported request method";
    else if (!isAllowedUrl(ex->url))
        refusal = "unsupported protocol (only http and https are fetched)";
    else if (!std::all_of(ex->headers.begin(), ex->headers.end(), isSafeHeaderLine))
        refusal = "header line with CR, LF or NUL refused";
    if (!refusal.empty()) {
        ex->error = refusal;
        postToMainThread([request, ex, pending] { deliver(request, ex, pending); });
        return;
    }

    auto worker = std::make_unique<Worker>();
    Worker* w = worker.get();
    {
        std::lock_guard<std::mutex> guard(_workersLock);
        _workers.push_back(std::move(worker));
    }
    w->thread = std::thread([request, ex, pending, w] {
        perform(*ex);
        bool stopped = ex->stopping->load();
        if (!stopped) postToMainThread([request, ex, pending] { deliver(request, ex, pending); });
        w->done.store(true);
    });
}

} // namespace network
} // namespace cocos2d
