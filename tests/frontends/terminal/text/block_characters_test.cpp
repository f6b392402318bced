// The characters the text method gives 8 x 8 blocks of pixels.

#include <gtest/gtest.h>

#include <string>

#include "frontends/terminal/text/block_characters.h"

namespace frontends {
namespace {

// The block with a ring of its neighbours' pixels: ten rows of ten, the
// block itself in rows and columns 1..8 ('#' dark).
PixelBlock block(const char* const (&rows)[10]) {
    PixelBlock b;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (rows[y][x] != '#') continue;
            const int bx = x - 1;
            const int by = y - 1;
            if (by == -1 && bx >= 0 && bx < 8) b.row_above = static_cast<std::uint8_t>(b.row_above | (0x80U >> bx));
            if (by == 8 && bx >= 0 && bx < 8) b.row_below = static_cast<std::uint8_t>(b.row_below | (0x80U >> bx));
            if (bx == -1 && by >= 0 && by < 8) b.column_left = static_cast<std::uint8_t>(b.column_left | (1U << by));
            if (bx == 8 && by >= 0 && by < 8) b.column_right = static_cast<std::uint8_t>(b.column_right | (1U << by));
            if (bx >= 0 && bx < 8 && by >= 0 && by < 8) {
                b.rows[static_cast<std::size_t>(by)] =
                    static_cast<std::uint8_t>(b.rows[static_cast<std::size_t>(by)] | (0x80U >> bx));
            }
        }
    }
    return b;
}

struct BlockCase {
    const char* name;
    const char* rows[10];
    BlockCharacter unicode;
    BlockCharacter ascii;
};

