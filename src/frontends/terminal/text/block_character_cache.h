#pragma once
// The characters of the blocks met so far: a screen repeats a few kinds of
// block (frame lines, shadows, the edges of bars) many times, from frame to
// frame too, and working one out from its lines and shades is the dear part.
// A block's character depends on nothing but its pixels, the pixels around
// it and the character set, which together are the key.

#include <array>

#include "frontends/terminal/text/block_characters.h"

namespace frontends {

class BlockCharacterCache {
public:
    BlockCharacter glyph(const PixelBlock& block, TextCharset charset);

private:
    struct Entry {
        PixelBlock block;
        TextCharset charset = TextCharset::unicode;
        BlockCharacter glyph;
        bool used = false;
    };
    std::array<Entry, 256> entries_{};
};

}  // namespace frontends
