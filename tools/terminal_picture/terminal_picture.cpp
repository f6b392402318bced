// Runs a command in a pseudo-terminal of the given size, types keys into it,
// and writes what the terminal then shows as a PNG: the cells as libvterm
// keeps them, drawn in DejaVu Sans Mono with their colours and attributes.
// For the pictures in README.md; not part of the build:
//   g++ -std=c++20 -O2 -Isrc -I/usr/include/freetype2 tools/terminal_picture/terminal_picture.cpp \
//       src/machine/code_page_437.cpp -lfreetype -lpng -lvterm -lutil -o terminal_picture
//
//   terminal_picture OUT.png COLUMNS ROWS "KEYS" COMMAND [ARGS...]
//
// KEYS: characters typed as they are, with \e (Esc), \r (Enter), \d (Down)
// and \w (wait half a second) standing for themselves.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include "machine/code_page_437.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared by main, pump and the answer callback. main sets both before the first pump, and g_master
// is -1 until the pseudo-terminal exists.
VTerm* g_vterm = nullptr;
int g_master = -1;

// Sends libvterm's replies to terminal queries back to the command as if typed. Without them, a
// program that asks for the cursor position, for example, would wait in vain.
void answer(const char* bytes, std::size_t length, void*) { [[maybe_unused]] auto n = write(g_master, bytes, length); }

// Feeds the command's output to libvterm for about the given time. Each poll waits at most 20 ms,
// so the deadline is noticed even when the command is silent. It returns early once the terminal
// can no longer be read.
void pump(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{g_master, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char buffer[8192];
        const ssize_t n = read(g_master, buffer, sizeof buffer);
        if (n <= 0) return;
        // One instance serves the whole run, so a character cut in two by the end of a read can be
        // completed by the next read, even in a later pump call.
        static machine::WholeCharacters whole_characters;
        const std::string whole = whole_characters.take({buffer, static_cast<std::size_t>(n)});
        vterm_input_write(g_vterm, whole.data(), whole.size());
    }
}

struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
};