// clang-format off
const BlockCase CASES[] = {
    {"blank", {"..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", "..........", ".........."},
     {U' ', false}, {U' ', false}},
    {"full", {"##########", "##########", "##########", "##########", "##########",
              "##########", "##########", "##########", "##########", "##########"},
     {U' ', true}, {U' ', true}},
    {"a line going on both ways", {"..........", "..........", "..........", "..........", "##########",
                                   "..........", "..........", "..........", "..........", ".........."},
     {U'\u2500', false}, {U'-', false}},
    {"a line ending at the edge", {"..........", "..........", "..........", "..........", ".########.",
                                   "..........", "..........", "..........", "..........", ".........."},
     {U'\u2500', false}, {U'-', false}},
    {"a vertical line", {"....#.....", "....#.....", "....#.....", "....#.....", "....#.....",
                         "....#.....", "....#.....", "....#.....", "....#.....", "....#....."},
     {U'\u2502', false}, {U'|', false}},
    {"a frame's top left corner", {"..........", "..........", "..........", "..........", "....######",
                                   "....#.....", "....#.....", "....#.....", "....#.....", "....#....."},
     {U'\u250C', false}, {U'+', false}},
    {"a corner on the block's edge", {"..........", "..........", ".#########", ".#........", ".#........",
                                      ".#........", ".#........", ".#........", ".#........", ".#........"},
     {U'\u250C', false}, {U'+', false}},
    {"a tee", {"....#.....", "....#.....", "....#.....", "....#.....", "....######",
               "....#.....", "....#.....", "....#.....", "....#.....", "....#....."},
     {U'\u251C', false}, {U'+', false}},
    {"a crossing", {"....#.....", "....#.....", "....#.....", "....#.....", "##########",
                    "....#.....", "....#.....", "....#.....", "....#.....", "....#....."},
     {U'\u253C', false}, {U'+', false}},
    {"a bottom right corner", {"....#.....", "....#.....", "....#.....", "....#.....", "#####.....",
                               "..........", "..........", "..........", "..........", ".........."},
     {U'\u2518', false}, {U'+', false}},
    {"a double line", {"..........", "..........", "..........", "##########", "..........",
                       "..........", "##########", "..........", "..........", ".........."},
     {U'\u2550', false}, {U'-', false}},
    // The palmtop's window frame: two pixels outside, one inside, a gap between.
    {"a double frame side", {"##...#....", "##...#....", "##...#....", "##...#....", "##...#....",
                             "##...#....", "##...#....", "##...#....", "##...#....", "##...#...."},
     {U'\u2551', false}, {U'|', false}},
    {"a heavy line", {"..........", "..........", "..........", "..........", "##########",
                      "##########", "..........", "..........", "..........", ".........."},
     {U'\u2501', false}, {U'-', false}},
    {"the upper half", {"##########", "##########", "##########", "##########", "##########",
                        "..........", "..........", "..........", "..........", ".........."},
     {U'\u2580', false}, {U'#', false}},
    // Three eighths dark at the top: the lower five eighths block, reversed.
    {"three rows of eight at the top", {"##########", "##########", "##########", "##########", "#........#",
                                         "#........#", "#........#", "#........#", "#........#", "#........#"},
     {U'\u2585', true}, {U'#', false}},
    // (Two rows would be a heavy line.)
    {"the lower three eighths", {"..........", "..........", "..........", "..........", "..........",
                                 "..........", "##########", "##########", "##########", ".........."},
     {U'\u2583', false}, {U'#', false}},
    {"the left three quarters", {"#######...", "#######...", "#######...", "#######...", "#######...",
                                 "#######...", "#######...", "#######...", "#######...", "#######..."},
     {U'\u258A', false}, {U'#', false}},
    // Three eighths dark on the right: the left five eighths block, reversed.
    {"the right three eighths", {"......####", "......####", "......####", "......####", "......####",
                                 "......####", "......####", "......####", "......####", "......####"},
     {U'\u258B', true}, {U'#', false}},
    {"the left half", {"#####.....", "#####.....", "#####.....", "#####.....", "#####.....",
                       "#####.....", "#####.....", "#####.....", "#####.....", "#####....."},
     {U'\u258C', false}, {U'#', false}},
    {"a checker shadow", {".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#",
                          "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#."},
     {U'\u2592', false}, {U':', false}},
    {"a thin diagonal", {"..........", ".#........", "..#.......", "...#......", "....#.....",
                         ".....#....", "......#...", ".......#..", "........#.", ".........."},
     {U'\u2591', false}, {U'.', false}},
    {"a dark picture with holes", {"##########", "####.#####", "##.#######", "#####.##.#", "#.########",
                                    "###.###.##", "##########", "#.####.###", "####.#####", "##########"},
     {U'\u2593', false}, {U'#', false}},
    // The desktop's frame: a two-pixel outer line, a one-pixel inner line
    // three pixels inside it; at a corner the inner line's arm shares its
    // rows with the outer line's side.
    {"a double frame's bottom left corner", {".##...#...", ".##...#...", ".##...#...", ".##...#...", ".##...####",
                                             ".##.......", ".##.......", ".#########", ".#########", ".........."},
     {U'\u255A', false}, {U'+', false}},
    {"a double frame's bottom right corner", {"...#...##.", "...#...##.", "...#...##.", "...#...##.", "####...##.",
                                              ".......##.", ".......##.", "#########.", "#########.", ".........."},
     {U'\u255D', false}, {U'+', false}},
    {"one stray pixel", {"..........", "..........", "..........", "....#.....", "..........",
                         "..........", "..........", "..........", "..........", ".........."},
     {U' ', false}, {U' ', false}},
};
// clang-format on

TEST(TextBlocks, EachBlockGivesItsCharacter) {
    for (const BlockCase& c : CASES) {
        const PixelBlock b = block(c.rows);
        const BlockCharacter unicode = block_character(b, TextCharset::unicode);
        EXPECT_EQ(unicode, c.unicode) << c.name << ": U+" << std::hex << static_cast<std::uint32_t>(unicode.character);
        const BlockCharacter ascii = block_character(b, TextCharset::ascii);
        EXPECT_EQ(ascii, c.ascii) << c.name << ": " << static_cast<char>(ascii.character);
    }
}

