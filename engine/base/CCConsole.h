#pragma once
// The engine's log, and its text console: a line-based TCP server whose
// commands other parts register; a command runs on the console's thread
// with the client's socket and the text after the command word.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cocos2d {

// The engine's log. Every line goes to the installed sink (stderr when none).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one line as it is, without formatting.
void logText(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink for every log line; returns the previous one.
LogSink setLogSink(LogSink sink);

class Console {
public:
    struct Command {
        std::string name;
        std::string help;
        std::function<void(int fd, const std::string& args)> callback;
    };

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

private:
    void loop();
    // One line from a client: "help", "exit" or a registered command.
    // False when the client is to be closed.
    bool runLine(int fd, const std::string& line);

    std::map<std::string, Command> _commands;
    std::mutex _commandsMutex;
    std::string _bindAddress = "127.0.0.1";
    int _listenFd = -1;
    int _wakePipe[2] = {-1, -1};
    int _port = 0;
    std::atomic<bool> _running{false};
    std::atomic<bool> _endThread{false};
    std::thread _thread;
};

} // namespace cocos2d
