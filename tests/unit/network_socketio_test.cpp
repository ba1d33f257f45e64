// The engine's socket.io client against the npm socket.io server (v4).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/SocketIO.h"
#include "network_test_support.h"

using namespace cocos2d::network;

namespace {

// Turns every delegate callback into one string in events, so a test can check both which
// callbacks came and in what order. Named socket.io events arrive through dispatchToScript and are
// stored as "<name>:<data>".
struct Recorder : public SocketIO::SIODelegate {
    std::vector<std::string> events;  // "connect", "message:<d>", "<name>:<d>", "error:<d>", "close"
    void onConnect(SIOClient*) override { events.push_back("connect"); }
    void onMessage(SIOClient*, const std::string& d) override { events.push_back("message:" + d); }
    void onClose(SIOClient*) override { events.push_back("close"); }
    void onError(SIOClient*, const std::string& d) override { events.push_back("error:" + d); }
    void dispatchToScript(SIOClient*, const std::string& name, const std::string& d) override {
        events.push_back(name + ":" + d);
    }
    // Matches whole entries only, so has("message:") is true only for a message whose data is
    // empty.
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    bool hasPrefix(const std::string& p) const {
        for (auto& e : events)
            if (e.compare(0, p.size(), p) == 0) return true;
        return false;
    }
};

std::string sioUrl(int port, const std::string& path = "") { return "ws://127.0.0.1:" + std::to_string(port) + path; }

TEST(SocketIOClient, ConnectEventsSendEmitDisconnect) {
    NET_REQUIRE_SIO(port);
    Recorder rec;
    SIOClient* c = SocketIO::connect(rec, sioUrl(port));
    ASSERT_NE(c, nullptr);
    // Waits for the connect callback first, then for the welcome event the server sends after
    // connecting.
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("connect"); }));
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.hasPrefix("welcome:"); }));
    EXPECT_TRUE(rec.has("welcome:{\"hello\":\"world\"}"));

    // The test expects the server to answer a plain send with a message carrying the text prefixed
    // by "echo:", with the inner quotes kept.
    c->send("hi \"there\"");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("message:echo:hi \"there\""); }));

    // The reply shows that the JSON text reached the server as an object; the next emit shows that
    // non-JSON text arrives there as a string.
    c->emit("json", "{\"a\":[1,2],\"b\":\"x\"}");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.hasPrefix("json-reply:"); }));
    EXPECT_TRUE(rec.has("json-reply:{\"got\":{\"a\":[1,2],\"b\":\"x\"},\"type\":\"object\"}"));

    c->emit("json", "plain text");
    ASSERT_TRUE(nettest::pumpUntil(
        [&] { return rec.has("json-reply:{\"got\":\"plain text\",\"type\":\"string\"}"); }));

    c->emit("echo", "[1,2]");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("echo:[1,2]"); }));

    // An emit with empty data is expected to come back as a message with empty data, so the exact
    // entry "message:" is awaited.
    c->emit("empty", "");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("message:"); }));

    // Only the prefix is checked, because the count carried in the reply is not fixed by this
    // test.
    c->emit("count", "");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.hasPrefix("count:"); }));

    // The count is read before disconnect so that the drop by exactly one can be compared
    // afterwards.
    int live = SocketIO::liveClientCount();
    c->disconnect();
    // isClosed is already true straight after disconnect, before any frame has run; the close
    // callback only comes once the loop is pumped.
    EXPECT_TRUE(c->isClosed());
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
    // Nothing may reach the delegate after close, so close must be the last recorded event.
    EXPECT_EQ(rec.events.back(), "close");
    EXPECT_EQ(SocketIO::liveClientCount(), live - 1);
}

