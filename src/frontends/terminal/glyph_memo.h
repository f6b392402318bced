#pragma once
// The characters of the blocks met so far: a screen repeats a few kinds of
// block (frame lines, shadows, the edges of bars) many times, from frame to
// frame too, and working one out from its lines and shades is the dear part.
// A block's character depends on nothing but its pixels, the pixels around
// it and the character set, which together are the key.

#include <array>

#include "frontends/terminal/text_blocks.h"

namespace frontends {

class GlyphMemo {
public:
    BlockGlyph glyph(const PixelBlock& block, TextCharset charset);

private:
    struct Entry {
        PixelBlock block;
        TextCharset charset = TextCharset::unicode;
        BlockGlyph glyph;
        bool used = false;
    };
    std::array<Entry, 256> entries_{};
};

}  // namespace frontends
