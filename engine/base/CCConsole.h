#pragma once
// The engine's log, and its text console: a line-based TCP server whose
// commands other parts register; a command runs on the console's thread
// with the client's connection and the text after the command word.
//
// A connection is named by a number never reused in the process, not by its
// socket: an answer that comes later (from the main thread, say) reaches the
// client that asked, or nobody once it has gone, never the next client given
// the same socket. Nothing blocks on a client: answers are queued and written
// by the console's thread as the client reads them, and a client that lets its
// queue fill, sends an endless line, or would push the input held for every
// client past its bound, is closed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cocos2d {

// The engine's log. Every line goes to the installed sink (stderr when none,
// or when the line cannot be made or the sink fails); it never throws.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one line as it is, without formatting.
void logText(const std::string& line) noexcept;

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink for every log line; returns the previous one.
LogSink setLogSink(LogSink sink);

class Console {
public:
    using Connection = uint64_t;
    struct Command {
        std::string name;
        std::string help;
        std::function<void(Connection connection, const std::string& args)> callback;
    };

    // The longest line a client may send.
    static constexpr size_t kMaxLine = 1024 * 1024;
    // The unfinished input held for all clients together.
    static constexpr size_t kMaxInputTotal = 16 * 1024 * 1024;
    // The answers queued for one client that has not read them.
    static constexpr size_t kMaxOutput = 4 * 1024 * 1024;
    // Clients served at once; more are refused as they connect.
    static constexpr size_t kMaxClients = 32;

    Console();
    ~Console();

    // Adds (or replaces) a command.
    void addCommand(const Command& cmd);
    // The address listenOnTCP binds (loopback unless set).
    void setBindAddress(const std::string& address) { _bindAddress = address; }
    // Listens on the port and serves clients on a thread of its own.
    bool listenOnTCP(int port);
    // The port it listens on (0 when not listening).
    int getListeningPort() const { return _port; }
    // Closes every connection and ends the thread.
    void stop();
    bool isRunning() const { return _running; }

    // Queues text for a connection, from any thread. False when the
    // connection has gone (the text is dropped) or its queue is full (the
    // connection is then closed).
    bool send(Connection connection, const std::string& text);
    // The clients connected now.
    size_t clientCount();

private:
    struct Client {
        int fd = -1;
        Connection id = 0;
        std::string in;
        std::string out;
        bool closing = false;
    };

    void loop();
    void wake();
    // One line from a client: "help", "exit" or a registered command.
    // False when the client is to be closed.
    bool runLine(Connection connection, const std::string& line);

    std::map<std::string, Command> _commands;
    std::mutex _commandsMutex;
    // Clients by connection, guarded by _clientsMutex; the console's thread
    // alone adds, reads from and closes them.
    std::map<Connection, Client> _clients;
    std::mutex _clientsMutex;
    Connection _nextConnection = 1;
    std::string _bindAddress = "127.0.0.1";
    int _listenFd = -1;
    int _wakePipe[2] = {-1, -1};
    int _port = 0;
    std::atomic<bool> _running{false};
    std::atomic<bool> _endThread{false};
    std::thread _thread;
};

} // namespace cocos2d
