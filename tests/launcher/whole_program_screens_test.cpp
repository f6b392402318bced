// What the whole program draws, through the `quolex` command and its
// screenshots: hot keys and scrolling, a sub-menu closed with Esc, the
// title bar with its clock, and the start screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/drive_folder.h"
#include "support/pbm_picture.h"
#include "support/run_quolex.h"

namespace {

namespace fs = std::filesystem;
using test_support::PbmPicture;
using test_support::read_pbm;
using test_support::QuolexRun;

const std::string BANNER =
    "Quolex 0.1 - menu shell for the palmtop\n"
    "Screen toolkit: windows, menus and message boxes\n";

struct Drive {
    test_support::DriveFolder c{"screens_c"};

    void write(const std::string& name, const std::string& bytes) const { c.write(name, bytes); }
    std::string read(const std::string& name) const { return c.read(name); }
    fs::path shot(const std::string& name) const { return c / name; }

    QuolexRun run(const std::vector<std::string>& extra, const std::vector<std::string>& program_args = {}) const {
        std::vector<std::string> args = {"--once",  "--display",          "none", "--drive", "c=" + c.string(),
                                         "--clock", "2004-06-23 13:05:09"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!program_args.empty()) {
            args.emplace_back("--");
            args.insert(args.end(), program_args.begin(), program_args.end());
        }
        return test_support::run_quolex(args);
    }

    // The palmtop's settings file: format indices at 12 and 14, the picture
    // path at 18, three 30-byte text fields from 98.
    void write_settings(int date_format, int time_format, const std::string& picture = "",
                        const std::vector<std::string>& lines = {}) const {
        std::string bytes(256, '\0');
        bytes[12] = static_cast<char>(date_format);
        bytes[14] = static_cast<char>(time_format);
        bytes.replace(18, picture.size(), picture);
        for (std::size_t j = 0; j < lines.size(); ++j) bytes.replace(98 + 30 * j, lines[j].size(), lines[j]);
        write("_DAT/SETUP.ENV", bytes);
    }
};

std::string rows_of(const PbmPicture& p, int x0, int y0, int x1, int y1) {
    std::string out;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) out += p.pixel(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// A text drawn clear on a set band, in 8 x 8 cells from (x, 1): a space
// cell stays solid, every other cell shows some clear pixels.
void expect_band_text(const PbmPicture& p, int x, const std::string& text) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const int cx = x + 8 * static_cast<int>(k);
        const int set = p.count_set(cx, 1, cx + 7, 8);
        if (text[k] == ' ') {
            EXPECT_EQ(set, 64) << "cell " << k << " of \"" << text << "\" at x = " << cx;
        } else {
            EXPECT_LT(set, 64) << "cell " << k << " ('" << text[k] << "') of \"" << text << "\" at x = " << cx;
        }
    }
}

int solid_rows(int x0, int x1, int y0, int y1) { return (x1 - x0 + 1) * (y1 - y0 + 1); }

// ---------------------------------------------------------------- hot keys

