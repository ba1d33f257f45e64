#include "extensions/assets-manager/Downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "network/HttpClient.h"
#include "network/NetMainThread.h"
#include "network/NetService.h"

namespace cocos2d {
namespace extension {

namespace {

// The service reaches the peer (names, redirects, time limits); these are
// the downloader's own.
void commonOptions(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Downloader::MAX_DOWNLOAD_SIZE));
}

const char* const kNotHttp = "only http and https addresses are fetched";

std::string curlFailure(CURLcode rc, const std::string& curlError) {
    return curlError.empty() ? std::string(curl_easy_strerror(rc)) : curlError;
}

std::string httpStatus(long status) { return "the server answered HTTP " + std::to_string(status); }

// The network's main-thread queue delivers the outcomes; its exit hook
// stops the HTTP service before the TLS library's own cleanup.
void prepareNetwork() {
    network::prepareMainThreadQueue();
    network::stopNetworkThreadsAtExit();
}

} // namespace

// Shared by the transfers a downloader started since its last cancelAll.
// A transfer moves its file into place and posts its outcome under `lock`,
// so a cancel either comes before (nothing is written) or after (all was).
struct Downloader::Cancel {
    std::mutex lock;
    std::atomic<bool> cancelled{false};
    std::vector<uint64_t> transfers;  // main thread: what cancelAll ends
};

// One transfer, run by the network's HTTP service.
struct Downloader::Job : network::HttpTransfer, std::enable_shared_from_this<Downloader::Job> {
    std::string customId;
    // Buffer downloads: where the bytes go on the main thread (a caller's
    // buffer or its holder of the bytes) and how many; the service fills
    // `body` only.
    bool toBuffer = false;
    unsigned char* buffer = nullptr;
    Bytes* into = nullptr;
    long size = 0;
    // File downloads: written under `partial` first.
    std::string storagePath;
    std::string partial;
    FILE* file = nullptr;

    CURL* easy = nullptr;  // while the service runs the transfer
    std::shared_ptr<network::ContiguousBytes> body;
    long written = 0;
    bool tooLarge = false;
    network::ContiguousBytes::Refusal refusal = network::ContiguousBytes::Refusal::NONE;
    bool fileError = false;
    int curlCode = 0;
    long status = 0;
    std::string error;
    std::shared_ptr<Downloader::Cancel> cancel;
    uint64_t transferId = 0;
    std::function<void(std::shared_ptr<Job>)> post;

    // A transfer that ends without finishing (cancelled, or the process
    // ends) leaves no part file.
    ~Job() override { closeFile(true); }

    void closeFile(bool discard) {
        if (!file) return;
        if (std::fclose(file) != 0 && error.empty()) error = "cannot write " + partial;
        file = nullptr;
        if (discard) std::remove(partial.c_str());
    }

    bool setUp(CURL* curl, std::string* why) override;
    size_t bodyPiece(char* bytes, size_t len) override;
    void finished(CURL* curl, CURLcode code, const std::string& curlError) override;
};

namespace {

size_t onBody(Downloader::Job* job, char* ptr, size_t len) {
    // A fast peer writes its turn's share, then waits for the next turn with
    // the rest handed again, so it keeps no other transfer waiting.
    if (network::HttpService::pauseIfTurnSpent(job->easy)) return CURL_WRITEFUNC_PAUSE;
    long limit = job->toBuffer ? job->size : Downloader::MAX_DOWNLOAD_SIZE;
    if (len > size_t(limit - job->written)) {
        job->tooLarge = true;
        return 0;  // aborts the transfer
    }
    if (job->toBuffer) {
        job->refusal = job->body->append(ptr, len);
        if (job->refusal != network::ContiguousBytes::Refusal::NONE) return 0;
    } else if (std::fwrite(ptr, 1, len, job->file) != len) {
        job->fileError = true;
        return 0;
    }
    job->written += long(len);
    network::HttpService::spend(job->easy, len);
    return len;
}

} // namespace

