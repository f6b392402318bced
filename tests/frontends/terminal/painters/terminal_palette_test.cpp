// The colours a chosen palette paints in the terminal: exact where it has
// 24-bit colour, else the nearest of the 256-colour palette, worked out by hand
// from its cube (0, 95, 135, 175, 215, 255) and grey ramp (8 + 10 n).

#include "frontends/terminal/painters/terminal_palette.h"

#include <gtest/gtest.h>

namespace frontends {
namespace {

TEST(TerminalPalette, TheNearestOf256ComesFromTheCubeOrTheGreys) {
    struct Case {
        std::uint32_t rgb;
        int index;
        const char* what;
    };
    const Case cases[] = {
        {0x000000, 16, "black, the cube's first"},
        {0xFFFFFF, 231, "white, the cube's last"},
        {0xFFB000, 214, "amber: 255, 175, 0 in the cube"},
        {0x1A1000, 233, "amber's background: grey 18 is nearer than black"},
        {0x1E2A1E, 235, "lcd's ink: grey 38"},
        {0x808080, 244, "grey 128 exactly"},
        {0x33FF66, 83, "green: 0, 255, 95"},
    };
    for (const Case& c : cases) EXPECT_EQ(nearest_of_256(c.rgb), c.index) << c.what;
}

TEST(TerminalPalette, COLORTERMSaysWhether24BitColourIsThere) {
    EXPECT_EQ(colour_depth("truecolor"), ColourDepth::direct_24_bit);
    EXPECT_EQ(colour_depth("24bit"), ColourDepth::direct_24_bit);
    for (const char* other : {"", "256color", "yes"}) EXPECT_EQ(colour_depth(other), ColourDepth::indexed_256) << other;
    EXPECT_EQ(colour_depth(nullptr), ColourDepth::indexed_256);

    const TerminalPalette amber{0xFFB000, 0x1A1000};
    EXPECT_EQ(palette_colours(amber, ColourDepth::direct_24_bit), "\x1b[38;2;255;176;0m\x1b[48;2;26;16;0m");
    EXPECT_EQ(palette_colours(amber, ColourDepth::indexed_256), "\x1b[38;5;214m\x1b[48;5;233m");
}

}  // namespace
}  // namespace frontends
