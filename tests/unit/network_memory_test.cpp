// What the network's received bytes hold of its memory bound (NetMemory):
// a body's blocks are counted for what they reserve, before a byte is
// written to them, nothing is appended past the bound, and moving the body
// out or dropping it gives every block back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/NetService.h"

using namespace cocos2d::network;

namespace {

// Bytes whose order shows in every position.
std::string pattern(size_t n, size_t from) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char((from + i) * 131 % 251);
    return s;
}

TEST(ReceivedBytes, ReservedBlocksAreHeldAndBounded) {
    const size_t before = NetMemory::held();
    ReceivedBytes body;
    std::string expected;
    // Pieces as libcurl and the decoder hand them, a few larger than a block.
    const size_t pieces[] = {1, 16384, 16383, 2, 32768, 100000, 7, 1 << 20, 3 << 20, 5, 16384, 9 << 20};
    for (size_t n : pieces) {
        std::string piece = pattern(n, expected.size());
        ASSERT_EQ(body.append(piece.data(), piece.size()), ReceivedBytes::Refusal::NONE) << n;
        expected += piece;
        EXPECT_EQ(body.size(), expected.size());
        EXPECT_EQ(NetMemory::held() - before, body.reserved()) << "what the blocks reserve is held";
        EXPECT_GE(body.reserved(), body.size());
        // A block is never larger than what came before it, nor than 4 MiB
        // (or the piece it was made for): the room left stays in proportion.
        EXPECT_LE(body.reserved() - body.size(), std::max<size_t>({body.size(), size_t(4) << 20, n}) + 16384) << n;
    }
    std::vector<char> out(3, 'x');
    HeldBytes holder;
    ASSERT_TRUE(holder.holdTotal(100));
    ASSERT_EQ(body.moveTo(&out, &holder), ReceivedBytes::Refusal::NONE);
    EXPECT_EQ(std::string(out.begin(), out.end()), expected);
    EXPECT_EQ(out.capacity(), expected.size()) << "the body delivered reserves what it holds";
    EXPECT_EQ(holder.bytes(), 100 + expected.size()) << "its holder holds it now";
    EXPECT_EQ(body.size(), 0u);
    EXPECT_EQ(body.reserved(), 0u) << "every block was given back";
    EXPECT_EQ(NetMemory::held() - before, holder.bytes());
    holder.reset();
    EXPECT_EQ(NetMemory::held(), before);
}

TEST(ReceivedBytes, NothingIsAppendedPastTheBound) {
    const size_t before = NetMemory::held();
    const size_t left = 200 * 1024;
    const size_t elsewhere = NetMemory::kMaxHeldBytes - before - left;
    ASSERT_TRUE(NetMemory::take(elsewhere));
    {
        ReceivedBytes body;
        std::string piece = pattern(10000, 0);
        size_t appended = 0;
        while (body.append(piece.data(), piece.size()) == ReceivedBytes::Refusal::NONE) appended += piece.size();
        EXPECT_EQ(body.size(), appended) << "a refused piece leaves nothing of it";
        EXPECT_LE(body.reserved(), left);
        EXPECT_GT(body.size() + 2 * piece.size() + 16384, left / 2) << "the body took what was left";
        EXPECT_EQ(NetMemory::held(), before + elsewhere + body.reserved());
        // Moving it out needs no more than it holds, block by block.
        std::vector<char> out;
        HeldBytes holder;
        EXPECT_EQ(body.moveTo(&out, &holder), ReceivedBytes::Refusal::NONE);
        EXPECT_EQ(out.size(), appended);
        body.clear();
    }
    EXPECT_EQ(NetMemory::held(), before + elsewhere) << "dropped: every block given back";
    NetMemory::give(elsewhere);
}

// A body whose length was told: one piece, grown as the bytes come, never
// past the length told, held for what it maps; the bytes stay in order
// across every growth.
TEST(ContiguousBytes, GrowsWithWhatCameWithinTheLengthTold) {
    const size_t before = NetMemory::held();
    const size_t told = (9 << 20) + 1234;
    {
        ContiguousBytes body(told);
        EXPECT_EQ(body.reserved(), 0u) << "nothing is reserved for the length told";
        std::string expected;
        const size_t pieces[] = {1, 1024, 16384, 3, 65536, 100000, 7, 1 << 20, 3 << 20, 5, 16384};
        for (size_t n : pieces) {
            std::string piece = pattern(n, expected.size());
            ASSERT_EQ(body.append(piece.data(), piece.size()), ContiguousBytes::Refusal::NONE) << n;
            expected += piece;
            ASSERT_EQ(body.size(), expected.size());
            EXPECT_EQ(NetMemory::held() - before, body.reserved()) << "what it maps is held";
            // At most 16 KiB, twice what came, or 4 MiB more than what came.
            EXPECT_LE(body.reserved(), std::max<size_t>(16384, std::min(2 * body.size() + 4096, body.size() + (4 << 20) + 4096)))
                << n;
            EXPECT_TRUE(std::string(reinterpret_cast<const char*>(body.data()), body.size()) == expected)
                << "the bytes after " << n;
        }
        std::string rest = pattern(told - expected.size(), expected.size());
        ASSERT_EQ(body.append(rest.data(), rest.size()), ContiguousBytes::Refusal::NONE);
        EXPECT_EQ(body.size(), told);
        EXPECT_EQ(body.reserved(), (told + 4095) & ~size_t(4095)) << "never more than the length told";
        EXPECT_EQ(body.append("x", 1), ContiguousBytes::Refusal::NETWORK_MEMORY) << "not a byte past it";
        EXPECT_EQ(body.size(), told);
    }
    EXPECT_EQ(NetMemory::held(), before) << "given back whole";

    // A claim of 60 MiB and 1 KiB sent: 16 KiB.
    ContiguousBytes claimed(60 << 20);
    std::string kib(1024, 'c');
    ASSERT_EQ(claimed.append(kib.data(), kib.size()), ContiguousBytes::Refusal::NONE);
    EXPECT_EQ(claimed.reserved(), 16384u);
}

TEST(ContiguousBytes, NothingIsAppendedPastTheBound) {
    const size_t before = NetMemory::held();
    const size_t left = 200 * 1024;
    const size_t elsewhere = NetMemory::kMaxHeldBytes - before - left;
    ASSERT_TRUE(NetMemory::take(elsewhere));
    {
        ContiguousBytes body(size_t(64) << 20);
        std::string piece = pattern(10000, 0);
        size_t appended = 0;
        while (body.append(piece.data(), piece.size()) == ContiguousBytes::Refusal::NONE) appended += piece.size();
        EXPECT_EQ(body.size(), appended) << "a refused piece leaves nothing of it";
        EXPECT_LE(body.reserved(), left);
        EXPECT_GT(body.size() + piece.size(), left / 4) << "the body took what was left";
        EXPECT_EQ(NetMemory::held(), before + elsewhere + body.reserved());
        std::string kept(reinterpret_cast<const char*>(body.data()), body.size());
        for (size_t at = 0; at < appended; at += piece.size())
            ASSERT_EQ(kept.compare(at, piece.size(), piece), 0) << "the piece at " << at;
    }
    EXPECT_EQ(NetMemory::held(), before + elsewhere);
    NetMemory::give(elsewhere);
}

} // namespace