bool Downloader::Job::setUp(CURL* curl, std::string* why) {
    if (toBuffer) {
        // Nothing is reserved for the size told: the memory grows as the
        // bytes come.
        try {
            body = std::make_shared<network::ContiguousBytes>(size_t(size));
        } catch (const std::bad_alloc&) {
            *why = "out of memory";
            return false;
        }
    } else {
        // Each transfer writes a part file of its own: a cancelled one may
        // still be removing its part while a new transfer of the same asset
        // begins.
        static std::atomic<unsigned long> partSerial{0};
        partial = storagePath + "." + std::to_string(++partSerial) + ".tmp";
        file = std::fopen(partial.c_str(), "wb");
        if (!file) {
            fileError = true;
            *why = "cannot create " + partial + " (" + std::strerror(errno) + ")";
            return false;
        }
    }
    commonOptions(curl);
    easy = curl;
    // A stalled peer ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    return true;
}

size_t Downloader::Job::bodyPiece(char* bytes, size_t len) { return onBody(this, bytes, len); }

void Downloader::Job::finished(CURL* curl, CURLcode rc, const std::string& curlError) {
    if (curl) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curlCode = int(rc);
    if (rc == CURLE_HTTP_RETURNED_ERROR && status > 0)
        error = httpStatus(status);
    else if (rc == CURLE_FILESIZE_EXCEEDED)
        tooLarge = true;
    else if (rc != CURLE_OK)
        error = curlFailure(rc, curlError);
    if (refusal == network::ContiguousBytes::Refusal::NETWORK_MEMORY)
        error = "the network's transfers hold too much memory";
    else if (refusal == network::ContiguousBytes::Refusal::SYSTEM_MEMORY)
        error = "out of memory";
    else if (tooLarge)
        error = toBuffer ? "the body is longer than the " + std::to_string(size) + " bytes expected"
                         : "the body is longer than allowed (" + std::to_string(MAX_DOWNLOAD_SIZE) + " bytes)";
    if (fileError && error.empty()) error = "cannot write " + partial;
    bool opened = file != nullptr;
    closeFile(false);
    std::lock_guard<std::mutex> commit(cancel->lock);
    bool cancelled = cancel->cancelled.load();
    if (opened) {
        if (error.empty() && !cancelled) {
            if (std::rename(partial.c_str(), storagePath.c_str()) != 0)
                error = "cannot move the download to " + storagePath;
        }
        if (!error.empty() || cancelled) std::remove(partial.c_str());
    }
    if (toBuffer && error.empty() && written != size)
        error = "the body has " + std::to_string(written) + " bytes, not the " + std::to_string(size) + " expected";
    // What came of a failed body goes back here, not on the main thread.
    if (!error.empty() || cancelled) body.reset();
    if (!cancelled) post(shared_from_this());
}

Downloader::Downloader() : _cancel(std::make_shared<Cancel>()) {}

Downloader::~Downloader() = default;

namespace {

// A HEAD request; its answer is posted to the main thread.
struct SizeQuery : network::HttpTransfer {
    std::function<void(long, const std::string&)> post;

    bool setUp(CURL* curl, std::string*) override {
        commonOptions(curl);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        // The length is checked here, so that a refusal can say what it was.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(0));
        return true;
    }
    void finished(CURL* curl, CURLcode rc, const std::string& curlError) override {
        long status = 0;
        curl_off_t got = -1;
        if (curl) {
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &got);
        }
        if (rc != CURLE_OK)
            post(-1, curlFailure(rc, curlError));
        else if (status < 200 || status > 299)
            post(-1, httpStatus(status));
        else if (got < 0)
            post(-1, "the answer gives no length");
        else if (got > Downloader::MAX_DOWNLOAD_SIZE)
            post(-1, "the length, " + std::to_string(got) + " bytes, passes the limit of " +
                         std::to_string(Downloader::MAX_DOWNLOAD_SIZE));
        else
            post(long(got), std::string());
    }
};

} // namespace

