// The script debugger's server: one client at a time on the loopback
// address, whole lines handed to the debugger script at the next frame in
// pieces of at most 1023 bytes, output written back, and the nested event
// loop.
#include "host_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "ScriptingCore_events.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"

namespace {

// The debugger script: answers every piece with "<n>:<text>|" and runs a few
// commands.
const char* kDebuggerScript = R"JS(
var count = 0;
var mainGlobalType = 'none';
function _prepareDebugger(g) { mainGlobalType = typeof g + ':' + (typeof g.__getOS); }
function processInput(s) {
    count++;
    if (s !== 'connected') s = s.replace(/\n$/, '');
    if (s === 'nest') {
        var left = _enterNestedEventLoop();
        _bufferWrite('left:' + left + '|');
        return;
    }
    if (s === 'level') { _bufferWrite('level:' + _getEventLoopNestLevel() + '|'); return; }
    if (s === 'exit') { _exitNestedEventLoop(); return; }
    if (s === 'prepared') { _bufferWrite('prepared:' + mainGlobalType + '|'); return; }
    if (s === 'number') { _bufferWrite(5); _bufferWrite('after-number|'); return; }
    if (s === 'big') { _bufferWrite('y'.repeat(100000)); return; }
    _bufferWrite(count + ':' + s.length + ':' + s.slice(0, 20).replace(/\0/g, '<NUL>') + '|');
}
)JS";

int connectTo(unsigned port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return -1;
    }
    timeval tv{0, 20000};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return s;
}

void sendText(int s, const std::string& text) { ASSERT_EQ(send(s, text.data(), text.size(), 0), ssize_t(text.size())); }