TEST(WholeProgramScreens, TwoItemsWithTheSameHotKeyTakeTheLowerIndex) {
    const struct {
        const char* keys;
        const char* command;
    } cases[] = {{"a", "ALPHA"}, {"A", "ALPHA"}, {"Down Down a", "ALPHA"}, {"End b", "BETA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Drive d;
        d.write("QUOLEX.INI", "[MSDOS]\n&Beta=beta\n&Alpha=alpha\n&Also=also\n");
        const QuolexRun r = d.run({"--keys", c.keys});
        EXPECT_EQ(r.exit_status, 51) << r.err;
        EXPECT_EQ(d.read("-1.BAT"), std::string("@ECHO OFF\r\n") + c.command + "\r\nC:\r\ncd \\\r\nm\r\n");
    }
}

// Fourteen items "&a-entry" to "&n-entry" (7 characters shown: 114 pixels,
// with the scroll column W = 123). Opened at (0, 10), ten fit: the window
// spans (0, 10) to (124, 181), row r of the client covers y 11 + 17r to
// 27 + 17r, the scroll column's edge is x = 115 and its arrows x 116..123.
// Item 12 ("&m-entry") opens a sub-menu of one item.
std::string fourteen_items() {
    std::string ini = "[MSDOS]\n";
    for (char letter = 'a'; letter <= 'n'; ++letter) {
        ini += std::string("&") + letter + "-entry=";
        ini += letter == 'm' ? std::string("*") : std::string("cmd") + letter;
        ini += "\n";
    }
    ini += "[&m-entry]\n&z-inner=inner\n";
    return ini;
}

int row_top(int row) { return 11 + 17 * row; }

const char* const ARROW_UP =
    "########\n"
    "###..###\n"
    "##....##\n"
    "#......#\n"
    "###..###\n"
    "###..###\n"
    "###..###\n"
    "########\n";
const char* const ARROW_DOWN =
    "########\n"
    "###..###\n"
    "###..###\n"
    "###..###\n"
    "#......#\n"
    "##....##\n"
    "###..###\n"
    "########\n";

// Columns 1..20 of a row (left of the text at x = 21) are solid only when
// that row is highlighted.
void expect_highlight_only_on(const PbmPicture& p, int highlighted_row) {
    for (int row = 0; row < 10; ++row) {
        const int y = row_top(row);
        EXPECT_EQ(p.count_set(1, y, 20, y + 16), row == highlighted_row ? solid_rows(1, 20, y, y + 16) : 0)
            << "row " << row;
    }
}

TEST(WholeProgramScreens, UpFromTheFirstItemWrapsToTheLastAndScrolls) {
    Drive d;
    d.write("QUOLEX.INI", fourteen_items());
    const fs::path up = d.shot("up.pbm");
    const fs::path down = d.shot("down.pbm");
    const QuolexRun r = d.run({"--keys", "Up shot:" + up.string() + " Down shot:" + down.string() + " Esc"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, BANNER);
    const PbmPicture a = read_pbm(up);
    const PbmPicture b = read_pbm(down);
    ASSERT_TRUE(a.valid() && b.valid());

    // Up: item 13 highlighted, items 4 to 13 shown, item 13 on the last row.
    expect_highlight_only_on(a, 9);
    EXPECT_EQ(rows_of(a, 116, 11, 123, 18), ARROW_UP);  // top is 4: the up arrow
    // The last item on the last row: no down arrow, its bar runs on solid.
    EXPECT_EQ(a.count_set(116, 164, 123, 180), solid_rows(116, 123, 164, 180));
    EXPECT_EQ(a.count_set(115, 11, 115, 180), 170);  // the scroll column's edge
    EXPECT_EQ(a.count_set(0, 10, 0, 181), 172);      // the frame's left
    EXPECT_EQ(a.count_set(124, 10, 124, 181), 172);  // and right

    // Down from the last item: back to item 0 at the top, items 0 to 9 shown.
    expect_highlight_only_on(b, 0);
    EXPECT_EQ(b.count_set(116, 11, 123, 27), solid_rows(116, 123, 11, 27));  // no up arrow
    EXPECT_EQ(rows_of(b, 116, 173, 123, 180), ARROW_DOWN);
    EXPECT_EQ(b.count_set(116, 164, 123, 172), 0);
}

TEST(WholeProgramScreens, HotKeyBeyondTheShownRowsScrollsToItsItem) {
    Drive d;
    d.write("QUOLEX.INI", fourteen_items());
    const fs::path shot = d.shot("m.pbm");
    // 'm' picks item 12, a sub-menu: the list scrolls (top 3, item 12 on
    // row 9) and the sub-menu opens; 'z' then picks its only entry.
    const QuolexRun r = d.run({"--keys", "m shot:" + shot.string() + " z"});
    EXPECT_EQ(r.exit_status, 51) << r.err;
    EXPECT_EQ(d.read("-1.BAT"), "@ECHO OFF\r\nINNER\r\nC:\r\ncd \\\r\nm\r\n");
    const PbmPicture p = read_pbm(shot);
    ASSERT_TRUE(p.valid());
    expect_highlight_only_on(p, 9);
    EXPECT_EQ(rows_of(p, 116, 11, 123, 18), ARROW_UP);
    // The sub-menu, asked for at (21, 180), moves up by its one item to
    // y = 163: window (21, 163) to (136, 181), its item highlighted.
    EXPECT_EQ(p.count_set(21, 163, 136, 163), 116);
    EXPECT_EQ(p.count_set(21, 163, 21, 181), 19);
    EXPECT_EQ(p.count_set(22, 164, 41, 180), solid_rows(22, 41, 164, 180));
}

// ------------------------------------------------------------ Esc and back

TEST(WholeProgramScreens, EscInASubMenuRestoresTheParentsPixels) {
    Drive d;
    // Parent: "Open", "Quit" (4 characters: W = 84), window (0, 10) to
    // (85, 45), shadow to (91, 49). The sub-menu opens at (21, 27): W = 204
    // for "Inner long entry", window (21, 27) to (226, 62), shadow to (232, 66).
    d.write("QUOLEX.INI", "[MSDOS]\n&Open=*\n&Quit=quit\n[&Open]\n&Inner long entry=inner\nSecond entry=second\n");
    const fs::path before = d.shot("before.pbm");
    const fs::path open = d.shot("open.pbm");
    const fs::path after = d.shot("after.pbm");
    const QuolexRun r = d.run({"--keys", "shot:" + before.string() + " Enter shot:" + open.string() +
                                             " Esc shot:" + after.string() + " Esc"});
    // The second Esc leaves the top menu.
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, BANNER);
    EXPECT_FALSE(fs::exists(d.c / "-1.BAT"));
    const PbmPicture p = read_pbm(before);
    const PbmPicture o = read_pbm(open);
    const PbmPicture a = read_pbm(after);
    ASSERT_TRUE(p.valid() && o.valid() && a.valid());

    EXPECT_EQ(o.count_set(21, 27, 226, 27), 206);                        // the sub-menu's top edge
    EXPECT_EQ(o.count_set(226, 27, 226, 62), 36);                        // and its right edge
    EXPECT_EQ(o.count_set(22, 28, 41, 44), solid_rows(22, 41, 28, 44));  // its first item highlighted

    // After Esc: nothing right of the parent's shadow, the shadow a
    // checkerboard (set where x + y is odd), the parent's first item still
    // highlighted, and below the title band the screen as before the sub-menu.
    EXPECT_EQ(a.count_set(92, 10, 239, 199), 0);
    EXPECT_EQ(a.count_set(86, 10, 91, 13), 0);
    for (int y = 14; y <= 49; ++y) {
        for (int x = 86; x <= 91; ++x) EXPECT_EQ(a.pixel(x, y), (x + y) % 2) << x << "," << y;
    }
    for (int y = 46; y <= 49; ++y) {
        EXPECT_EQ(a.pixel(5, y), 0) << y;
        for (int x = 6; x <= 85; ++x) EXPECT_EQ(a.pixel(x, y), (x + y) % 2) << x << "," << y;
    }
    EXPECT_EQ(a.count_set(1, 11, 20, 27), solid_rows(1, 20, 11, 27));
    EXPECT_EQ(a.count_set(1, 28, 20, 44), 0);
    EXPECT_EQ(rows_of(a, 0, 10, 639, 199), rows_of(p, 0, 10, 639, 199));
}

// ---------------------------------------------------------------- title bar

struct ClockCase {
    int date_format;
    int time_format;
    const char* text;  // 13:05:09 on 23 June 2004
};

TEST(WholeProgramScreens, ClockTextEndsAtTheLastCellInEveryFormat) {
    const ClockCase cases[] = {
        {3, 2, " 06/23/04 13:05:09"},
        {0, 0, " 23-Jun-04  1:05:09 pm"},
        {1, 9, " 23-Jun 13h05m"},
        {6, 5, " 04-06-23 13h05m09s"},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.text);
        Drive d;
        d.write("QUOLEX.INI", "[MSDOS]\n&Edit=edit\n");
        d.write_settings(c.date_format, c.time_format);
        const fs::path shot = d.shot("clock.pbm");
        const QuolexRun r = d.run({"--keys", "shot:" + shot.string() + " Esc"});
        EXPECT_EQ(r.exit_status, 0) << r.err;
        const PbmPicture p = read_pbm(shot);
        ASSERT_TRUE(p.valid());
        const int length = static_cast<int>(std::string(c.text).size());
        const int start = 637 - 8 * length;
        // The clock's area from x = 455 is band-coloured up to the text,
        // the text's cells end at x = 636, the band at 638.
        EXPECT_EQ(p.count_set(455, 0, start - 1, 9), solid_rows(455, start - 1, 0, 9));
        EXPECT_EQ(p.count_set(455, 0, 638, 0), 184);
        EXPECT_EQ(p.count_set(455, 9, 638, 9), 184);
        EXPECT_EQ(p.count_set(637, 0, 638, 9), 20);
        EXPECT_EQ(p.count_set(639, 0, 639, 9), 0);
        expect_band_text(p, start, c.text);
    }
}

