// The engine's text console against clients that vanish, do not read, or
// hoard input: answers reach the connection that asked or nobody, nothing
// blocks on a client, and the input held is bounded.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/CCConsole.h"
#include "../runner/spent_threads.h"

using cocos2d::Console;

namespace {

int connectTo(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return -1;
    }
    timeval tv{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return s;
}

void sendText(int s, const std::string& text) { ASSERT_EQ(send(s, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size())); }

// Reads until the text holds the marker (or the read times out).
std::string readUntil(int s, const std::string& marker) {
    std::string text;
    char buf[4096];
    while (text.find(marker) == std::string::npos) {
        ssize_t n = recv(s, buf, sizeof buf, 0);
        if (n <= 0) break;
        text.append(buf, size_t(n));
    }
    return text;
}

// Whether pred() comes true within 20 s: the console's thread may wait long
// for its turn on a loaded machine (a deaf client's 2 MB of commands to
// answer first); what is checked is that it comes, not how soon.
template <class Pred>
bool eventually(Pred pred) {
    for (int i = 0; i < 2000; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

// A console with a command "who" that records the asking connection and
// answers it, and "later" that only records it.
struct ConsoleFixture : ::testing::Test {
    Console console;
    std::mutex mutex;
    std::vector<Console::Connection> asked;

    void SetUp() override {
        console.addCommand({"who", "answers the connection", [this](Console::Connection c, const std::string& args) {
                                {
                                    std::lock_guard<std::mutex> lock(mutex);
                                    asked.push_back(c);
                                }
                                console.send(c, "you:" + args + "\n");
                            }});
        console.addCommand({"later", "answers nothing now", [this](Console::Connection c, const std::string&) {
                                std::lock_guard<std::mutex> lock(mutex);
                                asked.push_back(c);
                            }});
        ASSERT_TRUE(console.listenOnTCP(0));
    }
    size_t askedCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return asked.size();
    }
};

TEST_F(ConsoleFixture, AnswersReachTheConnectionThatAskedOrNobody) {
    int a = connectTo(console.getListeningPort());
    sendText(a, "later\n");
    ASSERT_TRUE(eventually([&] { return askedCount() == 1; }));
    Console::Connection gone = asked[0];
    close(a);
    ASSERT_TRUE(eventually([&] { return console.clientCount() == 0; }));

    // The next client may well get the same socket number; it is another
    // connection all the same.
    int b = connectTo(console.getListeningPort());
    sendText(b, "who me\n");
    EXPECT_EQ(readUntil(b, "\n"), "you:me\n");
    EXPECT_FALSE(console.send(gone, "late answer\n"));
    EXPECT_NE(asked[1], gone);
    sendText(b, "who again\n");
    EXPECT_EQ(readUntil(b, "\n"), "you:again\n") << "nothing of the late answer";
    close(b);
}

TEST_F(ConsoleFixture, AClientThatDoesNotReadIsDroppedAndHoldsNobody) {
    int deaf = connectTo(console.getListeningPort());
    int small = 4096;
    setsockopt(deaf, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    std::string helps;
    for (int i = 0; i < 200; ++i) helps += "help\n";
    // Every "help" answer is queued; the queue's bound drops the client.
    bool dropped = false;
    for (int i = 0; i < 2000 && !dropped; ++i) dropped = send(deaf, helps.data(), helps.size(), MSG_NOSIGNAL) <= 0;
    int other = connectTo(console.getListeningPort());
    sendText(other, "who other\n");
    EXPECT_EQ(readUntil(other, "\n"), "you:other\n");
    EXPECT_TRUE(eventually([&] { return console.clientCount() == 1; })) << "the deaf client was dropped";
    close(deaf);
    close(other);
}

TEST_F(ConsoleFixture, InputIsBoundedPerLineAndInTotal) {
    struct Row {
        const char* what;
        size_t clients;
        size_t lineBytes;
        size_t keptAtMost;
    };
    const Row rows[] = {
        {"a line past the longest", 1, Console::kMaxLine + 10, 0},
        {"unfinished lines past the total", 24, 900 * 1024, Console::kMaxInputTotal / (900 * 1024)},
    };
    for (const Row& row : rows) {
        std::vector<int> clients;
        std::string text(row.lineBytes, 'x');
        for (size_t i = 0; i < row.clients; ++i) {
            int c = connectTo(console.getListeningPort());
            ASSERT_GE(c, 0);
            send(c, text.data(), text.size(), MSG_NOSIGNAL);
            clients.push_back(c);
        }
        EXPECT_TRUE(eventually([&] { return console.clientCount() <= row.keptAtMost; }))
            << row.what << ": " << console.clientCount() << " kept";
        for (int c : clients) close(c);
        ASSERT_TRUE(eventually([&] { return console.clientCount() == 0; }));
    }
    // The console still serves.
    int c = connectTo(console.getListeningPort());
    sendText(c, "who after\n");
    EXPECT_EQ(readUntil(c, "\n"), "you:after\n");
    close(c);
}

TEST_F(ConsoleFixture, ClientsPastTheLimitAreRefused) {
    std::vector<int> clients;
    for (size_t i = 0; i < Console::kMaxClients + 8; ++i) clients.push_back(connectTo(console.getListeningPort()));
    EXPECT_TRUE(eventually([&] { return console.clientCount() == Console::kMaxClients; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(console.clientCount(), Console::kMaxClients);
    for (int c : clients) close(c);
}

} // namespace

// A console whose thread cannot start listens nowhere and says why, in one
// line; the next listen, once threads can be made, serves.
TEST(Console, AListenWithoutAThreadFailsAndTheNextServes) {
    Console console;
    console.setBindAddress("127.0.0.1");
    std::vector<std::string> log;
    auto previous = cocos2d::setLogSink([&](const std::string& line) { log.push_back(line); });
    bool listened;
    {
        SpentThreads spent;
        ASSERT_TRUE(spent.spend());
        listened = console.listenOnTCP(0);
    }
    cocos2d::setLogSink(previous);
    EXPECT_FALSE(listened);
    EXPECT_FALSE(console.isRunning());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Console: cannot listen on 127.0.0.1:", 0), 0u) << log[0];
    EXPECT_NE(log[0].find(": its thread cannot start (Resource temporarily unavailable)"), std::string::npos) << log[0];
    ASSERT_TRUE(console.listenOnTCP(0));
    EXPECT_TRUE(console.isRunning());
    EXPECT_GT(console.getListeningPort(), 0);
}