void Downloader::getContentSize(const std::string& url, const SizeCallback& done) {
    if (!network::HttpClient::isAllowedUrl(url)) {
        done(-1, kNotHttp);
        return;
    }
    prepareNetwork();
    auto query = std::make_shared<SizeQuery>();
    query->url = url;
    query->connectLimitMs = 1000L * _connectionTimeout;
    query->timeLimitMs = 2000L * _connectionTimeout;
    std::weak_ptr<Downloader> weak = weak_from_this();
    std::shared_ptr<Cancel> cancel = _cancel;
    auto id = std::make_shared<uint64_t>(0);
    query->post = [weak, done, cancel, id](long size, const std::string& why) {
        network::postToMainThread([weak, done, cancel, id, size, why] {
            // An answer posted before a cancel waits in the queue: unseen.
            if (cancel->cancelled.load()) return;
            auto self = weak.lock();  // `done` may end the downloader's holder
            if (!self) return;
            auto& ids = cancel->transfers;
            ids.erase(std::remove(ids.begin(), ids.end(), *id), ids.end());
            done(size, why);
        });
    };
    *id = network::HttpService::start(query);
    _cancel->transfers.push_back(*id);
}

void Downloader::downloadToBufferAsync(const std::string& url, unsigned char* buffer, long size,
                                       const std::string& customId) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->customId = customId;
    job->buffer = buffer;
    startToBuffer(job, buffer ? size : 0);
}

void Downloader::downloadToBufferAsync(const std::string& url, Bytes* into, long size, const std::string& customId) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->customId = customId;
    job->into = into;
    startToBuffer(job, into ? size : 0);
}

void Downloader::startToBuffer(std::shared_ptr<Job> job, long size) {
    job->toBuffer = true;
    job->size = size > 0 ? std::min(size, MAX_DOWNLOAD_SIZE) : 0;
    start(std::move(job));
}

void Downloader::downloadAsync(const std::string& url, const std::string& storagePath, const std::string& customId) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->customId = customId;
    job->storagePath = storagePath;
    start(job);
}

void Downloader::start(std::shared_ptr<Job> job) {
    prepareNetwork();
    job->connectLimitMs = 1000L * _connectionTimeout;
    job->cancel = _cancel;
    std::weak_ptr<Downloader> weak = weak_from_this();
    job->post = [weak](std::shared_ptr<Job> done) {
        network::postToMainThread([weak, done] {
            if (auto self = weak.lock()) self->deliver(done);
        });
    };
    if (!network::HttpClient::isAllowedUrl(job->url)) {
        // Refused before any connection; still reported asynchronously.
        job->error = kNotHttp;
        job->curlCode = CURLE_UNSUPPORTED_PROTOCOL;
        job->post(job);
        return;
    }
    if (job->toBuffer && job->size <= 0) {
        job->error = "no buffer to download into";
        job->post(job);
        return;
    }
    job->transferId = network::HttpService::start(job);
    _cancel->transfers.push_back(job->transferId);
}

void Downloader::cancelAll() {
    std::shared_ptr<Cancel> ending = std::move(_cancel);
    _cancel = std::make_shared<Cancel>();
    {
        std::lock_guard<std::mutex> guard(ending->lock);
        ending->cancelled.store(true);
    }
    // Their connections close now; what they wrote goes with them.
    for (uint64_t id : ending->transfers) network::HttpService::cancel(id);
}

void Downloader::deliver(const std::shared_ptr<Job>& job) {
    // Outcomes posted before a cancel wait in the queue: they stay unseen.
    if (job->cancel->cancelled.load()) return;
    auto& ids = job->cancel->transfers;
    if (!ids.empty()) ids.erase(std::remove(ids.begin(), ids.end(), job->transferId), ids.end());
    if (job->error.empty()) {
        if (job->toBuffer) {
            // Handed over here, on the main thread, while the holder (who
            // set the callback) still owns where they go.
            if (!_onSuccess) return;
            if (job->into)
                *job->into = std::move(job->body);
            else
                std::memcpy(job->buffer, job->body->data(), size_t(job->size));
        }
        if (_onProgress) _onProgress(double(job->written), double(job->written), job->url, job->customId);
        if (_onSuccess) {
            SuccessCallback cb = _onSuccess;
            cb(job->url, job->storagePath, job->customId);
        }
        return;
    }
    if (!_onError) return;
    Error e;
    e.code = job->fileError ? ErrorCode::CREATE_FILE : ErrorCode::NETWORK;
    e.curle_code = job->curlCode;
    e.message = job->error;
    e.customId = job->customId;
    e.url = job->url;
    ErrorCallback cb = _onError;
    cb(e);
}

void Downloader::stopAllForExit() { network::HttpService::stopForExit(); }

} // namespace extension
} // namespace cocos2d
