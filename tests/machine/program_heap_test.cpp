// The program's memory: what each block costs, that blocks never overlap,
// and that frees of anything but a live block change nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/program_heap.h"

namespace {

using machine::ProgramHeap;

// What the test remembers of one allocation: where it lies, the size asked for and the byte
// written over it, so that damage done by another block can be seen later.
struct Block {
    std::uint8_t* at = nullptr;
    std::size_t bytes = 0;
    std::uint8_t fill = 0;
};

// A block of size 0 has no byte to compare and counts as intact.
bool intact(const Block& b) {
    for (std::size_t i = 0; i < b.bytes; ++i)
        if (b.at[i] != b.fill) return false;
    return true;
}

TEST(ProgramHeapBlocks, MixedSizesKeepTheirBytesAndTheirCharges) {
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 100, 255, 256, 257, 4000};
    // One round asks for 4917 bytes, so 300 rounds ask for 1,475,100; the 4 MB budget leaves ample
    // room for what each block costs on top.
    ProgramHeap heap(4 * 1024 * 1024);
    std::vector<Block> blocks;
    std::size_t charged = 0;
    for (int round = 0; round < 300; ++round) {
        for (std::size_t bytes : sizes) {
            auto* at = static_cast<std::uint8_t*>(heap.allocate(bytes));
            ASSERT_NE(at, nullptr) << bytes;
            // The fill steps by 7 modulo 256: block 0 gets 1, block 1 gets 8, block 37 gets 4 (260
            // - 256). As 7 is odd, 256 blocks in a row all differ, so a write that strays into a
            // neighbour shows.
            Block b{at, bytes, static_cast<std::uint8_t>(blocks.size() * 7 + 1)};
            std::memset(at, b.fill, bytes);
            blocks.push_back(b);
            charged += ProgramHeap::cost(bytes);
        }
    }
    EXPECT_EQ(heap.used(), charged);
    EXPECT_EQ(heap.blocks(), blocks.size());
    // Checked after the last block is filled, because an overlap damages the older block only once
    // the newer one is written.
    for (const Block& b : blocks) ASSERT_TRUE(intact(b)) << b.bytes;

    // Every other block back; the rest keep their bytes, and the freed
    // room serves new blocks of the same sizes.
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        heap.free(blocks[i].at);
        charged -= ProgramHeap::cost(blocks[i].bytes);
    }
    EXPECT_EQ(heap.used(), charged);
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        auto* at = static_cast<std::uint8_t*>(heap.allocate(blocks[i].bytes));
        ASSERT_NE(at, nullptr);
        std::memset(at, 0xEE, blocks[i].bytes);
        blocks[i] = Block{at, blocks[i].bytes, 0xEE};
        charged += ProgramHeap::cost(blocks[i].bytes);
    }
    EXPECT_EQ(heap.used(), charged);
    for (const Block& b : blocks) ASSERT_TRUE(intact(b)) << b.bytes;

    heap.release_all();
    EXPECT_EQ(heap.used(), 0u);
    EXPECT_EQ(heap.blocks(), 0u);
    void* again = heap.allocate(40);
    // The heap must be usable again after release_all, with the charge counted from zero.
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(heap.used(), ProgramHeap::cost(40));
}

TEST(ProgramHeapBlocks, FreeingAnythingButALiveBlockChangesNothing) {
    ProgramHeap heap(64 * 1024);
    auto* small = static_cast<char*>(heap.allocate(40));
    auto* large = static_cast<char*>(heap.allocate(1000));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    const std::size_t used = heap.used();
    int on_stack = 0;
    // The offsets of 16 keep the alignment a real block could have, while small + 1 breaks it; all
    // three point into live blocks but not at their starts.
    void* strangers[] = {nullptr, &on_stack, small + 16, small + 1, large + 16};
    for (void* p : strangers) {
        heap.free(p);
        EXPECT_EQ(heap.used(), used);
        EXPECT_EQ(heap.blocks(), 2u);
    }
    // The second free of each pointer must deduct nothing, or the counts would not end at exactly
    // 0.
    heap.free(small);
    heap.free(small);
    heap.free(large);
    heap.free(large);
    EXPECT_EQ(heap.used(), 0u);
    EXPECT_EQ(heap.blocks(), 0u);
}

// Blocks of an earlier run are no blocks of this one: freeing one where
// nothing of this run lies changes nothing.
TEST(ProgramHeapBlocks, ABlockFromBeforeReleaseAllIsNoLongerLive) {
    ProgramHeap heap(64 * 1024);
    std::vector<void*> old_blocks;
    old_blocks.reserve(50);
    for (int i = 0; i < 50; ++i) old_blocks.push_back(heap.allocate(40));
    heap.release_all();
    std::vector<char*> fresh;
    for (int i = 0; i < 5; ++i) {
        fresh.push_back(static_cast<char*>(heap.allocate(40)));
        std::memset(fresh.back(), i + 1, 40);
    }
    const std::size_t used = heap.used();
    // The first ten old blocks are skipped because the five fresh ones may have been given the
    // same addresses, and freeing those would be a valid free.
    for (std::size_t i = 10; i < old_blocks.size(); ++i) heap.free(old_blocks[i]);
    EXPECT_EQ(heap.used(), used);
    EXPECT_EQ(heap.blocks(), 5u);
    // Had any been taken back, these would now be handed out twice.
    std::vector<char*> more;
    for (int i = 0; i < 45; ++i) {
        more.push_back(static_cast<char*>(heap.allocate(40)));
        std::memset(more.back(), 0x77, 40);
    }
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 40; ++j) ASSERT_EQ(fresh[static_cast<std::size_t>(i)][j], static_cast<char>(i + 1));
    }
    EXPECT_EQ(heap.blocks(), 50u);
}

TEST(ProgramHeapBlocks, ABlockThatDoesNotFitIsRefused) {
    // The budget is exactly the cost of the two blocks that are to fit, so the refused request in
    // between must not use up any of it.
    ProgramHeap heap(ProgramHeap::cost(40) + ProgramHeap::cost(100));
    EXPECT_NE(heap.allocate(40), nullptr);
    EXPECT_EQ(heap.allocate(113), nullptr);  // 144 bytes against 128 left
    EXPECT_NE(heap.allocate(100), nullptr);
    // Even a block of 0 bytes has a cost, so it is refused once the budget is used up.
    EXPECT_EQ(heap.allocate(0), nullptr);
    EXPECT_EQ(heap.used(), heap.budget());
}

}  // namespace
