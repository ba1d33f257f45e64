// The engine's WebSocket client against the npm "ws" echo server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <string>
#include <thread>
#include <vector>

#include "network/NetMainThread.h"
#include "network/NetService.h"
#include "network/WebSocket.h"
#include "network_test_support.h"

using namespace cocos2d::network;

namespace {

// Records each callback kind in order in events. The payloads go into messages, with a matching
// text-or-binary flag in binary at the same index.
struct Recorder : public WebSocket::Delegate {
    std::vector<std::string> events;  // "open", "text:<t>", "binary:<hex len>", "error", "close"
    std::vector<std::string> messages;
    std::vector<bool> binary;
    // When set, the socket is deleted inside onClose, which checks that a delegate may free the
    // socket from its own callback.
    bool deleteOnClose = false;
    // Holds the ready state seen inside onOpen, and -1 until onOpen has run.
    int stateAtOpen = -1;
    std::thread::id thread;

    void onOpen(WebSocket* ws) override {
        events.push_back("open");
        stateAtOpen = int(ws->getReadyState());
        thread = std::this_thread::get_id();
    }
    void onMessage(WebSocket* ws, const WebSocket::Data& d) override {
        messages.emplace_back(d.bytes, size_t(d.len));
        binary.push_back(d.isBinary);
        events.push_back(d.isBinary ? "binary" : "text");
    }
    void onClose(WebSocket* ws) override {
        events.push_back("close");
        if (deleteOnClose) delete ws;
    }
    void onError(WebSocket* ws, const WebSocket::ErrorCode&) override { events.push_back("error"); }
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

// The default path is "/", so callers pass paths such as "/reject" to ask for specific server
// behaviour.
std::string wsUrl(int port, const std::string& path = "/") { return "ws://127.0.0.1:" + std::to_string(port) + path; }

TEST(WebSocketClient, OpenTextAndBinaryEchoThenClientClose) {
    NET_REQUIRE_WS(port);
    Recorder rec;
    rec.deleteOnClose = true;
    auto* ws = new WebSocket();
    ASSERT_TRUE(ws->init(rec, wsUrl(port)));
    // init returns before the handshake, so the state is still CONNECTING until frames are pumped.
    EXPECT_EQ(ws->getReadyState(), WebSocket::State::CONNECTING);
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("open"); }));
    EXPECT_EQ(rec.stateAtOpen, int(WebSocket::State::OPEN));
    // onOpen must run on the thread that pumps frames, which is the test's main thread, not a
    // network thread.
    EXPECT_EQ(rec.thread, std::this_thread::get_id());

    ws->send("hello \xe2\x9c\x93");
    const unsigned char bytes[] = {0, 1, 2, 255, 0};
    ws->send(bytes, sizeof bytes);
    // An empty text message is sent as well, and it must still arrive as its own message.
    ws->send(std::string());
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.messages.size() == 3; }));
    EXPECT_EQ(rec.messages[0], "hello \xe2\x9c\x93");
    EXPECT_FALSE(rec.binary[0]);
    EXPECT_EQ(rec.messages[1], std::string("\0\1\2\xff\0", 5));
    EXPECT_TRUE(rec.binary[1]);
    EXPECT_EQ(rec.messages[2], "");

    // Read before close so the test can check that deleting the socket in onClose lowered the
    // count by one.
    int live = WebSocket::liveCount();
    ws->close();
    // close only starts the closing handshake; the state is CLOSING until onClose comes back.
    EXPECT_EQ(ws->getReadyState(), WebSocket::State::CLOSING);
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
    EXPECT_EQ(WebSocket::liveCount(), live - 1) << "the delegate deleted the socket in onClose";
    EXPECT_FALSE(rec.has("error"));
}

TEST(WebSocketClient, LargeMessagesSurviveFragmentation) {
    NET_REQUIRE_WS(port);
    Recorder rec;
    rec.deleteOnClose = true;
    auto* ws = new WebSocket();
    ws->init(rec, wsUrl(port));
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("open"); }));
    std::string big(1 << 20, 'x');
    // Puts a letter every 997 bytes so the content depends on position: index 0 becomes 'a', and
    // index 997 becomes 'a' + 997 % 26 = 'j'. A fragment put back in the wrong place would change
    // the message.
    for (size_t i = 0; i < big.size(); i += 997) big[i] = char('a' + i % 26);
    ws->send(big);
    // Asks the server for a 300000-byte binary reply, which the test expects as the second
    // message.
    ws->send("binary:300000");
    // Allows 20 s instead of the default 10 because about 1.3 MB has to travel.
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.messages.size() == 2; }, 20));
    EXPECT_EQ(rec.messages[0], big);
    ASSERT_EQ(rec.messages[1].size(), 300000u);
    EXPECT_TRUE(rec.binary[1]);
    EXPECT_EQ((unsigned char)rec.messages[1][257], 1);
    ws->close();
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
}

