#pragma once
// The graphics services' fixed-cell fonts: 256 code page 437 glyphs each.

#include <cstdint>

namespace machine {

struct BitmapFont {
    int width = 0;   // cell width in pixels, at most 16
    int height = 0;  // cell height in pixels
    // 256 * height rows, glyph by glyph; bit (width - 1) of a row is its
    // leftmost pixel.
    const std::uint16_t* rows = nullptr;

    bool pixel(std::uint8_t code, int x, int y) const {
        if (x < 0 || x >= width || y < 0 || y >= height) return false;
        return ((rows[code * height + y] >> (width - 1 - x)) & 1U) != 0;
    }
};

extern const BitmapFont FONT_10X11_GLYPHS;
extern const BitmapFont FONT_8X8_GLYPHS;

// The font with this FontId (cell width high byte, height low byte), or null.
const BitmapFont* font_by_id(std::uint16_t font_id);

}  // namespace machine
