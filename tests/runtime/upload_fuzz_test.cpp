// The upload server under random bytes: random streams, frames with the
// marker and random header lengths, mutated and truncated valid frames, and
// clients that vanish mid-frame. After every round the server must still
// accept a new client and write a valid part; nothing may land outside the
// upload directory. Built into the AddressSanitizer stage.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "runtime/FileServer.h"
#include "runtime/RuntimeHelpers.h"

namespace {

std::string varint(uint64_t n) {
    std::string out;
    do {
        unsigned char b = n & 0x7f;
        n >>= 7;
        out += char(n ? (b | 0x80) : b);
    } while (n);
    return out;
}

std::string header(const std::string& path, int part, uint64_t size, int encoding, uint64_t plain = 0) {
    std::string h = "\x0a" + varint(path.size()) + path;
    h += "\x10" + varint(uint64_t(part));
    h += "\x18" + varint(1);
    h += "\x20" + varint(size);
    h += "\x28" + varint(uint64_t(encoding));
    h += "\x30" + varint(1234);
    if (plain) h += "\x48" + varint(plain);
    return h;
}

std::string frame(const std::string& hdr, const std::string& payload) {
    std::string f = "RuntimeSend:";
    f += char(1);
    f += char(0);
    f += char(hdr.size() & 0xff);
    f += char((hdr.size() >> 8) & 0xff);
    return f + hdr + payload;
}

int connectTo(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<struct sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return -1;
    }
    struct timeval tv = {20, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return s;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A new client's valid part is written and answered with result 0.
void expectServing(int port, const std::string& dir, int round) {
    int s = connectTo(port);
    ASSERT_GE(s, 0);
    std::string name = "probe/" + std::to_string(round) + ".txt";
    std::string content = "round " + std::to_string(round);
    std::string f = frame(header(name, 1, content.size(), 0), content);
    ASSERT_TRUE(runtime::sendExactly(s, f.data(), f.size()));
    // Replies for earlier garbage on other connections never reach this one.
    unsigned char head[16];
    ASSERT_TRUE(runtime::recvExactly(s, head, sizeof head)) << "round " << round;
    EXPECT_EQ(0, memcmp(head, "RuntimeSend:", 12));
    size_t len = head[14] | (head[15] << 8);
    std::string msg(len, '\0');
    ASSERT_TRUE(runtime::recvExactly(s, &msg[0], len));
    EXPECT_NE(msg.find(name), std::string::npos);
    EXPECT_EQ(content, readFile(dir + name)) << "round " << round;
    close(s);
}

TEST(UploadServer, fuzz_random_frames) {
    char tmpl[] = "/tmp/lv_upload_fuzz_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    std::string root = tmpl;
    std::string dir = root + "/uploads/";
    runtime::FileServer server;
    server.setWritePath(dir);
    server.setListenAddress("127.0.0.1");
    ASSERT_TRUE(server.listenOnPort(0));
    int port = server.listeningPort();
    ASSERT_GT(port, 0);

    std::mt19937 rng(15104);
    auto bytes = [&](size_t n) {
        std::string s(n, '\0');
        for (auto& c : s) c = char(rng() & 0xff);
        return s;
    };
    // Names whose replies do not fit the frame (cut to fit) and names deeper
    // than the limit are among them.
    std::string longName, deepName;
    for (int i = 0; i < 6; ++i) longName += std::string(200, char('a' + i)) + "/";
    longName += "\xc3\xa9\xc3\xa9.txt";
    for (int i = 0; i < 600; ++i) deepName += "d/";
    deepName += "f";
    const std::string names[] = {"a.js", "../x", "/abs", "d/../../y", "ok/z.bin", "", longName, deepName};
    for (int round = 0; round < 40; ++round) {
        int s = connectTo(port);
        ASSERT_GE(s, 0);
        // A client opens with a frame (one that does not is dropped at once,
        // tested as well every fourth round).
        std::string stream = round % 4 == 3 ? std::string() : frame(header("lead.txt", 1, 4, 0), "lead");
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            case 0:  // plain noise
                stream += bytes(rng() % 200);
                break;
            case 1:  // the marker, then a random header length and random header bytes
                stream += "RuntimeSend:" + bytes(4) + bytes(rng() % 64);
                break;
            case 2: {  // a valid frame with random bytes flipped
                std::string content = bytes(rng() % 300);
                std::string f = frame(header(names[rng() % 8], int(rng() % 3), content.size(), int(rng() % 3)), content);
                for (int m = 0; m < 3; ++m) f[rng() % f.size()] = char(rng());
                stream += f;
                break;
            }
            case 3: {  // compressed with lying sizes
                std::string content = bytes(rng() % 100);
                stream += frame(header(names[rng() % 8], 1, content.size(), 1, rng() % 5000), content);
                break;
            }
            case 4:  // a header announcing huge sizes
                stream += frame(header("h", 1, (uint64_t(1) << (20 + rng() % 44)), 1, ~uint64_t(0)), "");
                break;
            default: {  // a frame cut short
                std::string f = frame(header("cut", 1, 500, 0), bytes(500));
                stream += f.substr(0, rng() % f.size());
            }
            }
        }
        runtime::sendExactly(s, stream.data(), stream.size());
        // Half of the clients vanish at once, the others half-close and read what comes.
        if (rng() % 2) {
            shutdown(s, SHUT_WR);
            char buf[4096];
            struct timeval tv = {0, 200000};
            setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            while (recv(s, buf, sizeof buf, 0) > 0) {
            }
        }
        close(s);
        expectServing(port, dir, round);
        if (HasFatalFailure()) break;
    }
    server.stopThreads();
    // Nothing outside the upload directory.
    struct stat st;
    EXPECT_NE(0, lstat((root + "/x").c_str(), &st));
    EXPECT_NE(0, lstat((root + "/y").c_str(), &st));
    EXPECT_NE(0, lstat("/abs", &st));
    std::string cleanup = "rm -rf '" + root + "'";
    EXPECT_EQ(0, system(cleanup.c_str()));
}

// Stopping ends threads blocked in accept and in recv.
TEST(UploadServer, fuzz_stop_while_blocked) {
    char tmpl[] = "/tmp/lv_upload_stop_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    {
        runtime::FileServer idle;
        idle.setWritePath(std::string(tmpl) + "/a/");
        ASSERT_TRUE(idle.listenOnPort(0));
        idle.stopThreads();  // blocked in accept
    }
    runtime::FileServer server;
    server.setWritePath(std::string(tmpl) + "/b/");
    ASSERT_TRUE(server.listenOnPort(0));
    int s = connectTo(server.listeningPort());
    ASSERT_GE(s, 0);
    std::string partial = "RuntimeSend:";
    runtime::sendExactly(s, partial.data(), partial.size());
    usleep(100000);
    server.stopThreads();  // blocked in recv
    close(s);
    std::string cleanup = std::string("rm -rf '") + tmpl + "'";
    EXPECT_EQ(0, system(cleanup.c_str()));
}

} // namespace
