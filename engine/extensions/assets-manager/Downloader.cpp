#include "extensions/assets-manager/Downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

#include "network/HttpClient.h"
#include "network/NetMainThread.h"

namespace cocos2d {
namespace extension {

namespace {

// The worker threads of every downloader, so that process exit can stop and
// join them before the TLS library's own exit handler runs.
struct Workers {
    std::mutex lock;
    std::list<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
    std::atomic<bool> stopping{false};

    void reap() {
        std::lock_guard<std::mutex> guard(lock);
        for (auto it = threads.begin(); it != threads.end();) {
            if (it->second->load()) {
                if (it->first.joinable()) it->first.join();
                it = threads.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Workers& workers() {
    static Workers* w = new Workers();  // outlives static destruction
    return *w;
}

void stopAtExit() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    network::prepareMainThreadQueue();
    // The HTTP client's exit hook first sets up the TLS library, so the one
    // registered here runs before the library's own cleanup.
    network::stopNetworkThreadsAtExit();
    atexit(Downloader::stopAllForExit);
}

void ensureCurl() {
    static bool ready = (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK);
    (void)ready;
}

void commonOptions(CURL* curl, const std::string& url, int connectTimeout, char* errbuf) {
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connectTimeout));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Downloader::MAX_DOWNLOAD_SIZE));
}

} // namespace

// Shared by the transfers a downloader started since its last cancelAll.
// A worker moves its file into place and posts its outcome under `lock`, so
// a cancel either comes before (nothing is written) or after (all was).
struct Downloader::Cancel {
    std::mutex lock;
    std::atomic<bool> cancelled{false};
};

struct Downloader::Job {
    std::string url;
    std::string customId;
    // Buffer downloads: where and how much on the main thread; the worker
    // fills `data` only.
    bool toBuffer = false;
    unsigned char* buffer = nullptr;
    long size = 0;
    // File downloads.
    std::string storagePath;
    FILE* file = nullptr;

    int connectTimeout = 10;
    std::vector<unsigned char> data;
    long written = 0;
    bool tooLarge = false;
    bool fileError = false;
    int curlCode = 0;
    long status = 0;
    std::string error;
    std::shared_ptr<Downloader::Cancel> cancel;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

namespace {

size_t onBody(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* job = static_cast<Downloader::Job*>(userdata);
    size_t len = size * nmemb;
    long limit = job->toBuffer ? job->size : Downloader::MAX_DOWNLOAD_SIZE;
    if (len > size_t(limit - job->written)) {
        job->tooLarge = true;
        return 0;  // aborts the transfer
    }
    if (job->toBuffer) {
        job->data.insert(job->data.end(), ptr, ptr + len);
    } else if (std::fwrite(ptr, 1, len, job->file) != len) {
        job->fileError = true;
        return 0;
    }
    job->written += long(len);
    return len;
}

int onTransferProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* job = static_cast<Downloader::Job*>(userdata);
    return workers().stopping.load() || job->cancel->cancelled.load() ? 1 : 0;
}

} // namespace

Downloader::Downloader() : _cancel(std::make_shared<Cancel>()) { ensureCurl(); }

Downloader::~Downloader() = default;

long Downloader::getContentSize(const std::string& url) {
    if (!network::HttpClient::isAllowedUrl(url)) return -1;
    CURL* curl = curl_easy_init();
    if (!curl) return -1;
    char errbuf[CURL_ERROR_SIZE] = {0};
    commonOptions(curl, url, _connectionTimeout, errbuf);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // The main thread waits for this one: bounded as a whole.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(_connectionTimeout) * 2);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK || status < 200 || status > 299) return -1;
    if (length < 0 || length > MAX_DOWNLOAD_SIZE) return -1;
    return long(length);
}

void Downloader::downloadToBufferAsync(const std::string& url, unsigned char* buffer, long size,
                                       const std::string& customId) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->customId = customId;
    job->toBuffer = true;
    job->buffer = buffer;
    job->size = buffer && size > 0 ? std::min(size, MAX_DOWNLOAD_SIZE) : 0;
    start(job);
}

void Downloader::downloadAsync(const std::string& url, const std::string& storagePath, const std::string& customId) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->customId = customId;
    job->storagePath = storagePath;
    start(job);
}