// A frame two pixels wide across the edge of two blocks (x = 7 of one and
// x = 0 of the next) is one heavy line in the left block; the right block
// shows nothing of it. Where the pixels beyond (x = -2, x = 9) are set too,
// it is no such line and each block shows its own.
TEST(TextBlocks, ALineTwoPixelsWideAcrossTwoBlocksIsTheLeftOnes) {
    const char* const right_half[10] = {"##........", "##........", "##........", "##........", "##........",
                                        "##........", "##........", "##........", "##........", "##........"};
    const char* const left_half[10] = {"........##", "........##", "........##", "........##", "........##",
                                       "........##", "........##", "........##", "........##", "........##"};
    PixelBlock right = block(right_half);
    EXPECT_EQ(block_character(right, TextCharset::unicode), (BlockCharacter{U' ', false}));
    PixelBlock left = block(left_half);
    EXPECT_EQ(block_character(left, TextCharset::unicode), (BlockCharacter{U'\u2503', false}));
    right.column_left2 = 0xFF;
    EXPECT_EQ(block_character(right, TextCharset::unicode), (BlockCharacter{U'\u2502', false}));
    left.column_right2 = 0xFF;
    EXPECT_EQ(block_character(left, TextCharset::unicode), (BlockCharacter{U'\u2502', false}));
}

// The block with two columns of its neighbours' pixels on either side and
// a row above and below: ten rows of twelve, the block in rows 1..8 and
// columns 2..9.
PixelBlock wide_block(const char* const (&rows)[10]) {
    PixelBlock b;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            if (rows[y][x] != '#') continue;
            const int bx = x - 2;
            const int by = y - 1;
            const auto bit = static_cast<std::uint8_t>(1U << (by < 0 || by > 7 ? 0 : by));
            const bool inside_rows = by >= 0 && by < 8;
            if (bx >= 0 && bx < 8) {
                const auto column = static_cast<std::uint8_t>(0x80U >> bx);
                if (by == -1) b.row_above = static_cast<std::uint8_t>(b.row_above | column);
                if (by == 8) b.row_below = static_cast<std::uint8_t>(b.row_below | column);
                if (inside_rows)
                    b.rows[static_cast<std::size_t>(by)] =
                        static_cast<std::uint8_t>(b.rows[static_cast<std::size_t>(by)] | column);
            } else if (inside_rows) {
                std::uint8_t& side = bx == -2   ? b.column_left2
                                     : bx == -1 ? b.column_left
                                     : bx == 8  ? b.column_right
                                                : b.column_right2;
                side = static_cast<std::uint8_t>(side | bit);
            }
        }
    }
    return b;
}

// Where a shadow's shade (dots two pixels apart, rows offset by one) lies
// under a frame's line or beside it in the same block, the line shows with
// its corner, and a dot beyond the block's edge is no arm of the line.
// A double frame's corner under a title bar: the bar's bottom rows run
// into the frame's two lines, and the row above is dark across the gap
// between them, so the lines end there. Where that gap is clear above,
// the frame goes on up past a line that meets it.
TEST(TextBlocks, ADoubleFramesLinesGoOnOnlyWhereTheGapBetweenThemDoes) {
    struct Case {
        const char* name;
        const char* rows[10];
        char32_t unicode;
    };
    const Case cases[] = {
        {"the corner under a title bar",
         {"..########..", "##########..", "##########..", "....#...##..", "....#...##..", "....#...##..",
          "....#...##..", "....#...##..", "....#...##..", "....#...##.."},
         U'\u2557'},
        {"the frame going on up past a line",
         {"....#...##..", "##########..", "##########..", "....#...##..", "....#...##..", "....#...##..",
          "....#...##..", "....#...##..", "....#...##..", "....#...##.."},
         U'\u2563'},
    };
    for (const Case& c : cases) {
        const BlockCharacter glyph = block_character(wide_block(c.rows), TextCharset::unicode);
        EXPECT_EQ(glyph, (BlockCharacter{c.unicode, false}))
            << c.name << ": U+" << std::hex << static_cast<std::uint32_t>(glyph.character);
    }
}

