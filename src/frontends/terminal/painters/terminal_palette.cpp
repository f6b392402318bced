/*
 * Turns a palette's two RGB colours into one SGR escape sequence, exactly or through the
 * 256-colour palette. The caller gets the depth from colour_depth and hands it to palette_colours,
 * which writes the foreground first and then the background. At the indexed depth each colour goes
 * through a search of entries 16 to 255 for the nearest one. Nothing is kept between calls.
 */
#include "frontends/terminal/painters/terminal_palette.h"

#include <array>
#include <string_view>

namespace frontends {
namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

Rgb rgb_of(std::uint32_t rgb) {
    return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
}

// Squared, with no root taken, as only the order of distances matters.
int distance(const Rgb& a, const Rgb& b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};

// Takes 16 to 255 only: a lower index would read outside CUBE_LEVELS. Index 196 gives cube 180, so
// levels 5, 0 and 0: pure red.
Rgb colour_of_index(int index) {
    if (index >= 232) {
        const int grey = 8 + (index - 232) * 10;
        return {grey, grey, grey};
    }
    const int cube = index - 16;
    return {CUBE_LEVELS[static_cast<std::size_t>(cube / 36)], CUBE_LEVELS[static_cast<std::size_t>(cube / 6 % 6)],
            CUBE_LEVELS[static_cast<std::size_t>(cube % 6)]};
}

std::string sgr_colour(int selector, std::uint32_t rgb, ColourDepth depth) {
    const Rgb c = rgb_of(rgb);
    if (depth == ColourDepth::direct_24_bit) {
        return "\x1b[" + std::to_string(selector) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
               std::to_string(c.b) + "m";
    }
    return "\x1b[" + std::to_string(selector) + ";5;" + std::to_string(nearest_of_256(rgb)) + "m";
}

}  // namespace

ColourDepth colour_depth(const char* colorterm) {
    const std::string_view value = colorterm == nullptr ? std::string_view{} : std::string_view{colorterm};
    return value == "truecolor" || value == "24bit" ? ColourDepth::direct_24_bit : ColourDepth::indexed_256;
}

int nearest_of_256(std::uint32_t rgb) {
    const Rgb wanted = rgb_of(rgb);
    int best = 16;
    int best_distance = distance(wanted, colour_of_index(16));
    for (int index = 17; index < 256; ++index) {
        const int d = distance(wanted, colour_of_index(index));
        // On a tie the lower index stays: 0x040404 is 48 from both 16 (black) and 232 (grey 8),
        // and gives 16.
        if (d < best_distance) {
            best = index;
            best_distance = d;
        }
    }
    return best;
}

std::string palette_colours(const TerminalPalette& palette, ColourDepth depth) {
    return sgr_colour(38, palette.dark, depth) + sgr_colour(48, palette.light, depth);
}

}  // namespace frontends
