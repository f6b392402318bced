// The characters of blocks met before, kept and given again.

#include "frontends/terminal/text/block_character_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace frontends {
namespace {

// Blocks of many kinds, some repeated: frame lines, shades, bars' edges and
// noise, more of them than the cache has places.
std::vector<PixelBlock> many_blocks() {
    std::vector<PixelBlock> blocks;
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1103515245U + 12345U;
        return static_cast<std::uint8_t>(state >> 16U);
    };
    for (int i = 0; i < 1500; ++i) {
        PixelBlock b;
        const std::uint8_t pick = next();
        for (std::size_t y = 0; y < 8; ++y) {
            switch (i % 4) {
                case 0: b.rows[y] = y == 3 ? 0xFF : 0x00; break;                               // a line across
                case 1: b.rows[y] = (y % 2 == 0) ? 0xAA : 0x55; break;                         // a shade
                case 2: b.rows[y] = y < static_cast<std::size_t>(pick % 8) ? 0xFF : 0; break;  // a bar's edge
                default: b.rows[y] = next(); break;                                            // noise
            }
        }
        b.row_above = i % 3 == 0 ? pick : 0;
        b.row_below = next();
        b.column_left = next();
        b.column_right = i % 5 == 0 ? 0xFF : next();
        b.column_left2 = pick;
        b.column_right2 = next();
        blocks.push_back(b);
        if (i % 7 == 0) blocks.push_back(blocks[static_cast<std::size_t>(i / 2)]);
    }
    return blocks;
}

TEST(BlockCharacterCache, GivesEachBlockItsOwnCharacterInEachSet) {
    const std::vector<PixelBlock> blocks = many_blocks();
    BlockCharacterCache cache;
    // Twice over, the second time back to front, in both sets: every answer
    // is the block's own, however the blocks share the cache's places.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            const PixelBlock& block = blocks[pass == 0 ? k : blocks.size() - 1 - k];
            for (const TextCharset charset : {TextCharset::unicode, TextCharset::ascii}) {
                ASSERT_EQ(cache.glyph(block, charset), block_character(block, charset)) << "pass " << pass << ", " << k;
            }
        }
    }
}

TEST(BlockCharacterCache, ALineIsDrawnInTheSetAskedFor) {
    PixelBlock line;
    line.rows[3] = 0xFF;
    line.column_left = 0x08;
    line.column_left2 = 0x08;
    line.column_right = 0x08;
    line.column_right2 = 0x08;
    BlockCharacterCache cache;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cache.glyph(line, TextCharset::unicode).character, U'\u2500');
        EXPECT_EQ(cache.glyph(line, TextCharset::ascii).character, U'-');
    }
}

}  // namespace
}  // namespace frontends
