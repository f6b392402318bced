#include "frontends/terminal/text/block_character_cache.h"

#include <bit>

namespace frontends {

BlockCharacter BlockCharacterCache::glyph(const PixelBlock& block, TextCharset charset) {
    // The block's sixteen bytes as two words, mixed by multiplying.
    static_assert(sizeof(PixelBlock) == 16);
    const auto words = std::bit_cast<std::array<std::uint64_t, 2>>(block);
    std::uint64_t mixed = (words[0] * 0x9E3779B97F4A7C15ULL) ^ (words[1] * 0xC2B2AE3D27D4EB4FULL);
    mixed ^= static_cast<std::uint64_t>(charset);
    const auto hash = static_cast<std::size_t>((mixed * 0x165667B19E3779F9ULL) >> 56U);
    // Two places for each block, so that two blocks met often seldom push each other out.
    const std::size_t first = hash % entries_.size();
    const auto holds = [&](const Entry& entry) {
        return entry.used && entry.charset == charset &&
               std::bit_cast<std::array<std::uint64_t, 2>>(entry.block) == words;
    };
    for (const std::size_t at : {first, first ^ 1U}) {
        if (holds(entries_[at])) return entries_[at].glyph;
    }
    const std::size_t at = entries_[first].used && !entries_[first ^ 1U].used ? first ^ 1U : first;
    entries_[at] = Entry{block, charset, block_character(block, charset), true};
    return entries_[at].glyph;
}

}  // namespace frontends
