// The upload server's threads, framing, inflation, writes and file-time table.
#include "FileServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "AppConfig.h"
#include "RuntimeHelpers.h"
#include "base/BoundedJson.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/lv_threads.h"
#include "platform/CCFileUtils.h"

namespace runtime {

namespace {

// Created by the first instance() call; destroyInstance deletes it, which stops the threads.
FileServer* s_instance = nullptr;
// Worker threads wake at least this often to recheck their end flags, even when nobody notifies
// them.
constexpr auto kPollPeriod = std::chrono::milliseconds(500);

// Little-endian: the bytes 0x34, 0x12 give 0x1234.
uint16_t readLE16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

FileServer* FileServer::instance() {
    if (!s_instance) s_instance = new FileServer();
    return s_instance;
}

void FileServer::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The address is read from the configuration once. The file-time table starts as an empty object,
// and uploads go below "debugruntime/" in the writable path.
FileServer::FileServer() : _address(AppConfig::getInstance()->getDebugAddress()) {
    _fileTimes.SetObject();
    setWritePath(cocos2d::FileUtils::getInstance()->getWritablePath() + "debugruntime/");
}

FileServer::~FileServer() {
    stopThreads();
    if (_savingScheduled) {
        if (cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler())
            scheduler->unschedule("fileinfo", this);
    }
}

// Backslashes become slashes and a trailing slash is ensured. Then every prefix ending at a slash,
// and the whole path, is created in turn; for "/a/b/" that is "/a", "/a/b" and "/a/b/". Errors
// such as an existing directory are ignored. Starting at 1 avoids an empty prefix for a leading
// slash.
void FileServer::setWritePath(const std::string& path) {
    _writePath = path;
    replaceAllInString(_writePath, "\\", "/");
    if (_writePath.empty() || _writePath.back() != '/') _writePath += '/';
    // The directory itself: parts are written below it.
    std::string partial;
    for (size_t i = 1; i <= _writePath.size(); ++i) {
        if (i == _writePath.size() || _writePath[i] == '/') {
            partial = _writePath.substr(0, i);
            mkdir(partial.c_str(), 0755);
        }
    }
}

// Fails while already listening. The end flags are cleared before the threads start, or they would
// exit at once after an earlier stop. The consumers (reply, then write) start before the receiver
// that feeds them.
bool FileServer::listenOnPort(int port) {
    if (_listenSocket >= 0) return false;
    int s = listenTCP(_address, port, 1);
    if (s < 0) return false;
    _listenSocket = s;
    _port = boundPort(s);
    _receiveEnd = _writeEnd = _replyEnd = false;
    std::string why;
    if (!cocos2d::startThread(&_replyThread, &why, &FileServer::replyLoop, this) ||
        !cocos2d::startThread(&_writeThread, &why, &FileServer::writeLoop, this) ||
        !cocos2d::startThread(&_receiveThread, &why, &FileServer::receiveLoop, this)) {
        // Those that started end with the listener; the next listen tries again.
        cocos2d::log("FileServer: cannot serve port %d: its threads cannot start (%s)", _port, why.c_str());
        stopThreads();
        return false;
    }
    return true;
}

// The order matters. Setting the flags and shutting sockets down unblocks accept and recv.
// Exchanging the listener for -1 lets the receive loop see that it is gone. The notifications wake
// the waiting threads. The listener is closed only after the joins, so no thread still uses it.
void FileServer::stopThreads() {
    _receiveEnd = _writeEnd = _replyEnd = true;
    // Blocked accept and recv calls return once their sockets are shut down.
    int listener = _listenSocket.exchange(-1);
    if (listener >= 0) shutdown(listener, SHUT_RDWR);
    int client = _clientSocket.load();
    if (client >= 0) shutdown(client, SHUT_RDWR);
    {
        std::lock_guard<std::mutex> lock(_receiveMutex);
        _receiveReady.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(_replyMutex);
        _replyReady.notify_all();
    }
    if (_receiveThread.joinable()) _receiveThread.join();
    if (_writeThread.joinable()) _writeThread.join();
    if (_replyThread.joinable()) _replyThread.join();
    if (listener >= 0) close(listener);
    // Connections whose end had not reached the reply thread.
    std::vector<int> sockets;
    {
        std::lock_guard<std::mutex> lock(_receiveMutex);
        for (auto& p : _receiveQueue)
            if (p.endOfConnection) sockets.push_back(p.socket);
        _receiveQueue.clear();
    }
    {
        std::lock_guard<std::mutex> lock(_replyMutex);
        for (auto& r : _replyQueue)
            if (r.endOfConnection) sockets.push_back(r.socket);
        _replyQueue.clear();
    }
    for (int s : sockets) close(s);
    _port = 0;
}

// --- receive thread

void FileServer::receiveLoop() {
    // Serves one client at a time; the next accept waits until serveClient returns.
    _receiveRunning = true;
    while (!_receiveEnd) {
        int listener = _listenSocket.load();
        if (listener < 0) break;
        int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            // Interrupted or aborted accepts are retried. Any other error, including the one a
            // shut-down listener gives, ends the loop.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;
        }
        cocos2d::log("FileServer: accepted %s", peerName(client).c_str());
        // One client is served at a time: one that goes quiet (or stops
        // reading its replies) is dropped after the idle time, so the clients
        // waiting behind it get their turn.
        timeval idle{_idleSeconds, 0};
        // Both directions get the same idle timeout, so a client that stops sending or stops
        // reading makes recvExactly or sendExactly fail.
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
        setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
        _clientSocket = client;
        // A stop that came between accept and the store above could have missed this socket, so it
        // is shut down here as well.
        if (_receiveEnd) shutdown(client, SHUT_RDWR);
        serveClient(client);
        _clientSocket = -1;
        // The socket is closed by the reply thread once every reply to this
        // connection has been sent.
        ReceivedPackage end;
        // The marker passes through the write queue and then the reply queue, so the socket closes
        // only after every reply queued before it.
        end.socket = client;
        end.endOfConnection = true;
        std::lock_guard<std::mutex> lock(_receiveMutex);
        _receiveQueue.push_back(std::move(end));
        _receiveReady.notify_one();
    }
    _receiveRunning = false;
}

// Frame layout: a marker of kMarkerSize bytes, 4 length bytes whose last two are the little-endian
// header length, the protobuf header, then payload_size bytes. The first two length bytes are read
// but not used.
void FileServer::serveClient(int client) {
    _receiveFailureName.clear();
    std::string payload;
    std::vector<unsigned char> headerBytes;
    bool firstBlock = true;
    while (!_receiveEnd) {
        char marker[kMarkerSize];
        if (!recvExactly(client, marker, kMarkerSize)) return;
        // After the first frame, a block that is not the marker is skipped and the next one is
        // tried, which lets the reader find the next frame.
        if (memcmp(marker, kMarker, kMarkerSize) != 0) {
            // A client starts with a frame. A page in a browser can reach this
            // port with a plain request: it is dropped before anything it
            // sent is read as a frame.
            if (firstBlock) {
                std::string line(marker, kMarkerSize);
                // Text checks on the first block only; "GET / HTTP/1" is 12 bytes and contains "
                // /".
                bool http = line.find(" /") != std::string::npos || line.find(" *") != std::string::npos ||
                            line.find(" http") != std::string::npos;
                cocos2d::log("FileServer: dropped %s: %s", peerName(client).c_str(),
                             http ? "it sent an HTTP request (a web page cannot upload files)"
                                  : "its first block is not \"RuntimeSend:\"");
                return;
            }
            continue;  // next 12 bytes
        }
        firstBlock = false;
        unsigned char lengths[4];
        if (!recvExactly(client, lengths, sizeof lengths)) return;
        uint16_t headerLength = readLE16(lengths + 2);
        headerBytes.resize(headerLength);
        if (headerLength > 0 && !recvExactly(client, headerBytes.data(), headerLength)) return;
        FileSendProtos header;
        // A partial header keeps the fields read so far.
        header.ParsePartialFromArray(headerBytes.data(), int(headerLength));

        const std::string& path = header.path();
        uint64_t size = header.payload_size();
        // Checked before any payload is read. The failure reply is queued and the connection ends.
        if (size > kMaxPartSize) {
            cocos2d::log("FileServer: part of %s announces %llu bytes, over the limit; connection dropped",
                         path.c_str(), (unsigned long long)size);
            queueReply(client, path, FileSendComplete::RECEIVE_FAILED, EFBIG);
            return;
        }
        bool skip = false;
        // Part 1 of a path clears the receive-failure mark. Later parts of a path that failed here
        // are still read to stay aligned with the stream, then dropped.
        if (header.part_no() == 1)
            _receiveFailureName.clear();
        else if (!_receiveFailureName.empty() && path == _receiveFailureName)
            skip = true;

        // The buffer grows with the bytes that really arrive.
        payload.clear();
        // Grows at most kChunkSize per read, so a large announced size costs memory only as bytes
        // actually arrive.
        while (payload.size() < size) {
            size_t chunk = size_t(std::min<uint64_t>(kChunkSize, size - payload.size()));
            size_t at = payload.size();
            payload.resize(at + chunk);
            if (!recvExactly(client, &payload[at], chunk)) return;
        }
        if (skip) continue;

        ReceivedPackage package;
        package.socket = client;
        if (header.encoding() == FileSendProtos::ZLIB) {
            uint64_t plain = header.plain_size();
            if (plain > kMaxPartSize) {
                cocos2d::log("FileServer: part of %s announces %llu plain bytes, over the limit; connection dropped",
                             path.c_str(), (unsigned long long)plain);
                queueReply(client, path, FileSendComplete::UNCOMPRESS_FAILED, Z_MEM_ERROR);
                return;
            }
            // One spare byte keeps &inflated[0] addressable when plain is 0; uncompress is told
            // only plain bytes. Data that inflates to more than that fails with a zlib error.
            std::string inflated(size_t(plain) + 1, '\0');
            uLongf inflatedLength = uLongf(plain);
            int rc = uncompress(reinterpret_cast<Bytef*>(&inflated[0]), &inflatedLength,
                                reinterpret_cast<const Bytef*>(payload.data()), uLong(payload.size()));
            if (rc != Z_OK) {
                queueReply(client, path, FileSendComplete::UNCOMPRESS_FAILED, rc);
                // A decompression failure is answered and the connection goes on with the next
                // frame.
                continue;
            }
            inflated.resize(inflatedLength);
            package.content = std::move(inflated);
        } else {
            package.content = std::move(payload);
            // Gives payload a fresh string after the move, so the next frame starts empty.
            payload = std::string();
        }
        package.header = std::move(header);
        std::lock_guard<std::mutex> lock(_receiveMutex);
        _receiveQueue.push_back(std::move(package));
        _receiveReady.notify_one();
    }
}

// --- write thread

void FileServer::writeLoop() {
    // Consumes the receive queue in order. Connection ends are passed on to the reply queue behind
    // any replies this thread queued earlier for that connection.
    _writeRunning = true;
    while (!_writeEnd) {
        ReceivedPackage package;
        {
            std::unique_lock<std::mutex> lock(_receiveMutex);
            if (_receiveQueue.empty()) {
                _receiveReady.wait_for(lock, kPollPeriod);
                continue;
            }
            package = std::move(_receiveQueue.front());
            _receiveQueue.pop_front();
        }
        if (package.endOfConnection) {
            PendingReply end;
            end.socket = package.socket;
            end.endOfConnection = true;
            std::lock_guard<std::mutex> lock(_replyMutex);
            _replyQueue.push_back(std::move(end));
            _replyReady.notify_one();
            continue;
        }
        writePackage(package);
    }
    _writeRunning = false;
}

void FileServer::writePackage(ReceivedPackage& package) {
    const std::string name = package.header.path();
    std::string refusal = refusalOf(name);
    // Only unrefused names are shown on the waiting screen. This happens before the failure check,
    // so a skipped later part still updates it.
    if (refusal.empty()) setCurrentUploadName(name);

    // Same rule as on the receive side: part 1 clears the write-failure mark, and later parts of a
    // path that failed to open or write are dropped without a reply.
    bool first = package.header.part_no() == 1;
    if (first) {
        _writeFailureName.clear();
    } else if (!_writeFailureName.empty() && name == _writeFailureName) {
        return;
    }
    if (!refusal.empty()) {
        cocos2d::log("FileServer: refused the path \"%s\" (%s)", name.c_str(), refusal.c_str());
        queueReply(package.socket, name, FileSendComplete::OPEN_FAILED, EACCES);
        return;
    }
    // Part 1 truncates and later parts append, so parts of a path must arrive in order, starting
    // with part 1.
    int flags = O_WRONLY | O_CREAT | (first ? O_TRUNC : O_APPEND);
    int fd = openUnder(_writePath, name, flags, true);
    if (fd < 0) {
        int err = errno;
        // EACCES from openUnder is logged as a link on the path before being answered like any
        // open failure.
        if (err == EACCES) cocos2d::log("FileServer: refused the path \"%s\" (a link on the way)", name.c_str());
        queueReply(package.socket, name, FileSendComplete::OPEN_FAILED, err);
        return;
    }
    const std::string& content = package.content;
    if (!content.empty()) {
        size_t written = 0;
        while (written < content.size()) {
            ssize_t n = write(fd, content.data() + written, content.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += size_t(n);
        }
        // The part counts as failed only when none of it was written.
        if (written == 0) {
            int err = errno;
            queueReply(package.socket, name, FileSendComplete::WRITE_FAILED, err);
            close(fd);
            return;
        }
    }
    close(fd);
    ++_partsWritten;
    // Only the first part records the file time and is answered with WRITTEN; later parts that
    // succeed get no reply.
    if (first) {
        recordFileTime(name, package.header.mtime());
        queueReply(package.socket, name, FileSendComplete::WRITTEN, 0);
    }
}

// Results 1 or 2 mark the path on the receive side and 3 or 4 on the write side, so each thread
// drops later parts of that path. This is called from both the receive and write threads.
void FileServer::queueReply(int socket, const std::string& path, int result, int errorCode) {
    if (result == 1 || result == 2)
        _receiveFailureName = path;
    else if (result == 3 || result == 4)
        _writeFailureName = path;
    PendingReply reply;
    reply.message.set_path(path);
    reply.message.set_result(FileSendComplete::Result(result));
    reply.message.set_error_code(errorCode);
    reply.socket = socket;
    std::lock_guard<std::mutex> lock(_replyMutex);
    _replyQueue.push_back(std::move(reply));
    _replyReady.notify_one();
}

// --- reply thread

void FileServer::replyLoop() {
    _replyRunning = true;
    while (!_replyEnd) {
        PendingReply reply;
        {
            std::unique_lock<std::mutex> lock(_replyMutex);
            if (_replyQueue.empty()) {
                _replyReady.wait_for(lock, kPollPeriod);
                continue;
            }
            reply = std::move(_replyQueue.front());
            _replyQueue.pop_front();
        }
        // The end marker arrives after every reply queued for that connection, so closing here
        // cannot cut one short.
        if (reply.endOfConnection) {
            close(reply.socket);
            continue;
        }
        sendReply(reply);
    }
    _replyRunning = false;
}

void FileServer::sendReply(const PendingReply& reply) {
    std::string message = reply.message.SerializePartialAsString();
    // 16 is the kMarkerSize-byte marker plus the 4 length bytes.
    if (16 + message.size() > kMaxReplyFrame) {
        // The client still hears the result: the path is cut (between UTF-8
        // characters) until the frame fits.
        FileSendComplete cut = reply.message;
        std::string path = cut.path();
        size_t excess = 16 + message.size() - kMaxReplyFrame;
        // keep starts at the length minus the excess, e.g. 97 for a 100-byte path 3 bytes over.
        // The loop backs up over UTF-8 continuation bytes (10xxxxxx) and re-serializes, because
        // the encoded length prefix can shrink too. It removes one more byte each pass until the
        // frame fits or the path is empty.
        size_t keep = path.size() > excess ? path.size() - excess : 0;
        for (;;) {
            while (keep > 0 && (static_cast<unsigned char>(path[keep]) & 0xC0) == 0x80) --keep;
            cut.set_path(path.substr(0, keep));
            message = cut.SerializePartialAsString();
            if (16 + message.size() <= kMaxReplyFrame || keep == 0) break;
            --keep;
        }
        cocos2d::log("FileServer: the reply for a path of %zu bytes is cut to %zu bytes to fit the %zu-byte frame",
                     path.size(), keep, kMaxReplyFrame);
    }
    // Frame: marker, two fixed bytes, then the message length low byte first, then the message.
    std::string frame(kMarker, kMarkerSize);
    frame += char(2);
    frame += char(0);
    frame += char(message.size() & 0xff);
    frame += char((message.size() >> 8) & 0xff);
    frame += message;
    // The send result is not checked; a failed send is noticed only when the connection's next
    // receive fails.
    sendExactly(reply.socket, frame.data(), frame.size());
    cocos2d::log("responseFile:%s,result:%d", reply.message.path().c_str(), int(reply.message.result()));
}

// --- names and file times

std::string FileServer::currentUploadName() {
    // The lock is needed because the write thread sets the name while the main thread's update
    // reads it.
    std::lock_guard<std::mutex> lock(_nameMutex);
    return _uploadName;
}

void FileServer::setCurrentUploadName(const std::string& path) {
    std::lock_guard<std::mutex> lock(_nameMutex);
    _uploadName = path;
}

// The time is stored as decimal text. An existing entry is updated in place; otherwise a new
// member is added, so each path appears once.
void FileServer::recordFileTime(const std::string& path, uint64_t mtime) {
    std::string text = std::to_string((unsigned long long)mtime);
    std::lock_guard<std::mutex> lock(_fileTimesMutex);
    auto& alloc = _fileTimes.GetAllocator();
    auto it = _fileTimes.FindMember(rapidjson::Value(path.data(), rapidjson::SizeType(path.size())));
    if (it != _fileTimes.MemberEnd()) {
        it->value.SetString(text.data(), rapidjson::SizeType(text.size()), alloc);
        return;
    }
    _fileTimes.AddMember(rapidjson::Value(path.data(), rapidjson::SizeType(path.size()), alloc),
                         rapidjson::Value(text.data(), rapidjson::SizeType(text.size()), alloc), alloc);
}

void FileServer::forgetFileTime(const std::string& path) {
    std::lock_guard<std::mutex> lock(_fileTimesMutex);
    // Removing a path that is not in the table changes nothing.
    _fileTimes.EraseMember(rapidjson::Value(path.data(), rapidjson::SizeType(path.size())));
}

// The table is copied under the lock so callers never hold it. Non-string values would map to "",
// although loadFileTimes removes them.
std::vector<std::pair<std::string, std::string>> FileServer::fileTimes() {
    std::vector<std::pair<std::string, std::string>> entries;
    std::lock_guard<std::mutex> lock(_fileTimesMutex);
    for (auto it = _fileTimes.MemberBegin(); it != _fileTimes.MemberEnd(); ++it) {
        std::string value = it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength()) : "";
        entries.emplace_back(std::string(it->name.GetString(), it->name.GetStringLength()), value);
    }
    return entries;
}

void FileServer::loadFileTimes() {
    std::string text;
    // A missing or unreadable file leaves the text empty, which fails to parse and resets the
    // table to an empty object.
    if (FILE* f = fopen(fileTimesPath().c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        fclose(f);
    }
    {
        std::lock_guard<std::mutex> lock(_fileTimesMutex);
        // The table sits in the upload directory, where a client can write.
        if (!cocos2d::parseBoundedJson(_fileTimes, text.data(), text.size()) || !_fileTimes.IsObject())
            _fileTimes.SetObject();
        // Only path → time-text members are kept.
        for (auto it = _fileTimes.MemberBegin(); it != _fileTimes.MemberEnd();) {
            // EraseMember returns the next member's iterator, so the loop does not advance past an
            // erased member.
            if (!it->value.IsString())
                it = _fileTimes.EraseMember(it);
            else
                ++it;
        }
    }
    // Scheduled once on the main scheduler, every 5 s, under the key the destructor unschedules.
    if (!_savingScheduled) {
        if (cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler()) {
            scheduler->schedule([this](float) { saveFileTimes(); }, this, 5.0f, false, "fileinfo");
            _savingScheduled = true;
        }
    }
}

void FileServer::saveFileTimes() {
    rapidjson::StringBuffer buffer;
    {
        std::lock_guard<std::mutex> lock(_fileTimesMutex);
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        _fileTimes.Accept(writer);
    }
    // The whole table is rewritten each time. O_NOFOLLOW makes the open fail when the file is a
    // symbolic link, and the table is not written then.
    int fd = open(fileTimesPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    FILE* f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        return;
    }
    fwrite(buffer.GetString(), 1, buffer.GetSize(), f);
    // fclose also closes fd, which fdopen gave to the stream.
    fclose(f);
}

} // namespace runtime