TEST(WholeProgramScreens, TitleBarShowsTheAppointmentLeftAndTheSectionCentred) {
    Drive d;
    d.write("QUOLEX.INI", "[Programs and tools]\n&Run=run\n");
    d.write_settings(3, 2);
    const fs::path shot = d.shot("title.pbm");
    const QuolexRun r =
        d.run({"--alarm", "2004-06-23 14:30", "--keys", "shot:" + shot.string() + " Esc"}, {"c", "Programs and tools"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    const PbmPicture p = read_pbm(shot);
    ASSERT_TRUE(p.valid());
    // "Appt: 06/23/04 14:30:00" (23 cells from x = 1, to 184); the section
    // name (18 characters) from (639 - 144) / 2 = 247 to 390.
    EXPECT_EQ(p.count_set(0, 0, 0, 9), 10);
    expect_band_text(p, 1, "Appt: 06/23/04 14:30:00");
    EXPECT_EQ(p.count_set(185, 0, 246, 9), solid_rows(185, 246, 0, 9));
    expect_band_text(p, 247, "Programs and tools");
    EXPECT_EQ(p.count_set(391, 0, 454, 9), solid_rows(391, 454, 0, 9));
    expect_band_text(p, 637 - 8 * 18, " 06/23/04 13:05:09");
    EXPECT_EQ(p.count_set(0, 0, 638, 0), 639);
    EXPECT_EQ(p.count_set(639, 0, 639, 9), 0);
}

// ------------------------------------------------------------- start screen

// A 16 x 12 picture: a frame with a chequer inside it.
bool picture_bit(int x, int y) {
    if (x == 0 || x == 15 || y == 0 || y == 11) return true;
    return x >= 4 && x <= 11 && y >= 3 && y <= 8 && (x + y) % 2 == 0;
}

std::string picture_pcx() {
    std::string pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 1;
    pcx[8] = 15;   // Xmax
    pcx[10] = 11;  // Ymax
    pcx[65] = 1;
    pcx[66] = 2;  // bytes per line
    for (int y = 0; y < 12; ++y) {
        for (int byte = 0; byte < 2; ++byte) {
            unsigned value = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (picture_bit(byte * 8 + bit, y)) value |= 0x80u >> bit;
            if (value >= 0xC0) pcx += static_cast<char>(0xC1);  // a run of one
            pcx += static_cast<char>(value);
        }
    }
    return pcx;
}

void expect_picture_at_top_left(const PbmPicture& p) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool inside = x < 16 && y < 12;
            EXPECT_EQ(p.pixel(x, y), inside && picture_bit(x, y) ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(WholeProgramScreens, StartScreenStandsUnderTheSearchError) {
    Drive d;
    const std::vector<std::string> lines = {"Top line", "The middle line", "Bottom"};
    d.write("_DAT/BOX.PCX", picture_pcx());
    d.write_settings(0, 0, "C:\\_DAT\\BOX.PCX", lines);
    d.write("QUOLEX.INI", "[MSDOS]\n&Edit=edit\n");
    const fs::path boxed = d.shot("boxed.pbm");
    const fs::path last = d.shot("last.pbm");
    // No drive to search: the error box over the start screen, dismissed
    // with Enter; the last graphics screen is the start screen again.
    const QuolexRun r = d.run({"--keys", "shot:" + boxed.string() + " Enter", "--screenshot", last.string()}, {""});
    EXPECT_EQ(r.exit_status, 1) << r.err;
    const PbmPicture b = read_pbm(boxed);
    const PbmPicture s = read_pbm(last);
    ASSERT_TRUE(b.valid() && s.valid());

    EXPECT_EQ(b.pixel(482, 116), 1);  // the box's button
    expect_picture_at_top_left(b);
    expect_picture_at_top_left(s);

    // Line j in FONT_10X11 cells from x = 320 - 5 * length, y = 73 + 22 j.
    int ink_in_lines = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        SCOPED_TRACE(lines[j]);
        const int length = static_cast<int>(lines[j].size());
        const int x0 = 320 - 5 * length;
        const int x1 = 320 + 5 * length - 1;
        const int y0 = 73 + 22 * static_cast<int>(j);
        const int ink = s.count_set(x0, y0, x1, y0 + 10);
        EXPECT_GT(ink, 0);
        EXPECT_GT(s.count_set(x0, y0, x0 + 9, y0 + 10), 0);  // the first cell
        EXPECT_GT(s.count_set(x1 - 9, y0, x1, y0 + 10), 0);  // the last cell
        ink_in_lines += ink;
    }
    // Nothing else on the screen.
    int picture_ink = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) picture_ink += picture_bit(x, y) ? 1 : 0;
    EXPECT_EQ(s.count_set(0, 0, 639, 199), picture_ink + ink_in_lines);
}

}  // namespace
