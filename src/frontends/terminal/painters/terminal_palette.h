#pragma once
// The colours the text and cell methods paint. By default none at all: the
// terminal's own foreground and background, reverse video for the inverted,
// so that the picture fits the user's theme and reads the same through tmux
// into any outer terminal. A palette chosen (--palette) paints its two
// colours: 24-bit where the terminal says it has them (COLORTERM), else the
// nearest of the 256-colour palette's fixed colours.

#include <cstdint>
#include <string>

namespace frontends {

struct TerminalPalette {
    std::uint32_t dark = 0;   // RGB of a set pixel: the text's colour
    std::uint32_t light = 0;  // RGB of a clear pixel: the background
};

enum class ColourDepth { indexed_256, direct_24_bit };

// From the value of COLORTERM (nullptr when unset).
ColourDepth colour_depth(const char* colorterm);

// The nearest of the 256-colour palette's colour cube and grey ramp (16 to
// 255); the first sixteen are left out, as themes change them.
int nearest_of_256(std::uint32_t rgb);

// The SGR sequence that sets the palette's colours as foreground and background.
std::string palette_colours(const TerminalPalette& palette, ColourDepth depth);

}  // namespace frontends
