/*
 * Draws a small picture of the palmtop and writes it as an RGBA PNG, returning an empty string on
 * success and a message otherwise. The menu is drawn by the graphics services on their own screen,
 * whose top left part icon_pixel then reads as the display. The whole image is built in memory
 * before libpng is loaded and the file opened. From there on a PngFile holds the handles, so every
 * early return releases them.
 */
#include "pages/icon.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/graphics_services.h"
#include "machine/host/libpng_on_demand.h"

namespace pages {
namespace {

using Rgba = std::array<png_byte, 4>;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba CASE{0x2E, 0x34, 0x36, 0xFF};
constexpr Rgba KEY{0x88, 0x8A, 0x85, 0xFF};
constexpr Rgba LCD_OFF{0xC5, 0xCF, 0xA6, 0xFF};
constexpr Rgba LCD_ON{0x1E, 0x2A, 0x1E, 0xFF};

// Where the palmtop's screen sits in the icon, and how big it is.
constexpr int LCD_X = 6;
// The display covers rows 10 to 49, which leaves the case below it free for the keys at rows 53
// and 54.
constexpr int LCD_Y = 10;
constexpr int LCD_WIDTH = 52;
constexpr int LCD_HEIGHT = 40;

void box(machine::GraphicsServices& gfx, int x1, int y1, int x2, int y2, std::uint8_t fill) {
    gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
    gfx.rectangle_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), fill);
}

// The menu screen, drawn at the top left of the palmtop's graphics screen.
void draw_screen(machine::GraphicsServices& gfx) {
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    gfx.select_font(gfx.find_font(machine::GFX_FONT_8X8));
    box(gfx, 0, 0, LCD_WIDTH - 1, 8, machine::GFX_FILL_SOLID);  // title bar
    box(gfx, 3, 12, 48, 37, machine::GFX_FILL_OUTLINE);         // the menu
    box(gfx, 5, 14, 46, 24, machine::GFX_FILL_SOLID);           // its chosen entry
    // With exclusive or, the text comes out light on the two solid boxes and dark on the empty
    // background, so one rule serves all three words. The 8 x 8 letters of "Files" span x 6 to 45
    // and y 16 to 23, within the chosen entry's box.
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    gfx.text(2, 1, "Quolex");
    gfx.text(6, 16, "Files");
    gfx.text(6, 27, "Apps");
}

// Tests run from the outside in: beyond the case, then the display, then the keys, and what
// remains is the case itself.
Rgba icon_pixel(const machine::Screen& screen, int x, int y) {
    const int last = ICON_SIZE_PX - 1;
    bool lid = x >= 2 && x <= last - 2 && y >= 4 && y <= last - 4;
    // Leaving out the four corner pixels rounds the case slightly.
    bool corner = (x == 2 || x == last - 2) && (y == 4 || y == last - 4);
    if (!lid || corner) return CLEAR;
    if (x >= LCD_X && x < LCD_X + LCD_WIDTH && y >= LCD_Y && y < LCD_Y + LCD_HEIGHT)
        return screen.pixel(x - LCD_X, y - LCD_Y) ? LCD_ON : LCD_OFF;
    // The pattern repeats every six pixels, four of key and two of gap: x 10 to 13 is a key, 14
    // and 15 a gap, and 16 starts the next.
    bool key = y >= 53 && y <= 54 && x >= 10 && x <= 53 && (x - 10) % 6 < 4;
    return key ? KEY : CASE;
}

// The write structure goes before the file it writes to. Either may still be null when an earlier
// step failed.
struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png != nullptr) png_destroy_write_struct(&png, &info);
        if (file != nullptr) std::fclose(file);
    }
};

}  // namespace

std::string write_icon(const std::filesystem::path& path, int scale) {
    machine::GraphicsServices gfx;
    draw_screen(gfx);
    const int size = ICON_SIZE_PX * scale;
    std::vector<png_byte> rows(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division repeats each icon pixel as a square: at scale 2, x = 6 and x = 7
            // both read icon column 3.
            Rgba colour = icon_pixel(gfx.screen(), x / scale, y / scale);
            std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            for (std::size_t i = 0; i < 4; ++i) rows[at + i] = colour[i];
        }
    }

    std::string library_error;
    // Must succeed before any png_ call. Coming before fopen, a failure here leaves an existing
    // file at the path untouched.
    if (!machine::load_libpng(library_error)) return "cannot write " + path.string() + ": " + library_error;
    PngFile out;
    out.file = std::fopen(path.c_str(), "wb");
    if (out.file == nullptr) return "cannot write " + path.string();
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (out.png != nullptr) out.info = png_create_info_struct(out.png);
    if (out.png == nullptr || out.info == nullptr) return "cannot write " + path.string() + ": out of memory";
    // A libpng error in the calls below jumps back here with a nonzero value. Make no object with
    // a destructor between here and png_write_end, as the jump would skip it; rows and out already
    // exist, so the return cleans them up.
    if (setjmp(png_jmpbuf(out.png)) != 0) return "cannot write " + path.string();
    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(out.png, out.info);
    for (int y = 0; y < size; ++y)
        png_write_row(out.png, &rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) * 4]);
    png_write_end(out.png, out.info);
    // Buffered bytes may fail only on reaching the disk, so they are flushed while the failure can
    // still be reported.
    if (std::fflush(out.file) != 0 || std::ferror(out.file)) return "cannot write " + path.string();
    return "";
}

}  // namespace pages