TEST(TextBlocks, AFramesLineShowsThroughTheShadowBesideIt) {
    struct Case {
        const char* name;
        const char* rows[10];
        char32_t unicode;
    };
    const Case cases[] = {
        {"a bottom line with the shadow under it",
         {"............", "############", "...#.#.#.#.#", "..#.#.#.#.#.", "...#.#.#.#.#", "..#.#.#.#.#.",
          "............", "............", "............", "............"},
         U'\u2500'},
        {"a bottom right corner, the shadow beside and under it",
         {"......#.#.#.", "#######.#.#.", "...#.#.#.#.#", "..#.#.#.#.#.", "...#.#.#.#.#", "..#.#.#.#.#.",
          "............", "............", "............", "............"},
         U'\u2518'},
        {"a frame in front coming down through a bottom line and its shadow",
         {"......#.....", "#######.....", "..#.#.#.....", "...#.##.....", "..#.#.#.....", "...#.##.....",
          "......#.....", "......#.....", "......#.....", "......#....."},
         U'\u2524'},
        {"a line meeting a frame with a shadow's dot beyond it",
         {".........##.", ".........#.#", ".........##.", ".........#.#", "###########.", ".........#.#",
          ".........##.", ".........#.#", ".........##.", ".........#.#"},
         U'\u2524'},
        // A title bar's last two rows across the block, the first of a
        // shadow's dots under them at the block's edge.
        {"a heavy line with a shadow's first dot under it",
         {"############", "############", "############", "............", "............", "............",
          "............", "#.#.........", ".#..........", "#.#........."},
         U'\u2501'},
        // The error box's bottom left corner: its frame two pixels wide
        // across two blocks (x = 7 and 8), its bottom line two pixels high.
        {"a heavy corner on the block's right edge",
         {".........##.", ".........###", ".........###", "............", "............", "............",
          "............", "............", "............", "............"},
         U'\u2517'},
        {"the heavy line going on from that corner",
         {".##.........", ".###########", ".###########", "............", "............", "............",
          "............", "............", "............", "............"},
         U'\u2501'},
    };
    for (const Case& c : cases) {
        const BlockCharacter glyph = block_character(wide_block(c.rows), TextCharset::unicode);
        EXPECT_EQ(glyph, (BlockCharacter{c.unicode, false}))
            << c.name << ": U+" << std::hex << static_cast<std::uint32_t>(glyph.character);
    }
}

// A shadow lies in the blocks beside a window: where its dots alone are in
// the block, however few columns they fill, it is a shade (an eighths block
// would read as a second frame line); where a bar ends in the block beside
// them, the bar's edge is its frame's line, whether or not the line shows
// beyond the bar, in the bar's reverse video.
TEST(TextBlocks, AShadowBesideAWindowIsAShade) {
    // Rows of twelve, as wide_block reads them.
    const BlockCase cases[] = {
        {"the last two columns of a shadow",
         {".#.#........", "#.#.........", ".#.#........", "#.#.........", ".#.#........", "#.#.........",
          ".#.#........", "#.#.........", ".#.#........", "#.#........."},
         {U'\u2591', false},
         {U'.', false}},
        {"a shadow four columns wide",
         {".#.#.#......", "#.#.#.#.....", ".#.#.#......", "#.#.#.#.....", ".#.#.#......", "#.#.#.#.....",
          ".#.#.#......", "#.#.#.#.....", ".#.#.#......", "#.#.#.#....."},
         {U'\u2591', false},
         {U'.', false}},
        {"a bar's edge with the shadow beside it",
         {"######.#.#..", "#######.#.#.", "######.#.#..", "#######.#.#.", "######.#.#..", "#######.#.#.",
          "######.#.#..", "#######.#.#.", "######.#.#..", "#######.#.#."},
         {U'\u2502', true},
         {U'|', true}},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(block_character(wide_block(c.rows), TextCharset::unicode), c.unicode) << c.name;
        EXPECT_EQ(block_character(wide_block(c.rows), TextCharset::ascii), c.ascii) << c.name;
    }
}

TEST(TextBlocks, CodePage437CharactersAsUnicodeAndAscii) {
    struct Case {
        std::uint8_t code;
        char32_t unicode;
        char32_t ascii;
    };
    const Case cases[] = {{'A', U'A', U'A'},       {' ', U' ', U' '},       {0x10, U'\u25BA', U'>'},
                          {0x9C, U'\u00A3', U'?'}, {0xC9, U'\u2554', U'+'}, {0xB3, U'\u2502', U'|'},
                          {0xDB, U'\u2588', U'#'}, {0xE1, U'\u00DF', U'?'}, {0x00, U' ', U' '}};
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_character(c.code, TextCharset::unicode), c.unicode) << static_cast<int>(c.code);
        EXPECT_EQ(cp437_character(c.code, TextCharset::ascii), c.ascii) << static_cast<int>(c.code);
    }
}

}  // namespace
}  // namespace frontends