TEST(WebSocketClient, SubProtocolIsOffered) {
    NET_REQUIRE_WS(port);
    Recorder rec;
    rec.deleteOnClose = true;
    auto* ws = new WebSocket();
    // Protocols are offered in this order, and the test expects the server to pick the first.
    std::vector<std::string> protocols = {"chat.v2", "chat.v1"};
    ws->init(rec, wsUrl(port), &protocols);
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("open"); }));
    // getProtocol gives the protocol the server accepted, and the server confirms it with the
    // reply to "protocol?".
    EXPECT_EQ(ws->getProtocol(), "chat.v2");
    ws->send("protocol?");
    ASSERT_TRUE(nettest::pumpUntil([&] { return !rec.messages.empty(); }));
    EXPECT_EQ(rec.messages[0], "protocol=chat.v2");
    ws->close();
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
}

TEST(WebSocketClient, ServerCloseEndsTheSocket) {
    NET_REQUIRE_WS(port);
    Recorder rec;
    rec.deleteOnClose = true;
    auto* ws = new WebSocket();
    ws->init(rec, wsUrl(port));
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("open"); }));
    // Asks the server to close the connection with the given code; a close started by the server
    // must not report an error.
    ws->send("close:4001");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
    EXPECT_FALSE(rec.has("error"));
}

TEST(WebSocketClient, FailuresGiveErrorThenClose) {
    NET_REQUIRE_WS(port);
    const std::string urls[] = {
        "ws://127.0.0.1:" + std::to_string(nettest::refusedPort()) + "/",  // nobody listens
        wsUrl(port, "/reject"),                                           // handshake refused (403)
        "http://127.0.0.1:" + std::to_string(port) + "/",                 // not a WebSocket address
        "ws://127.0.0.1:99999/",                                          // no such port
        "ws:///nohost",
        "ws://127.0.0.1:1/a b",
    };
    // Each address fails at a different stage, yet every one must give exactly an error followed
    // by close. init's result is not checked, so the delegate is the only place the failure shows.
    // Each loop pass has its own Recorder, which outlives the socket because onClose deletes it.
    for (const std::string& url : urls) {
        Recorder rec;
        rec.deleteOnClose = true;
        auto* ws = new WebSocket();
        ws->init(rec, url);
        ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); })) << url;
        ASSERT_EQ(rec.events.size(), 2u) << url;
        EXPECT_EQ(rec.events[0], "error") << url;
        EXPECT_EQ(rec.events[1], "close") << url;
    }
}

TEST(WebSocketClient, CloseWhileConnectingStillEndsWithClose) {
    NET_REQUIRE_WS(port);
    Recorder rec;
    rec.deleteOnClose = true;
    auto* ws = new WebSocket();
    ws->init(rec, wsUrl(port));
    // close before any frame has run, while the socket is still connecting, must still end with
    // onClose and never with onOpen.
    ws->close();
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
    EXPECT_FALSE(rec.has("open"));
}

TEST(WebSocketClient, DeletingAnOpenSocketStopsEveryCallback) {
    NET_REQUIRE_WS(port);
    Recorder rec;
    int live = WebSocket::liveCount();
    auto* ws = new WebSocket();
    ws->init(rec, wsUrl(port));
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("open"); }));
    for (int i = 0; i < 20; ++i) ws->send("m" + std::to_string(i));
    // Let some echoes reach the main-thread queue, then delete at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    delete ws;
    size_t seen = rec.events.size();
    nettest::pumpFor(0.3);
    // The pending callbacks for the deleted socket are dropped and not delivered while frames run.
    EXPECT_EQ(rec.events.size(), seen) << "no delegate call after the socket is gone";
    EXPECT_EQ(WebSocket::liveCount(), live);
}