// Runs frames (the per-frame drain) until the client has read text ending
// with the marker, or the turns (of about 20 ms) are used up.
std::string readUntil(int s, const std::string& marker, std::string& pending, int turns = 150) {
    for (int i = 0; i < turns; ++i) {
        cocos2d::Director::getInstance()->getScheduler()->update(1.0f / 60);
        char buf[4096];
        ssize_t n = recv(s, buf, sizeof buf, 0);
        if (n > 0) pending.append(buf, size_t(n));
        size_t at = pending.find(marker);
        if (at != std::string::npos) {
            std::string out = pending.substr(0, at + marker.size());
            pending.erase(0, at + marker.size());
            return out;
        }
        if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(timed out; had: " + pending + ")";
}

bool listensOnLoopbackOnly(unsigned port) {
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    char wanted[16];
    snprintf(wanted, sizeof wanted, ":%04X", port);
    bool loopback = false, other = false;
    while (std::getline(tcp, line)) {
        std::istringstream in(line);
        std::string sl, local, remote, state;
        in >> sl >> local >> remote >> state;
        if (state != "0A" || local.size() < 13 || local.substr(8) != wanted) continue;
        if (local.substr(0, 8) == "0100007F") loopback = true;
        else other = true;
    }
    return loopback && !other;
}

TEST(Debugger, ServesOneClientAtATimeOnLoopback) {
    char tmpl[] = "/tmp/lv_debugger_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    mkdir((dir + "/script").c_str(), 0755);
    std::ofstream(dir + "/script/jsb_debugger.js") << kDebuggerScript;
    cocos2d::FileUtils::getInstance()->addSearchPath(dir);

    ScriptingCore* sc = startedHost();
    EXPECT_EQ(jsb_debugger_address(), "127.0.0.1");
    sc->enableDebugger(0);  // any free port
    ASSERT_NE(sc->getDebugGlobalObject(), nullptr);
    for (int i = 0; i < 200 && jsb_debugger_listening_port() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    unsigned port = jsb_debugger_listening_port();
    ASSERT_NE(port, 0u);
    EXPECT_TRUE(listensOnLoopbackOnly(port));
    sc->enableDebugger(0);  // a second start changes nothing
    EXPECT_EQ(jsb_debugger_listening_port(), port);

    // Text written while no client is connected is dropped.
    sc->debugProcessInput("before");

    int client = connectTo(port);
    ASSERT_GE(client, 0);
    std::string pending;
    EXPECT_EQ(readUntil(client, "|", pending), "2:9:connected|") << "\"connected\" first, at the next frame";
    sendText(client, "prepared\n");
    EXPECT_EQ(readUntil(client, "|", pending), "prepared:object:function|");
    // A line is handed over once it is whole, however it was sent.
    sendText(client, "hel");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sendText(client, "lo\n");
    EXPECT_EQ(readUntil(client, "|", pending), "4:5:hello|");

    // A piece holds at most 1023 bytes; every byte arrives, in order.
    std::string big(3000, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i % 26);
    sendText(client, big + "\n");
    size_t total = 0;
    int pieces = 0;
    while (total < big.size()) {
        std::string answer = readUntil(client, "|", pending);
        int n = 0, len = 0;
        ASSERT_EQ(sscanf(answer.c_str(), "%d:%d:", &n, &len), 2) << answer;
        EXPECT_LE(len, 1023);
        total += size_t(len);
        ++pieces;
    }
    EXPECT_EQ(total, big.size());
    EXPECT_GE(pieces, 3);

    // Pieces end between UTF-8 characters: 1022 ASCII bytes, then a
    // two-byte character that would straddle the cut.
    std::string straddle = std::string(1022, 'a') + "\xc3\xa9" + "tail";
    sendText(client, straddle + "\n");
    std::string first = readUntil(client, "|", pending), second = readUntil(client, "|", pending);
    EXPECT_NE(first.find(":1022:"), std::string::npos) << first;
    EXPECT_NE(second.find(":5:\xc3\xa9tail|"), std::string::npos) << second;

    // A NUL is a character like any other.
    sendText(client, std::string("ab\0cd\n", 6));
    EXPECT_NE(readUntil(client, "|", pending).find(":5:ab<NUL>cd|"), std::string::npos);
    sendText(client, "number\n");
    EXPECT_EQ(readUntil(client, "|", pending), "after-number|") << "a number writes nothing";

    // The nested loop holds the main thread until the script leaves it.
    std::thread driver([port, client]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        send(client, "level\n", 6, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        send(client, "exit\n", 5, 0);
    });
    sendText(client, "nest\n");
    EXPECT_EQ(readUntil(client, "|", pending), "level:1|");
    EXPECT_EQ(readUntil(client, "|", pending), "left:0|");
    driver.join();
    EXPECT_EQ(jsb_debugger_nest_level(), 0u);
    sendText(client, "exit\n");  // at level 0 it stays 0
    sendText(client, "level\n");
    EXPECT_EQ(readUntil(client, "|", pending), "level:0|");

    // A second client waits until the first leaves; what the first left
    // unfinished goes with it.
    int next = connectTo(port);
    ASSERT_GE(next, 0);
    std::string pending2;
    EXPECT_EQ(readUntil(next, "|", pending2, 15).substr(0, 10), "(timed out");
    sendText(client, "unfinished");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    close(client);
    std::string answer = readUntil(next, "|", pending2);
    EXPECT_NE(answer.find(":9:connected|"), std::string::npos) << answer;
    sendText(next, "mine\n");
    answer = readUntil(next, "|", pending2);
    EXPECT_NE(answer.find(":4:mine|"), std::string::npos) << answer;

    // A client that never reads its answers is dropped; the frames never wait
    // for it (a blocking write would hang here).
    int deaf = next;
    int small = 4096;
    setsockopt(deaf, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ScriptingCore::getInstance()->debugProcessInput("warm");
    for (int i = 0; i < 400; ++i) {
        if (send(deaf, "big\n", 4, MSG_NOSIGNAL) != 4) break;  // dropped
        cocos2d::Director::getInstance()->getScheduler()->update(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(deaf);
    cocos2d::FileUtils::getInstance()->setSearchPaths({});
}

} // namespace
