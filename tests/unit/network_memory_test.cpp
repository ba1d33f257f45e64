// What the network's received bytes hold of its memory bound (NetMemory):
// a body's blocks are counted for what they reserve, before a byte is
// written to them, nothing is appended past the bound, and moving the body
// out or dropping it gives every block back.
#include <gtest/gtest.h>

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

} // namespace
