/*
 * Checks the terminal painters by decoding their output back into pixels and comparing these with
 * the Screen they were drawn from. Cell output goes through apply_to_terminal into a grid that
 * shown_pixel queries; sixel and kitty pictures go through read_sixel and read_kitty. The update
 * tests render repeatedly with one painter object, because it compares each screen with what it
 * sent before: the first render is a whole picture, an unchanged screen sends nothing, and a
 * change sends only the part around it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

#include "frontends/terminal/painters/cell_renderer.h"
#include "frontends/terminal/painters/image_band_sender.h"
#include "frontends/terminal/painters/image_encoding.h"
#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

// A screen with every kind of cell: a pseudo-random field in the top half,
// a few solid and empty bands and single pixels below.
Screen busy_screen() {
    Screen screen;
    // A fixed seed gives the same picture on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < Screen::WIDTH; ++x) {
            // The unsigned product wraps modulo 2^32. Bit 16 is used because the lowest bit of
            // such a generator merely alternates between 0 and 1.
            state = state * 1103515245u + 12345u;
            screen.set_pixel(x, y, ((state >> 16) & 1) != 0);
        }
    }
    for (int y = 120; y < 130; ++y) {
        for (int x = 0; x < 320; ++x) screen.set_pixel(x, y, true);
    }
    screen.set_pixel(639, 199, true);
    screen.set_pixel(0, 199, true);
    screen.set_pixel(401, 150, true);
    return screen;
}

// What a terminal shows after the bytes: code points by (row, column), both
// from 1, with REVERSED added for a cell drawn in reverse video.
using CellGrid = std::map<std::pair<int, int>, char32_t>;
// Bit 30 lies above the highest code point, 10FFFF, so the flag can be added to a character and
// masked off again without changing it.
constexpr char32_t REVERSED = 0x40000000;

// Follows only cursor moves (H) and reverse video (m) and skips other sequences. The grid holds
// just the cells that were written, which lets a test see which cells an update touched.
CellGrid apply_to_terminal(const std::string& bytes) {
    CellGrid grid;
    int row = 1;
    int column = 1;
    bool reversed = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            EXPECT_EQ(bytes[i + 1], '[');
            // Parameters run up to the first byte in 40h..7Eh, which names the command: in ESC [ 2
            // ; 3 H that is the H.
            std::size_t end = i + 2;
            while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
            if (bytes[end] == 'H') std::sscanf(bytes.c_str() + i + 2, "%d;%d", &row, &column);
            if (bytes[end] == 'm') {
                // The parameter string is compared as a whole, so a combined list such as "0;7"
                // leaves the reverse state as it was.
                const std::string params = bytes.substr(i + 2, end - i - 2);
                if (params == "7") reversed = true;
                if (params == "27" || params == "0" || params.empty()) reversed = false;
            }
            i = end + 1;
            continue;
        }
        char32_t cp = 0;
        int extra = 0;
        // The lead byte gives the number of continuation bytes, each adding six bits. For E2 96
        // 88: 2, then 96h, then 2588h, the full block.
        if (b < 0x80) cp = b;
        else if (b >= 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else {
            cp = b & 0x1F;
            extra = 1;
        }
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        // A later character replaces an earlier one in the same cell. Neither line wrap nor line
        // feeds are modelled, so the painter has to reach each row by a cursor move.
        grid[{row, column}] = cp | (reversed ? REVERSED : 0);
        ++column;
    }
    return grid;
}

// The dots a character shows, worked out from the Unicode charts: bit
// (row * 2 + column) set for a dark dot.
std::optional<std::uint8_t> sextant_dots(char32_t cp) {
    // The empty, left half (bits 0, 2, 4), right half (bits 1, 3, 5) and full patterns have
    // characters outside the sextant block.
    if (cp == U' ') return 0;
    if (cp == U'\u258C') return 0x15;
    if (cp == U'\u2590') return 0x2A;
    if (cp == U'\u2588') return 0x3F;
    if (cp < 0x1FB00 || cp > 0x1FB3B) return std::nullopt;
    int index = static_cast<int>(cp - 0x1FB00);
    // Counts through the patterns in order, leaving out the two halves, since the block has no
    // place for them. U+1FB14 has index 20: patterns 1 to 20 use up indexes 0 to 19, 21 is
    // skipped, and the result is 22.
    for (int pattern = 1; pattern < 63; ++pattern) {
        if (pattern == 0x15 || pattern == 0x2A) continue;
        if (index-- == 0) return static_cast<std::uint8_t>(pattern);
    }
    return std::nullopt;
}

// Braille dots 1..8: left column 1, 2, 3, 7; right column 4, 5, 6, 8.
bool braille_dot(char32_t cp, int column, int row) {
    // Indexed by row, then column, and holding bit numbers, where dot n is bit n - 1. The bottom
    // row does not continue the columns' numbering, hence a table and not a formula.
    static const int DOT_BIT[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};
    return ((cp - 0x2800) >> DOT_BIT[row][column] & 1) != 0;
}

// Valid for scale 1 with the default origin, where a cell is two pixels wide and three or four
// high. Sextant pixel (5, 7) is in row 3, column 3, at bit (7 % 3) * 2 + 5 % 2 = 3. Reverse video
// swaps dark and light, which the comparison with reversed undoes.
bool shown_pixel(const CellGrid& grid, CellMethod method, int x, int y) {
    const int dot_rows = method == CellMethod::sextant ? 3 : 4;
    auto at = grid.find({y / dot_rows + 1, x / 2 + 1});
    if (at == grid.end()) {
        ADD_FAILURE() << "no cell for pixel " << x << "," << y;
        return false;
    }
    const bool reversed = (at->second & REVERSED) != 0;
    const char32_t cp = at->second & ~REVERSED;
    if (method == CellMethod::braille) {
        // A blank may stand for a braille cell without dots. It must be handled first, because it
        // lies below the braille block that starts at 2800h.
        if (cp == U' ') return reversed;
        EXPECT_GE(cp, 0x2800u);
        return braille_dot(cp, x % 2, y % dot_rows) != reversed;
    }
    std::optional<std::uint8_t> dots = sextant_dots(cp);
    EXPECT_TRUE(dots.has_value()) << "not a sextant: " << static_cast<std::uint32_t>(cp);
    // A character that is no sextant has already been reported and counts as having no dots.
    return (dots && ((*dots >> ((y % 3) * 2 + x % 2)) & 1) != 0) != reversed;
}

TEST(TerminalCells, EveryPixelComesBackFromTheCells) {
    const Screen screen = busy_screen();
    for (CellMethod method : {CellMethod::sextant, CellMethod::braille}) {
        CellRenderer renderer(method, 1);
        std::string out;
        renderer.render(screen.data(), out);
        const CellGrid grid = apply_to_terminal(out);
        // Wrong pixels are counted and reported once, as one misplaced row could otherwise print
        // thousands of failures among 128,000 pixels.
        int wrong = 0;
        for (int y = 0; y < Screen::HEIGHT; ++y) {
            for (int x = 0; x < Screen::WIDTH; ++x) {
                if (shown_pixel(grid, method, x, y) != screen.pixel(x, y)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << (method == CellMethod::sextant ? "sextant" : "braille");
    }
}

TEST(TerminalCells, GeometryFitsTheScreen) {
    EXPECT_EQ(cell_geometry(CellMethod::sextant, 1).columns, 320);
    EXPECT_EQ(cell_geometry(CellMethod::sextant, 1).rows, 67);
    EXPECT_EQ(cell_geometry(CellMethod::braille, 1).rows, 50);
    // At scale 2 a braille cell covers 4 x 8 pixels: 640 / 4 = 160 columns and 200 / 8 = 25 rows.
    EXPECT_EQ(cell_geometry(CellMethod::braille, 2).columns, 160);
    EXPECT_EQ(cell_geometry(CellMethod::braille, 2).rows, 25);
}

TEST(TerminalCells, HalfScaleDotIsTheOrOfFourPixels) {
    Screen screen;
    // The dot covers pixels (2..3, 0..1) and only its last one is set, so sampling the first pixel
    // or taking a majority would miss it. The dot is bit 3 in braille and bit 1 in a sextant.
    screen.set_pixel(3, 1, true);  // dot (1, 0) of cell (0, 0)
    EXPECT_EQ(cell_pattern(screen.data(), CellMethod::braille, 2, 0, 0), 0x08);
    EXPECT_EQ(cell_pattern(screen.data(), CellMethod::sextant, 2, 0, 0), 0x02);
}

TEST(TerminalCells, MovingAHighlightSendsOnlyTheCellsItTouches) {
    Screen screen = busy_screen();
    CellRenderer renderer(CellMethod::sextant, 1);
    // The origin is the position of the screen's first cell, counted from 1, so a cell's row and
    // column from 0 are simply added to it.
    renderer.set_origin(2, 3);
    std::string full;
    renderer.render(screen.data(), full);

    std::string unchanged;
    renderer.render(screen.data(), unchanged);
    EXPECT_EQ(unchanged, "");

    // A menu bar: 120 x 11 pixels inverted.
    for (int y = 140; y < 151; ++y) {
        for (int x = 200; x < 320; ++x) screen.set_pixel(x, y, !screen.pixel(x, y));
    }
    std::string move;
    renderer.render(screen.data(), move);
    EXPECT_GT(move.size(), 0u);
    // The bar touches 5 rows of 60 cells, 300 of 21,440, or about one in 71. The limit of one in
    // 20 leaves room for cursor moves and reverse switches.
    EXPECT_LT(move.size() * 20, full.size()) << move.size() << " of " << full.size();
    const CellGrid grid = apply_to_terminal(move);
    for (const auto& [position, cp] : grid) {
        // Rows of cells 140/3 .. 150/3 and columns 200/2 .. 319/2, moved by the origin.
        EXPECT_GE(position.first, 46 + 2);
        EXPECT_LE(position.first, 50 + 2);
        EXPECT_GE(position.second, 100 + 3);
        EXPECT_LE(position.second, 159 + 3);
    }
}

// A small sixel reader: colour selects, runs, carriage returns, new lines.
std::vector<std::vector<int>> read_sixel(const std::string& bytes, int& width, int& height) {
    // The letter q ends the sixel introducer. The quoted raster attributes after it give the size,
    // needed before the image can be allocated; -1 marks pixels that nothing paints.
    std::size_t i = bytes.find('q');
    EXPECT_NE(i, std::string::npos);
    ++i;
    EXPECT_EQ(bytes[i], '"');
    int aspect_n = 0, aspect_d = 0;
    std::sscanf(bytes.c_str() + i + 1, "%d;%d;%d;%d", &aspect_n, &aspect_d, &width, &height);
    std::vector<std::vector<int>> image(static_cast<std::size_t>(height),
                                        std::vector<int>(static_cast<std::size_t>(width), -1));
    int colour = 0, x = 0, top = 0;
    while (i < bytes.size() && bytes[i] != '#') ++i;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\x1b') break;
        if (c == '#') {
            std::size_t end = i + 1;
            while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
                ++end;
            // Reading stops at the first semicolon, so a definition such as "#1;2;0;0;0" and a
            // plain "#1" both make 1 the current colour.
            colour = std::atoi(bytes.c_str() + i + 1);
            i = end;
            continue;
        }
        // Returns to the left edge of the same six-line band, so that another colour can be
        // painted over it; a minus sign goes on to the next band.
        if (c == '$') {
            x = 0;
            ++i;
            continue;
        }
        if (c == '-') {
            x = 0;
            top += 6;
            ++i;
            continue;
        }
        // A run such as "!12~" repeats one column 12 times. The character minus '?' is the
        // column's six dots, lowest bit on top: '~' gives 63, all six.
        int count = 1;
        if (c == '!') {
            count = std::atoi(bytes.c_str() + i + 1);
            ++i;
            while (std::isdigit(static_cast<unsigned char>(bytes[i]))) ++i;
        }
        const int value = bytes[i] - '?';
        for (int k = 0; k < count; ++k, ++x) {
            for (int bit = 0; bit < 6; ++bit) {
                if ((value >> bit & 1) && top + bit < height)
                    image[static_cast<std::size_t>(top + bit)][static_cast<std::size_t>(x)] = colour;
            }
        }
        ++i;
    }
    return image;
}

TEST(TerminalImages, SixelImageHoldsEveryPixel) {
    const Screen screen = busy_screen();
    for (int scale : {1, 2}) {
        int width = 0, height = 0;
        const auto image = read_sixel(encode_sixel(screen.data(), scale), width, height);
        // The size must be right before the loops, which index the image with it.
        ASSERT_EQ(width, 640 * scale);
        ASSERT_EQ(height, 200 * scale);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Colour 1 is black (set), colour 0 white; an unpainted pixel is wrong too.
                const int expected = screen.pixel(x / scale, y / scale) ? 1 : 0;
                const int got = image[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                if (got != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

// Characters outside the alphabet, the '=' padding among them, are skipped, and fewer than eight
// bits left at the end are dropped. "aGk=" gives 26, 6 and 36, which is 18 bits: the bytes of "hi"
// and two bits over.
std::vector<unsigned char> from_base64(const std::string& text) {
    std::vector<unsigned char> out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        if (v < 0) continue;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

TEST(TerminalImages, KittyTransmissionHoldsEveryPixel) {
    const Screen screen = busy_screen();
    const std::string bytes = encode_kitty(screen.data(), {.columns = 80, .rows = 25});
    std::string payload;
    std::string first_keys;
    bool last_seen = false;
    for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos; at = bytes.find("\x1b_G", at + 1)) {
        const std::size_t semicolon = bytes.find(';', at);
        const std::size_t end = bytes.find("\x1b\\", at);
        ASSERT_LT(semicolon, end);
        const std::string keys = bytes.substr(at + 3, semicolon - at - 3);
        if (first_keys.empty()) first_keys = keys;
        // No chunk may follow the one with m=0, which tells the terminal that the transmission is
        // complete.
        EXPECT_FALSE(last_seen);
        last_seen = keys.find("m=0") != std::string::npos;
        // The kitty protocol allows at most 4096 bytes of encoded data in a chunk.
        EXPECT_LE(end - semicolon - 1, 4096u);
        payload += bytes.substr(semicolon + 1, end - semicolon - 1);
    }
    EXPECT_TRUE(last_seen);
    EXPECT_NE(first_keys.find("f=24"), std::string::npos);
    EXPECT_NE(first_keys.find("s=640,v=200"), std::string::npos);
    EXPECT_NE(first_keys.find("c=80,r=25"), std::string::npos);
    // The data was compressed and encoded as a whole and then cut up, so the chunks are joined
    // before either step is undone.
    const std::vector<unsigned char> packed = from_base64(payload);
    std::vector<unsigned char> rgb(640 * 200 * 3);
    // Goes in as the room available and comes back as the length unpacked. Both checks are needed:
    // too much data fails in uncompress, too little shows only in the size.
    uLongf size = static_cast<uLongf>(rgb.size());
    ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    ASSERT_EQ(size, rgb.size());
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * 640 + x) * 3);
            const unsigned char expected = screen.pixel(x, y) ? 0 : 255;
            if (rgb[i] != expected || rgb[i + 1] != expected || rgb[i + 2] != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(TerminalImages, KittyThroughTmuxIsWrappedWithDoubledEscapes) {
    Screen screen;
    const std::string bytes = encode_kitty(screen.data(), {.through_tmux = true});
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // Within the wrapper each ESC is doubled, or tmux would take it for the end of its own
    // sequence.
    ASSERT_EQ(bytes.rfind("\x1bPtmux;\x1b\x1b_G", 0), 0u);
    // The doubled ESC and backslash end the kitty command, the single ones after them the tmux
    // wrapper.
    EXPECT_EQ(bytes.substr(bytes.size() - 5), std::string("\x1b\x1b\\\x1b\\"));
}

// The terminal's cursor position set by the first cursor move in `bytes`.
std::pair<int, int> first_cursor_move(const std::string& bytes) {
    int row = 0, column = 0;
    // The first sequence has to be the cursor move itself; another one ahead of it makes the check
    // fail.
    const std::size_t at = bytes.find("\x1b[");
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(std::sscanf(bytes.c_str() + at, "\x1b[%d;%dH", &row, &column), 2);
    return {row, column};
}

// The pixels are three bytes each, line by line from the top. Without a transmission that states
// its size, width and height stay 0 and rgb stays empty.
struct KittyImage {
    std::string keys;  // of the first chunk
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// The first transmission in `bytes`, decoded.
KittyImage read_kitty(const std::string& bytes) {
    KittyImage image;
    std::string payload;
    // Starting at a=T passes over delete commands sent earlier. Later chunks do not repeat that
    // key, so the search goes on with the bare introducer until m=0.
    for (std::size_t at = bytes.find("\x1b_Ga=T"); at != std::string::npos; at = bytes.find("\x1b_G", at + 1)) {
        const std::size_t semicolon = bytes.find(';', at);
        const std::size_t end = bytes.find("\x1b\\", at);
        const std::string keys = bytes.substr(at + 3, semicolon - at - 3);
        if (image.keys.empty()) image.keys = keys;
        payload += bytes.substr(semicolon + 1, end - semicolon - 1);
        if (keys.find("m=0") != std::string::npos) break;
    }
    const std::size_t s = image.keys.find("s=");
    const std::size_t v = image.keys.find("v=");
    if (s == std::string::npos || v == std::string::npos) return image;
    image.width = std::atoi(image.keys.c_str() + s + 2);
    image.height = std::atoi(image.keys.c_str() + v + 2);
    const std::vector<unsigned char> packed = from_base64(payload);
    image.rgb.resize(static_cast<std::size_t>(image.width * image.height * 3));
    uLongf size = static_cast<uLongf>(image.rgb.size());
    EXPECT_EQ(uncompress(image.rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    EXPECT_EQ(size, image.rgb.size());
    return image;
}

TEST(TerminalImages, AChangeSendsOnlyItsCellsAlignedBandHoldingTheNewPixels) {
    // Cells of 8 x 16 terminal pixels. A bar of rows 140..150 and columns
    // 203..330 inverted touches screen bytes 25..41 (x 200..335).
    struct Case {
        ImageMethod method;
        int scale;
        int row, column;    // the band's first cell, from 1
        int width, height;  // its picture pixels
    };
    // The sizes follow from whole cells: 25..41 is 17 cells, 17 * 8 = 136 pixels wide, and 50..82
    // is 33 cells, 264 pixels. Two cell rows of 16 make 32 lines in each case.
    const Case cases[] = {
        // Scale 1: rows 140..150 are cell rows 8..9 (y 128..159), x 200..335 cells 25..41.
        {ImageMethod::sixel, 1, 9, 26, 136, 32},
        {ImageMethod::kitty, 1, 9, 26, 136, 32},
        // Scale 2: rows 280..301 are cell rows 17..18 (y 272..303), x 406..661 cells 50..82.
        {ImageMethod::sixel, 2, 18, 51, 264, 32},
        {ImageMethod::kitty, 2, 18, 51, 264, 32},
    };
    for (const Case& c : cases) {
        const bool kitty = c.method == ImageMethod::kitty;
        SCOPED_TRACE((kitty ? "kitty, scale " : "sixel, scale ") + std::to_string(c.scale));
        Screen screen = busy_screen();
        ImageBandSender updater(c.method, c.scale, 8, 16, false);
        std::string full;
        updater.render(screen.data(), full);
        EXPECT_EQ(first_cursor_move(full), std::make_pair(1, 1));
        std::string unchanged;
        updater.render(screen.data(), unchanged);
        EXPECT_EQ(unchanged, "");

        for (int y = 140; y <= 150; ++y) {
            for (int x = 203; x <= 330; ++x) screen.set_pixel(x, y, !screen.pixel(x, y));
        }
        std::string band;
        updater.render(screen.data(), band);
        EXPECT_EQ(first_cursor_move(band), std::make_pair(c.row, c.column));
        // Turns the band's first cell back into picture pixels: column 26 and row 9 give x 200 and
        // y 128. Dividing by the scale below then finds the screen pixel, also for the unchanged
        // ones around the bar.
        const int x0 = (c.column - 1) * 8;
        const int y0 = (c.row - 1) * 16;
        int width = 0, height = 0;
        int wrong = 0;
        if (kitty) {
            const KittyImage image = read_kitty(band);
            width = image.width;
            height = image.height;
            // Image 1 is the whole picture. The comma keeps ids such as 10 from matching.
            EXPECT_EQ(image.keys.find("i=1,"), std::string::npos) << "the picture itself is not sent again";
            for (int y = 0; y < height && !image.rgb.empty(); ++y) {
                for (int x = 0; x < width; ++x) {
                    const unsigned char expected = screen.pixel((x0 + x) / c.scale, (y0 + y) / c.scale) ? 0 : 255;
                    // One channel is enough here, as the test of the full transmission compares
                    // all three.
                    if (image.rgb[static_cast<std::size_t>((y * width + x) * 3)] != expected) ++wrong;
                }
            }
        } else {
            const auto image = read_sixel(band, width, height);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int expected = screen.pixel((x0 + x) / c.scale, (y0 + y) / c.scale) ? 1 : 0;
                    if (image[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != expected) ++wrong;
                }
            }
        }
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TerminalImages, KittyBandsUnderANewerOneAreDeletedAndNeverPileUp) {
    Screen screen;
    ImageBandSender updater(ImageMethod::kitty, 1, 8, 16, false);
    std::string out;
    updater.render(screen.data(), out);
    EXPECT_EQ(updater.live_images(), 1u);

    // The same spot twice: the second band hides the first, which goes.
    screen.set_pixel(20, 20, true);
    // Cleared before each render, so that what is searched afterwards comes from that render
    // alone.
    out.clear();
    updater.render(screen.data(), out);
    const KittyImage first = read_kitty(out);
    ASSERT_NE(first.keys.find("i="), std::string::npos);
    const int first_id = std::atoi(first.keys.c_str() + first.keys.find("i=") + 2);
    EXPECT_GT(first_id, 1);
    // Pixels 20 and 21 lie in the same 8 x 16 cell, so the new band covers the old one completely.
    screen.set_pixel(21, 20, true);
    out.clear();
    updater.render(screen.data(), out);
    EXPECT_NE(out.find("a=d,d=I,i=" + std::to_string(first_id) + ","), std::string::npos) << out.substr(0, 200);
    // The whole picture and the newer band remain.
    EXPECT_EQ(updater.live_images(), 2u);

    // Changes all over the screen: the bands stay few, and a whole picture
    // (image 1 again) replaces them when there would be too many.
    bool whole_again = false;
    // The steps 37 and 53 scatter the pixels, so that most new bands do not hide an older one and
    // the count is pushed towards its limit.
    for (int i = 0; i < 60; ++i) {
        screen.set_pixel((i * 37) % 640, (i * 53) % 200, true);
        out.clear();
        updater.render(screen.data(), out);
        // The one added is the whole picture beneath the bands.
        EXPECT_LE(updater.live_images(), ImageBandSender::MAX_KITTY_BANDS + 1);
        if (read_kitty(out).keys.find("i=1,") != std::string::npos) whole_again = true;
    }
    EXPECT_TRUE(whole_again);
}

}  // namespace
}  // namespace frontends
