/*
 * Checks how setting texts for palette and scale are parsed, and how a screenshot's file name is
 * built from a time and a counter.
 */
#include "frontends/window/window_settings.h"

#include <gtest/gtest.h>

#include <ctime>

#include "frontends/window/window_snapshot.h"

namespace {

using frontends::WindowPalette;

TEST(WindowSettingsTest, PalettesByNameAndByColours) {
    EXPECT_EQ(frontends::parse_palette("lcd"), (WindowPalette{0x1E2A1E, 0xA8B896}));
    EXPECT_EQ(frontends::parse_palette("white"), (WindowPalette{0x000000, 0xFFFFFF}));
    EXPECT_EQ(frontends::parse_palette("ff8000,#102030"), (WindowPalette{0xFF8000, 0x102030}));
    // Two colours of exactly six hex digits are needed: one colour alone, five or seven digits, a
    // non-hex letter and an empty second colour are all refused.
    for (const char* bad : {"", "blue", "FFFFFF", "FFFFF,000000", "FFFFFF,0000000", "GGGGGG,000000", "FFFFFF,"}) {
        EXPECT_EQ(frontends::parse_palette(bad), std::nullopt) << bad;
    }
}

TEST(WindowSettingsTest, ScalesAreWholeFactorsOrFit) {
    EXPECT_EQ(frontends::parse_scale("3")->factor, 3);
    EXPECT_EQ(frontends::parse_scale("16")->factor, 16);
    EXPECT_EQ(frontends::parse_scale("fit")->mode, frontends::ScaleMode::fit);
    // 0 and 17 lie just outside the accepted factors, and "fit" is matched by case.
    for (const char* bad : {"", "0", "17", "2.5", "-1", "3x", "FIT"}) {
        EXPECT_EQ(frontends::parse_scale(bad), std::nullopt) << bad;
    }
}

TEST(WindowSettingsTest, ScreenshotNamesCarryTheLocalTimeAndACounter) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so month 11 is December.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 2;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    EXPECT_EQ(frontends::snapshot_file_name(when, 1), "quolex-20261202-090507.png");
    // The counter shows from 2 on; the first name has no suffix.
    EXPECT_EQ(frontends::snapshot_file_name(when, 2), "quolex-20261202-090507-2.png");
}

}  // namespace
