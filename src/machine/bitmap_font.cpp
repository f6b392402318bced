/*
 * Maps a font id to one of two glyph tables, or to null.
 */
#include "machine/bitmap_font.h"

namespace machine {

const BitmapFont* font_by_id(std::uint16_t font_id) {
    if (font_id == 0x0A0B) return &FONT_10X11_GLYPHS;
    if (font_id == 0x0808) return &FONT_8X8_GLYPHS;
    return nullptr;
}

}  // namespace machine
