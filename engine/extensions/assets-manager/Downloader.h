#pragma once
// The engine's downloader: fetches http and https addresses through the
// network's HTTP service (NetService.h: one thread, one libcurl multi handle
// for every transfer of the process), into a buffer or a file, and reports
// the outcome on the main thread (the director's loop, through the network
// clients' main-thread queue). Redirects are followed within http and https,
// TLS peers are verified, bodies are capped (MAX_DOWNLOAD_SIZE) and a
// buffer download never takes more than its size. A buffer download's bytes
// are received into memory that grows as they come (never what the size
// claims before they come) and count against the memory the network may hold
// (NetMemory) until their last holder lets go. The worker never touches the
// caller's buffer or engine objects: the bytes are handed over on the main
// thread when the success is delivered.
//
// Callbacks are called only while they are set: a holder that ends clears
// them, and a download still running then completes unseen. A holder that
// must leave no file behind cancels its transfers instead (cancelAll).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {
class ContiguousBytes;
}
namespace extension {

class Downloader : public std::enable_shared_from_this<Downloader> {
public:
    enum class ErrorCode { CREATE_FILE, NETWORK, NO_NEW_VERSION, UNCOMPRESS };

    struct Error {
        ErrorCode code = ErrorCode::NETWORK;
        int curle_code = 0;
        int curlm_code = 0;
        std::string message;
        std::string customId;
        std::string url;
    };

    typedef std::function<void(const Error&)> ErrorCallback;
    // (total bytes expected or 0, bytes so far, url, custom id)
    typedef std::function<void(double, double, const std::string&, const std::string&)> ProgressCallback;
    // (source url, storage path ("" for a buffer), custom id)
    typedef std::function<void(const std::string&, const std::string&, const std::string&)> SuccessCallback;

    // Bodies longer than this are refused (memory and disk bound).
    static const long MAX_DOWNLOAD_SIZE = 64L * 1024 * 1024;

    Downloader();
    ~Downloader();

    // Seconds allowed for connecting; the whole exchange gets a bounded
    // multiple of it.
    void setConnectionTimeout(int seconds) { _connectionTimeout = seconds > 0 ? seconds : 1; }
    int getConnectionTimeout() const { return _connectionTimeout; }

    void setErrorCallback(const ErrorCallback& cb) { _onError = cb; }
    void setProgressCallback(const ProgressCallback& cb) { _onProgress = cb; }
    void setSuccessCallback(const SuccessCallback& cb) { _onSuccess = cb; }

    // Asks the server the size of the address (a HEAD request, within twice
    // the connection time-out) and hands it to `done` on the main thread,
    // while this downloader lives and unless cancelAll ends the request
    // first: -1 with why (the address is not http(s), the exchange fails,
    // the status is not 2xx, no length is given, or the length passes
    // MAX_DOWNLOAD_SIZE), else the size and "". The main thread never waits
    // for the server; an address that is not http(s) is answered before this
    // returns.
    typedef std::function<void(long size, const std::string& why)> SizeCallback;
    void getContentSize(const std::string& url, const SizeCallback& done);

    // Fetches url into buffer (size bytes, copied there on the main thread
    // before the success callback): a body of another length fails. An
    // error's message says why: the server's status ("the server answered
    // HTTP 404"), the length that did not match, the network's memory
    // spent, or libcurl's own text.
    void downloadToBufferAsync(const std::string& url, unsigned char* buffer, long size,
                               const std::string& customId);
    // The same, with nothing copied: the bytes, whole in one piece, are put
    // in *into on the main thread before the success callback (the holder
    // that set the callback keeps `into` alive as long as it is set).
    typedef std::shared_ptr<const network::ContiguousBytes> Bytes;
    void downloadToBufferAsync(const std::string& url, Bytes* into, long size, const std::string& customId);
    // Fetches url into the file storagePath (a full path whose directory
    // exists), written under storagePath + ".tmp" first and renamed at the
    // end, so a failed download leaves no partial file in place.
    void downloadAsync(const std::string& url, const std::string& storagePath, const std::string& customId);

    // Ends the transfers and size requests started so far: each is taken
    // off the network at once (its connection closed, its partial file
    // removed), nothing is moved into place and no outcome or size is
    // delivered. Once this returns no file of theirs is moved into place any
    // more. Those started later are not affected.
    void cancelAll();

    // Stops every transfer in flight (the network's HTTP service); their
    // outcomes are not delivered. Called at process exit.
    static void stopAllForExit();

    struct Job;  // one transfer (Downloader.cpp)
    struct Cancel;  // what cancelAll ends (Downloader.cpp)

private:
    void startToBuffer(std::shared_ptr<Job> job, long size);
    void start(std::shared_ptr<Job> job);
    void deliver(const std::shared_ptr<Job>& job);

    int _connectionTimeout = 10;
    std::shared_ptr<Cancel> _cancel;
    ErrorCallback _onError;
    ProgressCallback _onProgress;
    SuccessCallback _onSuccess;
};

} // namespace extension
} // namespace cocos2d