// Sockets deleted by their owner while the server closes them: each
// destructor waits for the service to let go of its socket, and the service
// often lets go of it on its own (its connection just ended) before it takes
// the deletion. Every socket is let go of once and nothing of it is touched
// afterwards (this matters most under AddressSanitizer).
TEST(WebSocketClient, SocketsDeletedWhileTheirConnectionsEnd) {
    NET_REQUIRE_WS(port);
    int live = WebSocket::liveCount();
    for (int round = 0; round < 20; ++round) {
        Recorder rec;
        std::vector<WebSocket*> sockets;
        // 48 sockets per round, over 20 rounds, give 960 chances to hit the race between the
        // server's close and the owner's delete.
        for (int i = 0; i < 48; ++i) {
            sockets.push_back(new WebSocket());
            sockets.back()->init(rec, wsUrl(port));
        }
        ASSERT_TRUE(nettest::pumpUntil(
            [&] { return std::count(rec.events.begin(), rec.events.end(), "open") == long(sockets.size()); }, 30));
        for (WebSocket* ws : sockets) ws->send("close:1000");
        // Staggered: some go before their close arrives, some as it does,
        // some after.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 100));
        for (WebSocket* ws : sockets) delete ws;
        // Each destructor has finished with its socket by the time it returns, so the live count
        // is back to its starting value at once, with no frames run.
        EXPECT_EQ(WebSocket::liveCount(), live);
        size_t seen = rec.events.size();
        nettest::pumpFor(0.05);
        EXPECT_EQ(rec.events.size(), seen) << "no delegate call after the sockets are gone";
    }
}

TEST(WebSocketClient, SendAfterCloseIsDropped) {
    NET_REQUIRE_WS(port);
    Recorder rec;
    rec.deleteOnClose = false;
    // A socket on the stack cannot be deleted by the delegate, so deleteOnClose is left false.
    WebSocket ws;
    ws.init(rec, wsUrl(port));
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("open"); }));
    ws.close();
    // A send made after close has started is dropped, and no echo ever comes back.
    ws.send("late");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
    EXPECT_EQ(ws.getReadyState(), WebSocket::State::CLOSED);
    EXPECT_TRUE(rec.messages.empty());
}

} // namespace

namespace {

// While the main loop does not run, a flooding server fills the socket's
// queue up to its bound: reading pauses, and everything still arrives, in
// order, once the loop runs again.
TEST(WebSocketClient, FloodWhileTheMainLoopStallsIsHeldBackNotQueued) {
    NET_REQUIRE_WS(port);
    Recorder rec;
    auto* ws = new WebSocket();
    ASSERT_TRUE(ws->init(rec, wsUrl(port)));
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("open"); }));
    const int n = 100000;
    // Asks the server to send n = 100000 text messages, numbered 0 to 99999.
    ws->send("flood:" + std::to_string(n));
    size_t most = 0;
    // 40 sleeps of 50 ms, 2 s in all, with no frame run, so nothing is taken off the main-thread
    // queue.
    for (int i = 0; i < 40; ++i) {  // two seconds without a frame
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        most = std::max(most, pendingMainThreadFunctions());
    }
    EXPECT_GT(most, 1000u) << "the flood did arrive";
    // The 1024 of slack above kMaxQueuedMessages leaves room for other functions on the
    // main-thread queue; going past it would mean reading did not pause.
    EXPECT_LE(most, WebSocket::kMaxQueuedMessages + 1024) << "queued while the loop stalled";
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.messages.size() >= size_t(n); }, 60));
    // Every message must be the decimal form of its index, which proves nothing was lost or
    // reordered while reading was paused. FAIL stops at the first mismatch.
    for (int i = 0; i < n; ++i)
        if (rec.messages[size_t(i)] != std::to_string(i)) FAIL() << "message " << i << " is " << rec.messages[size_t(i)];
    // Deleted without closing, since this test only checks delivery.
    delete ws;
}

} // namespace

namespace {

// A message being read shares the network's memory with every other
// transfer: with all but 1 MiB of it held elsewhere, a message of 2 MiB fails
// the connection (onError, then onClose) while a small one arrives.
TEST(WebSocketClient, AMessageLargerThanTheNetworkMayStillHoldFails) {
    NET_REQUIRE_WS(port);
    // Takes everything except 1 MiB of what the network may hold: if nothing else were held, 1 <<
    // 20 = 1048576 bytes would stay free, enough for the 1000-byte message but not for the
    // 2097152-byte one.
    const size_t elsewhere = NetMemory::kMaxHeldBytes - NetMemory::held() - (size_t(1) << 20);
    ASSERT_TRUE(NetMemory::take(elsewhere));
    Recorder rec;
    rec.deleteOnClose = true;
    auto* ws = new WebSocket();
    ASSERT_TRUE(ws->init(rec, wsUrl(port)));
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("open"); }));
    ws->send("binary:1000");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.messages.size() == 1; }));
    EXPECT_EQ(rec.messages[0].size(), 1000u);
    ws->send("binary:2097152");
    EXPECT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
    // The exact sequence shows the small message arrived and the large one failed the connection
    // with one error and then close.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "binary", "error", "close"}));
    // Once the socket has closed, held() must equal only the test's own take, which shows the
    // socket returned everything it used.
    EXPECT_EQ(NetMemory::held(), elsewhere) << "the socket gave back what it took";
    // Gives back the memory this test took so later tests see the network's full allowance.
    NetMemory::give(elsewhere);
}

} // namespace
