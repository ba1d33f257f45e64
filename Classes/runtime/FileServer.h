#pragma once
// The development runtime's file-upload server: one TCP client at a time
// sends framed parts of files ("RuntimeSend:", protocol, header length, a
// runtime.FileSendProtos header, the content), which a receive thread reads,
// a write thread writes under the upload directory and a reply thread
// answers with runtime.FileSendComplete frames. Also keeps the table of the
// uploaded files' times (fileinfo_debug.json), saved every 5 s from the main
// thread. Relies on protobuf-lite, zlib, RapidJSON and the engine's scheduler.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "Protos.pb.h"

namespace runtime {

class FileServer {
public:
    // A part's content and its announced sizes are capped: the part is held
    // in memory whole.
    static constexpr uint64_t kMaxPartSize = 256u * 1024 * 1024;
    static constexpr size_t kChunkSize = 1024 * 1024;
    static constexpr size_t kMaxReplyFrame = 1024;
    static constexpr const char* kMarker = "RuntimeSend:";
    static constexpr size_t kMarkerSize = 12;
    // A client silent (or not reading) this long is dropped.
    static constexpr int kIdleSeconds = 10;

    static FileServer* instance();
    static void destroyInstance();

    FileServer();
    ~FileServer();

    // Listens on the configured development address and starts the threads.
    bool listenOnPort(int port);
    // The port the server listens on (0 when not listening).
    int listeningPort() const { return _port; }
    void setListenAddress(const std::string& address) { _address = address; }
    // How long a client may stay silent (kIdleSeconds unless set before
    // listening).
    void setIdleSeconds(int seconds) { _idleSeconds = seconds; }

    void loadFileTimes();
    void saveFileTimes();
    void recordFileTime(const std::string& path, uint64_t mtime);
    void forgetFileTime(const std::string& path);
    // The table's entries in order (path, time text), read under its mutex.
    std::vector<std::pair<std::string, std::string>> fileTimes();

    std::string currentUploadName();
    void setCurrentUploadName(const std::string& path);
    std::string getWritePath() const { return _writePath; }
    void setWritePath(const std::string& path);

    // Counts the parts written; the main thread compares it to forget the
    // file utilities' remembered full paths once uploads changed the files.
    unsigned partsWritten() const { return _partsWritten; }

    void queueReply(int socket, const std::string& path, int result, int errorCode);
    void stopThreads();

private:
    struct ReceivedPackage {
        FileSendProtos header;
        std::string content;
        int socket = -1;
        bool endOfConnection = false;  // the connection's last entry: close it after its replies
    };
    struct PendingReply {
        FileSendComplete message;
        int socket = -1;
        bool endOfConnection = false;
    };

    void receiveLoop();
    void writeLoop();
    void replyLoop();
    // Reads frames from one client until it closes, fails or breaks the rules.
    void serveClient(int client);
    void writePackage(ReceivedPackage& package);
    void sendReply(const PendingReply& reply);
    std::string fileTimesPath() const { return _writePath + "/fileinfo_debug.json"; }

    std::atomic<int> _listenSocket{-1};
    std::atomic<int> _clientSocket{-1};
    std::thread _replyThread, _receiveThread, _writeThread;
    std::atomic<bool> _receiveRunning{false}, _receiveEnd{false};
    std::atomic<bool> _writeRunning{false}, _writeEnd{false};
    std::atomic<bool> _replyRunning{false}, _replyEnd{false};

    std::deque<ReceivedPackage> _receiveQueue;
    std::mutex _receiveMutex;
    std::condition_variable _receiveReady;
    std::deque<PendingReply> _replyQueue;
    std::mutex _replyMutex;
    std::condition_variable _replyReady;

    rapidjson::Document _fileTimes;
    std::mutex _fileTimesMutex;
    bool _savingScheduled = false;

    std::string _uploadName;
    std::mutex _nameMutex;
    std::string _receiveFailureName;  // receive thread only
    std::string _writeFailureName;    // write thread only

    std::atomic<unsigned> _partsWritten{0};
    std::string _writePath;
    std::string _address;
    int _port = 0;
    int _idleSeconds = kIdleSeconds;
};

} // namespace runtime
