#include "network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include "base/CCConsole.h"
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

    long code = 0;
    // Header lines of the response being received (the status line first);
    // a new response (after a redirect or a 100 Continue) replaces them.
    std::vector<std::string> headerLines;
    bool expectStatusLine = true;
    std::vector<char> header;
    std::vector<char> data;
    std::string error;
    std::shared_ptr<std::atomic<bool>> stopping;
};

size_t onBody(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* ex = static_cast<Exchange*>(userdata);
    size_t len = size * nmemb;
    ex->data.insert(ex->data.end(), ptr, ptr + len);
    return len;
}

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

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
        return len;
    }
    bool folded = line[0] == ' ' || line[0] == '\t';
    if (ex->expectStatusLine && !folded && startsWith(line, "HTTP/")) {
        // Only the first line of a response is its status line; the lines
        // of an earlier response go with it.
        ex->headerLines.clear();
        ex->headerLines.push_back(line);
        ex->expectStatusLine = false;
        return len;
    }
    ex->expectStatusLine = false;
    if (folded) {
        // A continuation line belongs to the header above it: one blank
        // stands for the fold. One after the status line continues nothing.
        size_t text = line.find_first_not_of(" \t");
        if (ex->headerLines.size() > 1 && text != std::string::npos)
            ex->headerLines.back() += " " + line.substr(text);
        return len;
    }
    ex->headerLines.push_back(line);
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
    // Compressed bodies are asked for and decoded by libcurl itself, with
    // every coding it was built with; the body handed on is the decoded one.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 1L);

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
    if (rc != CURLE_OK) {
        ex.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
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
    auto startsWith = [&](const char* scheme) {
        size_t n = strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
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
