/*
 * Starts the external test servers that the network tests talk to, and drives the engine's main
 * loop on their behalf. Each server is a child process run through Peer, which reads the child's
 * output until it sees a "PORT <n>" line. The port getters keep one Peer in a function-local
 * static, so each server starts on the first call and stops when the process exits. The
 * NET_REQUIRE_* macros wrap those getters and fail the test, with the reason, when the port is 0.
 * frame runs one scheduler tick and pool drain, and pumpUntil repeats frames until a condition
 * holds, which is how the tests wait for delegate callbacks.
 */
#pragma once
// Shared by the network unit tests: the test peers (started once per test
// process on free loopback ports, ended with it) and a main-loop pump.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/CCAutoreleasePool.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

#ifndef LV_TEST_SERVERS_DIR
#error "LV_TEST_SERVERS_DIR must name tests/servers"
#endif
#ifndef LV_NODE_ROOT
#error "LV_NODE_ROOT must name the folder for the node packages"
#endif

namespace nettest {

// A test peer run as a child process: it prints "PORT <n>" once listening
// on 127.0.0.1 and exits when its standard input closes (so it never outlives
// this process, even after a crash).
class Peer {
public:
    Peer(const std::vector<std::string>& argv, const std::string& nodePath) {
        int in[2], out[2];
        // If a pipe cannot be created, port stays 0 and the caller reports that the server did not
        // start.
        if (pipe(in) != 0 || pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            // In the child, the in pipe becomes standard input and the out pipe standard output,
            // so the parent controls the child's lifetime and reads the port it prints.
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[0]); close(in[1]); close(out[0]); close(out[1]);
            if (!nodePath.empty()) setenv("NODE_PATH", nodePath.c_str(), 1);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            // execvp searches PATH for args[0]; _exit(127) runs only if the exec fails, and port
            // then stays 0 in the parent.
            execvp(args[0], args.data());
            _exit(127);
        }
        // The parent keeps only the write end of the child's input; closing it later gives the
        // child end-of-file.
        close(in[0]);
        close(out[1]);
        _in = in[1];
        std::string buf;
        // Gives the child up to 30 s to print its port, polling in 200 ms steps so the deadline is
        // rechecked even when nothing arrives.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            struct pollfd pfd = {out[0], POLLIN, 0};
            if (poll(&pfd, 1, 200) <= 0) continue;
            char c;
            // Reads one byte at a time and gives up on end-of-file, so a child that exits early
            // leaves port at 0.
            if (read(out[0], &c, 1) != 1) break;
            if (c != '\n') { buf += c; continue; }
            // Lines that do not start with "PORT " are thrown away; for the line "PORT 41234",
            // atoi reads from index 5 and gives 41234.
            if (buf.compare(0, 5, "PORT ") == 0) { port = atoi(buf.c_str() + 5); break; }
            buf.clear();
        }
        close(out[0]);
    }
    ~Peer() {
        // Closing the child's standard input is the signal for it to exit.
        if (_in >= 0) close(_in);
        if (_pid > 0) {
            // Waits up to 50 × 20 ms = 1 s for the child to exit on its own, and kills it only
            // after that.
            for (int i = 0; i < 50; ++i) {
                if (waitpid(_pid, nullptr, WNOHANG) == _pid) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    int port = 0;

private:
    pid_t _pid = -1;
    int _in = -1;
};

inline bool ensureNodeModules(std::string* error) {
    // Cached in a function-local static, so the install script runs once per process and a failure
    // is reported again without running it again.
    static int state = 0; // 0 unknown, 1 ok, 2 failed
    if (state == 0) {
        std::string cmd = std::string("sh '") + LV_TEST_SERVERS_DIR + "/ensure_node_modules.sh' '" + LV_NODE_ROOT +
                          "' >/dev/null 2>&1";
        state = system(cmd.c_str()) == 0 ? 1 : 2;
    }
    if (state == 2) *error = "npm install of the test peers failed (run tests/servers/ensure_node_modules.sh)";
    return state == 1;
}

// The port of each peer, started on first use.
inline int httpPort(std::string* error) {
    // The function-local static starts the server on the first call; its destructor stops the
    // server when the process exits.
    static Peer peer({"python3", std::string(LV_TEST_SERVERS_DIR) + "/http_server.py"}, "");
    if (!peer.port) *error = "the HTTP test server did not start";
    return peer.port;
}

// The holding peer: endless streams and requests never answered.
inline int holdPort(std::string* error) {
    static Peer peer({"python3", std::string(LV_TEST_SERVERS_DIR) + "/hold_server.py"}, "");
    if (!peer.port) *error = "the holding test server did not start";
    return peer.port;
}

inline int nodePeerPort(const char* script, std::string* error) {
    if (!ensureNodeModules(error)) return 0;
    std::string nodePath = std::string(LV_NODE_ROOT) + "/node_modules";
    // Any script name other than "ws_echo_server.js" starts the socket.io server.
    if (std::string(script) == "ws_echo_server.js") {
        static Peer ws({"node", std::string(LV_TEST_SERVERS_DIR) + "/ws_echo_server.js"}, nodePath);
        if (!ws.port) *error = "the WebSocket test server did not start";
        return ws.port;
    }
    static Peer sio({"node", std::string(LV_TEST_SERVERS_DIR) + "/sio_server.js"}, nodePath);
    if (!sio.port) *error = "the socket.io test server did not start";
    return sio.port;
}

// A loopback port that nobody listens on.
inline int refusedPort() {
    // Binding to port 0 on loopback makes the kernel choose a free port, and getsockname reads
    // which one it chose. The socket never listens and is closed at once, so connecting to that
    // port is refused. Returns 0 if bind or getsockname fails.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// Each macro declares var and var_error in the test body; when the port is 0 the ASSERT ends the
// test with the reason, so the macro only works in a function that returns void.
#define NET_REQUIRE_HTTP(var)                         \
    std::string var##_error;                          \
    int var = nettest::httpPort(&var##_error);        \
    ASSERT_NE(var, 0) << var##_error
#define NET_REQUIRE_HOLD(var)                  \
    std::string var##_error;                   \
    int var = nettest::holdPort(&var##_error); \
    ASSERT_NE(var, 0) << var##_error
#define NET_REQUIRE_WS(var)                                             \
    std::string var##_error;                                            \
    int var = nettest::nodePeerPort("ws_echo_server.js", &var##_error); \
    ASSERT_NE(var, 0) << var##_error
#define NET_REQUIRE_SIO(var)                                       \
    std::string var##_error;                                       \
    int var = nettest::nodePeerPort("sio_server.js", &var##_error); \
    ASSERT_NE(var, 0) << var##_error

// One frame of the main loop: the scheduler's tick (which runs the network
// completions) and the autorelease drain.
inline void frame() {
    // Passes a time step of 1/60 s so the scheduler runs the callbacks the network code has queued
    // for the main thread; draining the autorelease pool frees objects made during that tick.
    cocos2d::Director::getInstance()->getScheduler()->update(1.0f / 60);
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

// Runs frames until pred() holds or the time is up; returns pred().
inline bool pumpUntil(const std::function<bool()>& pred, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    while (!pred()) {
        // pred is checked once more after the deadline so that a state reached during the last
        // frame still counts.
        if (std::chrono::steady_clock::now() > end) return pred();
        frame();
        // The 2 ms sleep gives the network threads time to deliver between frames without a busy
        // spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void pumpFor(double seconds) {
    // The condition never holds, so frames run for the whole time; tests use this to prove that no
    // callback arrives.
    pumpUntil([] { return false; }, seconds);
}

inline std::string httpBase(int port) { return "http://127.0.0.1:" + std::to_string(port); }

} // namespace nettest
