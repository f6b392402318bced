/*
 * Turns the one-bit screen into strings of terminal escape sequences; writing them out is left to
 * the caller. Both encoders read pixels through pixel_at. The sixel path walks the enlarged image
 * in bands of six rows and paints each band twice, white and then black. The kitty path keeps the
 * picture at its own size, expands it to RGB, compresses it, encodes it as base64 and cuts that
 * into commands, each wrapped for tmux when asked.
 */
#include "frontends/terminal_image_encoder.h"

#include <cstdio>
#include <vector>
#include <zlib.h>

#include "frontends/terminal_capabilities.h"
#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

// The highest bit is the leftmost pixel: x = 10 reads byte 1 of the row with mask 0x20. The range
// is not checked, so callers keep x and y inside the screen.
bool pixel_at(const std::uint8_t* bits, int x, int y) {
    return (bits[y * Screen::ROW_BYTES + x / 8] & (0x80 >> (x % 8))) != 0;
}

// "!4~" is shorter than four plain characters, while "!3~" would save nothing. A count of 0 adds
// nothing, which the first column of a band relies on.
void append_run(std::string& out, char sixel, int count) {
    if (count <= 0) return;
    if (count > 3) {
        char run[16];
        std::snprintf(run, sizeof run, "!%d", count);
        out += run;
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// One colour's sixels of the band starting at image row `top`.
void append_band_colour(std::string& out, const std::uint8_t* bits, int scale, int top, bool set) {
    const int width = Screen::WIDTH * scale;
    const int height = Screen::HEIGHT * scale;
    char previous = 0;
    int count = 0;
    for (int x = 0; x < width; ++x) {
        int value = 0;
        for (int bit = 0; bit < 6; ++bit) {
            const int y = top + bit;
            // The lowest bit is the top row. Rows past the image's end stay 0 in both colours, and
            // at scale 2 image column 5 reads screen column 2.
            if (y < height && pixel_at(bits, x / scale, y / scale) == set) value |= 1 << bit;
        }
        const char sixel = static_cast<char>('?' + value);
        if (sixel == previous) {
            ++count;
            continue;
        }
        append_run(out, previous, count);
        previous = sixel;
        count = 1;
    }
    if (previous != '?') append_run(out, previous, count);  // a blank tail need not be sent
}

constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<unsigned char>& data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    // A short last group is padded: the single byte 0x4D gives "TQ==".
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const unsigned a = data[i];
        const unsigned b = i + 1 < data.size() ? data[i + 1] : 0u;
        const unsigned c = i + 2 < data.size() ? data[i + 2] : 0u;
        const unsigned triple = (a << 16) | (b << 8) | c;
        out += BASE64[(triple >> 18) & 63];
        out += BASE64[(triple >> 12) & 63];
        out += i + 1 < data.size() ? BASE64[(triple >> 6) & 63] : '=';
        out += i + 2 < data.size() ? BASE64[triple & 63] : '=';
    }
    return out;
}

std::string kitty_command(std::string_view command, bool through_tmux) {
    return through_tmux ? tmux_passthrough(command) : std::string(command);
}

}  // namespace

std::string encode_sixel(const std::uint8_t* screen_bits, int scale) {
    if (scale < 1) scale = 1;
    const int width = Screen::WIDTH * scale;
    const int height = Screen::HEIGHT * scale;
    char header[96];
    // The 1 in the second parameter makes zero bits leave a pixel as it is, so the black pass
    // keeps the white one.
    std::snprintf(header, sizeof header, "\x1bP0;1;0q\"1;1;%d;%d#0;2;100;100;100#1;2;0;0;0", width, height);
    std::string out = header;
    for (int top = 0; top < height; top += 6) {
        out += "#0";
        append_band_colour(out, screen_bits, scale, top, false);
        // '$' goes back to the left edge of the same band; '-' below starts the next band.
        out += "$#1";
        append_band_colour(out, screen_bits, scale, top, true);
        out += '-';
    }
    out += "\x1b\\";
    return out;
}

std::string encode_kitty(const std::uint8_t* screen_bits, const KittyPlacement& placement) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(Screen::WIDTH) * Screen::HEIGHT * 3);
    std::size_t i = 0;
    for (int y = 0; y < Screen::HEIGHT; ++y) {
        for (int x = 0; x < Screen::WIDTH; ++x) {
            const unsigned char value = pixel_at(screen_bits, x, y) ? 0 : 255;
            rgb[i++] = value;
            rgb[i++] = value;
            rgb[i++] = value;
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, rgb.data(), static_cast<uLong>(rgb.size()), 6) != Z_OK) return {};
    // compress2 has set packed_size to the real length; the unused rest of the bound must not be
    // encoded.
    packed.resize(packed_size);
    const std::string payload = base64(packed);

    char keys[160];
    if (placement.columns > 0 && placement.rows > 0) {
        std::snprintf(keys, sizeof keys, "a=T,i=1,p=1,q=2,C=1,f=24,o=z,s=%d,v=%d,c=%d,r=%d", Screen::WIDTH,
                      Screen::HEIGHT, placement.columns, placement.rows);
    } else {
        std::snprintf(keys, sizeof keys, "a=T,i=1,p=1,q=2,C=1,f=24,o=z,s=%d,v=%d", Screen::WIDTH, Screen::HEIGHT);
    }
    // A multiple of 4, so no base64 group is split. A payload of 10000 characters goes as 4096,
    // 4096 and 1808, with m=1, m=1 and m=0.
    constexpr std::size_t CHUNK = 4096;
    std::string out;
    for (std::size_t at = 0; at < payload.size() || at == 0; at += CHUNK) {
        const bool more = at + CHUNK < payload.size();
        std::string command = "\x1b_G";
        if (at == 0) {
            command += keys;
            command += ',';
        }
        command += more ? "m=1;" : "m=0;";
        command += payload.substr(at, CHUNK);
        command += "\x1b\\";
        out += kitty_command(command, placement.through_tmux);
        if (payload.empty()) break;
    }
    return out;
}

std::string kitty_delete_all(bool through_tmux) { return kitty_command("\x1b_Ga=d,d=A,q=2\x1b\\", through_tmux); }

}  // namespace frontends