TEST(SocketIOClient, SameAddressSameClientAndNamespaces) {
    NET_REQUIRE_SIO(port);
    Recorder root, chat, other;
    SIOClient* a = SocketIO::connect(root, sioUrl(port));
    SIOClient* b = SocketIO::connect(other, sioUrl(port));
    // A second connect to the same address returns the existing client instead of opening a new
    // one.
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->getDelegate(), &root) << "the delegate stays the one the client was made with";
    // A different namespace on the same address gives a separate client object.
    SIOClient* c = SocketIO::connect(chat, sioUrl(port, "/chat"));
    ASSERT_NE(c, a);
    EXPECT_EQ(c->getPath(), "/chat");
    ASSERT_TRUE(nettest::pumpUntil([&] { return root.has("connect") && chat.has("connect"); }));
    c->emit("say", "hello");
    ASSERT_TRUE(nettest::pumpUntil([&] { return chat.has("said:chat:hello"); }));
    // The chat namespace's event must not leak to the root namespace's delegate.
    EXPECT_FALSE(root.hasPrefix("said:"));

    c->disconnect();
    ASSERT_TRUE(nettest::pumpUntil([&] { return chat.has("close"); }));
    // The root namespace still works on the same connection.
    a->send("still here");
    ASSERT_TRUE(nettest::pumpUntil([&] { return root.has("message:echo:still here"); }));
    a->disconnect();
    ASSERT_TRUE(nettest::pumpUntil([&] { return root.has("close"); }));
    EXPECT_TRUE(other.events.empty());
    // A new connect after the close makes a new client.
    Recorder again;
    // Once the root client has closed, connecting to the same address must build a working client
    // again, not hand back the closed one.
    SIOClient* d = SocketIO::connect(again, sioUrl(port));
    ASSERT_TRUE(nettest::pumpUntil([&] { return again.has("connect"); }));
    d->disconnect();
    ASSERT_TRUE(nettest::pumpUntil([&] { return again.has("close"); }));
}

TEST(SocketIOClient, EmitBeforeConnectIsSentAfterIt) {
    NET_REQUIRE_SIO(port);
    Recorder rec;
    // The query string sits after the root path, so this is still the root namespace with extra
    // parameters.
    SIOClient* c = SocketIO::connect(rec, sioUrl(port, "/?token=abc"));
    // Emitted before any frame has run, so before the connection exists; the reply shows the emit
    // was held and sent after connecting. The JSON string "early" comes back without its quotes,
    // while the array in the first test kept its text.
    c->emit("echo", "\"early\"");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("echo:early"); }));
    c->disconnect();
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
}

TEST(SocketIOClient, ServerSideDisconnectCloses) {
    NET_REQUIRE_SIO(port);
    Recorder rec;
    SIOClient* c = SocketIO::connect(rec, sioUrl(port));
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("connect"); }));
    // Asks the server to disconnect this client, which must end in a close with no error.
    c->emit("kick", "");
    ASSERT_TRUE(nettest::pumpUntil([&] { return rec.has("close"); }));
    EXPECT_FALSE(rec.hasPrefix("error:"));
}

TEST(SocketIOClient, RefusedNamespaceAndRefusedPortGiveErrorThenClose) {
    NET_REQUIRE_SIO(port);
    Recorder locked;
    // The server refuses this namespace, so the delegate gets exactly two events: an error
    // carrying the server's message, then close.
    SocketIO::connect(locked, sioUrl(port, "/locked"));
    ASSERT_TRUE(nettest::pumpUntil([&] { return locked.has("close"); }));
    ASSERT_EQ(locked.events.size(), 2u);
    EXPECT_EQ(locked.events[0], "error:locked out");

    Recorder refused;
    // A port with no listener still yields a client, because connecting happens later and its
    // failure is reported as an error followed by close.
    SIOClient* c = SocketIO::connect(refused, sioUrl(nettest::refusedPort()));
    ASSERT_NE(c, nullptr) << "the connection fails later, through the delegate";
    ASSERT_TRUE(nettest::pumpUntil([&] { return refused.has("close"); }));
    ASSERT_EQ(refused.events.size(), 2u);
    EXPECT_EQ(refused.events[0].compare(0, 6, "error:"), 0);
}

// Needs no test server: each of these addresses is rejected inside connect (wrong scheme, no host,
// a space in the host), nullptr is returned and the delegate is never called.
TEST(SocketIOClient, UnusableAddressesGiveNull) {
    Recorder rec;
    EXPECT_EQ(SocketIO::connect(rec, "ftp://127.0.0.1:1/"), nullptr);
    EXPECT_EQ(SocketIO::connect(rec, "ws://"), nullptr);
    EXPECT_EQ(SocketIO::connect(rec, "ws://a b/"), nullptr);
    EXPECT_TRUE(rec.events.empty());
}

} // namespace