void Downloader::start(std::shared_ptr<Job> job) {
    stopAtExit();
    Workers& w = workers();
    w.reap();
    job->connectTimeout = _connectionTimeout;
    job->cancel = _cancel;
    std::weak_ptr<Downloader> weak = weak_from_this();
    auto post = [weak, job] {
        network::postToMainThread([weak, job] {
            if (auto self = weak.lock()) self->deliver(job);
        });
    };
    if (!network::HttpClient::isAllowedUrl(job->url)) {
        // Refused before any connection; still reported asynchronously.
        job->error = "unsupported protocol (only http and https are fetched)";
        job->curlCode = CURLE_UNSUPPORTED_PROTOCOL;
        post();
        return;
    }
    if (job->toBuffer && job->size <= 0) {
        job->error = "no buffer to download into";
        post();
        return;
    }
    std::lock_guard<std::mutex> guard(w.lock);
    auto done = job->done;
    w.threads.emplace_back(std::thread([job, post] {
        std::string partial;
        if (!job->toBuffer) {
            // Each transfer writes a part file of its own: a cancelled one may
            // still be removing its part while a new transfer of the same
            // asset begins.
            static std::atomic<unsigned long> partSerial{0};
            partial = job->storagePath + "." + std::to_string(++partSerial) + ".tmp";
            job->file = std::fopen(partial.c_str(), "wb");
            if (!job->file) {
                job->fileError = true;
                job->error = "cannot create " + partial;
            }
        }
        if (!job->fileError) {
            CURL* curl = curl_easy_init();
            char errbuf[CURL_ERROR_SIZE] = {0};
            if (curl) {
                commonOptions(curl, job->url, job->connectTimeout, errbuf);
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, job.get());
                curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
                curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onTransferProgress);
                curl_easy_setopt(curl, CURLOPT_XFERINFODATA, job.get());
                // A stalled peer ends the transfer rather than a worker.
                curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
                curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
                curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
                CURLcode rc = curl_easy_perform(curl);
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job->status);
                job->curlCode = int(rc);
                if (rc != CURLE_OK) job->error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
                curl_easy_cleanup(curl);
            } else {
                job->error = "cannot create a transfer";
            }
            if (job->tooLarge) job->error = "response larger than allowed";
            if (job->fileError && job->error.empty()) job->error = "cannot write " + partial;
        }
        bool opened = job->file != nullptr;
        if (opened) {
            if (std::fclose(job->file) != 0 && job->error.empty()) job->error = "cannot write " + partial;
            job->file = nullptr;
        }
        {
            std::lock_guard<std::mutex> commit(job->cancel->lock);
            bool cancelled = job->cancel->cancelled.load();
            if (opened) {
                if (job->error.empty() && !cancelled) {
                    if (std::rename(partial.c_str(), job->storagePath.c_str()) != 0)
                        job->error = "cannot move the download to " + job->storagePath;
                }
                if (!job->error.empty() || cancelled) std::remove(partial.c_str());
            }
            if (job->toBuffer && job->error.empty() && job->written != job->size)
                job->error = "response shorter than its announced size";
            if (!workers().stopping.load() && !cancelled) post();
        }
        job->done->store(true);
    }), done);
}

void Downloader::cancelAll() {
    std::shared_ptr<Cancel> ending = std::move(_cancel);
    _cancel = std::make_shared<Cancel>();
    std::lock_guard<std::mutex> guard(ending->lock);
    ending->cancelled.store(true);
}

void Downloader::deliver(const std::shared_ptr<Job>& job) {
    // Outcomes posted before a cancel wait in the queue: they stay unseen.
    if (job->cancel->cancelled.load()) return;
    if (job->error.empty()) {
        if (job->toBuffer) {
            // Copied here, on the main thread, while the holder (who set the
            // callback) still owns the buffer.
            if (!_onSuccess) return;
            std::memcpy(job->buffer, job->data.data(), size_t(job->size));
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

void Downloader::stopAllForExit() {
    Workers& w = workers();
    w.stopping.store(true);
    std::list<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
    {
        std::lock_guard<std::mutex> guard(w.lock);
        threads.swap(w.threads);
    }
    for (auto& t : threads)
        if (t.first.joinable()) t.first.join();
}

} // namespace extension
} // namespace cocos2d
