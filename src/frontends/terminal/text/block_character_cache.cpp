#include "frontends/terminal/text/block_character_cache.h"

namespace frontends {

BlockCharacter BlockCharacterCache::glyph(const PixelBlock& block, TextCharset charset) {
    std::uint32_t hash = 2166136261U;  // FNV-1a
    const auto mix = [&](std::uint8_t byte) { hash = (hash ^ byte) * 16777619U; };
    for (std::uint8_t row : block.rows) mix(row);
    mix(block.row_above);
    mix(block.row_below);
    mix(block.column_left);
    mix(block.column_right);
    mix(block.column_left2);
    mix(block.column_right2);
    mix(block.line_above);
    mix(block.line_below);
    mix(static_cast<std::uint8_t>(charset));
    Entry& entry = entries_[hash % entries_.size()];
    if (!entry.used || entry.charset != charset || !(entry.block == block)) {
        entry = Entry{block, charset, block_character(block, charset), true};
    }
    return entry.glyph;
}

}  // namespace frontends