// A default colour is resolved by the role asked for, not by which default it is: light grey as
// foreground, near black as background. Other colours are converted in c, which is a copy, so the
// cell keeps its own.
Rgb colour_of(VTermScreen* screen, VTermColor c, bool foreground) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c)) return foreground ? Rgb{229, 229, 229} : Rgb{24, 24, 24};
    if (VTERM_COLOR_IS_DEFAULT_BG(&c)) return foreground ? Rgb{229, 229, 229} : Rgb{24, 24, 24};
    vterm_screen_convert_color_to_rgb(screen, &c);
    return {c.rgb.red, c.rgb.green, c.rgb.blue};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: terminal_picture OUT.png COLUMNS ROWS KEYS COMMAND [ARGS...]\n");
        return 2;
    }
    const char* out_name = argv[1];
    const int columns = std::atoi(argv[2]);
    const int rows = std::atoi(argv[3]);
    const std::string keys = argv[4];

    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // The size is given at the fork, so the command sees it from the start, and it must match the
    // grid given to vterm_new below.
    const pid_t child = forkpty(&g_master, nullptr, nullptr, &size);
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        // argv ends with a null pointer, so its tail serves as the command's argument list. execvp
        // returns only on failure; _exit then ends the child without running the parent's exit
        // handlers.
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    // libvterm takes rows first, while the command line gives columns first.
    g_vterm = vterm_new(rows, columns);
    vterm_set_utf8(g_vterm, 1);
    vterm_output_set_callback(g_vterm, answer, nullptr);
    VTermScreen* screen = vterm_obtain_screen(g_vterm);
    // Full-screen programs often switch to the alternate screen; without this call the screen
    // layer does not keep one.
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);

    pump(1500);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string bytes(1, keys[i]);
        if (keys[i] == '\\' && i + 1 < keys.size()) {
            const char c = keys[++i];
            // An unknown escape stands for the character itself, so two backslashes type one. \w
            // leaves bytes empty: it types nothing and waits 500 ms here plus the usual 150 ms
            // below.
            bytes = c == 'e' ? "\x1b" : c == 'r' ? "\r" : c == 'd' ? "\x1b[B" : c == 'w' ? "" : std::string(1, c);
            if (c == 'w') pump(500);
        }
        if (!bytes.empty()) [[maybe_unused]] auto n = write(g_master, bytes.data(), bytes.size());
        // Gives the command time to react and keeps its output drained. The gap also helps it to
        // tell a lone Esc from the start of a key sequence.
        pump(150);
    }
    pump(800);

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0, &face) != 0) {
        std::fprintf(stderr, "terminal_picture: no DejaVu Sans Mono\n");
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, 15);
    // FreeType gives these metrics in 64ths of a pixel, so >> 6 yields whole pixels. The descender
    // is negative, which is why subtracting it makes the cell taller.
    const int cell_w = static_cast<int>(face->size->metrics.max_advance >> 6);
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int cell_h = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
    const int width = columns * cell_w;
    const int height = rows * cell_h;
    std::vector<Rgb> pixels(static_cast<std::size_t>(width * height));

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            Rgb fg = colour_of(screen, cell.fg, true);
            Rgb bg = colour_of(screen, cell.bg, false);
            // Swapped only after both colours are resolved, so a reversed default cell comes out
            // dark on light.
            if (cell.attrs.reverse) std::swap(fg, bg);
            for (int y = 0; y < cell_h; ++y) {
                for (int x = 0; x < cell_w; ++x) pixels[static_cast<std::size_t>((row * cell_h + y) * width + column * cell_w + x)] = bg;
            }
            const unsigned long cp = cell.chars[0];
            if (cp != 0 && cp != ' ' && FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
                const FT_GlyphSlot g = face->glyph;
                for (unsigned gy = 0; gy < g->bitmap.rows; ++gy) {
                    for (unsigned gx = 0; gx < g->bitmap.width; ++gx) {
                        const int x = column * cell_w + g->bitmap_left + static_cast<int>(gx);
                        // ascent places the baseline within the cell, and bitmap_top counts
                        // upwards from it, hence the minus. A glyph may reach beyond its cell, so
                        // the next line clips at the picture's edges.
                        const int y = row * cell_h + ascent - g->bitmap_top + static_cast<int>(gy);
                        if (x < 0 || y < 0 || x >= width || y >= height) continue;
                        const unsigned a = g->bitmap.buffer[gy * static_cast<unsigned>(g->bitmap.pitch) + gx];
                        Rgb& p = pixels[static_cast<std::size_t>(y * width + x)];
                        // Mixes by coverage a, from 0 to 255. With foreground 229, background 24
                        // and a = 128, the result is (229 * 128 + 24 * 127) / 255 = 126.
                        p.r = static_cast<unsigned char>((fg.r * a + p.r * (255 - a)) / 255);
                        p.g = static_cast<unsigned char>((fg.g * a + p.g * (255 - a)) / 255);
                        p.b = static_cast<unsigned char>((fg.b * a + p.b * (255 - a)) / 255);
                    }
                }
            }
            if (cell.attrs.underline) {
                // The line lies two pixels below the baseline, so the cell must be more than
                // ascent + 2 high to hold it. Drawn last, it covers the glyph.
                const int y = row * cell_h + ascent + 2;
                for (int x = 0; x < cell_w; ++x) pixels[static_cast<std::size_t>(y * width + column * cell_w + x)] = fg;
            }
        }
    }

    FILE* out = std::fopen(out_name, "wb");
    if (out == nullptr) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rgb is three bytes without padding, so a row of pixels already has the layout of an 8-bit
    // RGB row.
    for (int y = 0; y < height; ++y) png_write_row(png, reinterpret_cast<png_bytep>(&pixels[static_cast<std::size_t>(y * width)]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);

    // The command may still be running, since the picture needs only its screen. If it has already
    // ended, its process id stays reserved until waitpid collects it, so the signal cannot reach
    // another process.
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
}
