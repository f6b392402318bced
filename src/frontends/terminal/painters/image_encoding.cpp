/*
 * Scales the one-bit screen to a picture of darkness levels and encodes rectangles of it for the
 * terminal. scale_screen repeats pixels at a whole scale and otherwise averages areas with spans
 * and share_level. The sixel encoder writes six rows at a time, one pass per colour; the kitty
 * encoders send RGB through zlib, base64 and kitty_chunks, with each command wrapped for tmux when
 * asked. No state is kept between calls, and the rectangles must lie within the picture, as the
 * encoders do not clip them.
 */
#include "frontends/terminal/painters/image_encoding.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

#include "frontends/terminal/io/terminal_capabilities.h"
#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

bool pixel_at(const std::uint8_t* bits, int x, int y) {
    // Eight pixels to a byte, the leftmost in the highest bit: x = 10 is byte 1 of its row, mask
    // 0x20.
    return (bits[y * Screen::ROW_BYTES + x / 8] & (0x80 >> (x % 8))) != 0;
}

void append_run(std::string& out, char sixel, int count) {
    // The first call for each level arrives with a count of 0, before any sixel has been gathered,
    // and must write nothing.
    if (count <= 0) return;
    // The repeat form takes at least three characters, so it saves nothing on runs of three or
    // fewer.
    if (count > 3) {
        char run[16];
        std::snprintf(run, sizeof run, "!%d", count);
        out += run;
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// The sixel colour register of a darkness level: 0 white and 1 black, as a
// picture of the screen at a whole scale needs, then the greys.
int sixel_register(std::uint8_t level) {
    if (level == 0) return 0;
    if (level == PICTURE_BLACK) return 1;
    // Levels 1, 2 and 3 go to registers 2, 3 and 4, which must match the colours
    // encode_sixel_picture defines.
    return level + 1;
}

// One level's sixels of the six picture rows from `top`, within `rect`.
void append_band_level(std::string& out, const Picture& picture, const ImageRect& rect, int top, std::uint8_t level) {
    const int bottom = rect.y + rect.height;
    char previous = 0;
    int count = 0;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
        int value = 0;
        for (int bit = 0; bit < 6; ++bit) {
            const int y = top + bit;
            // The top row is the lowest bit, so a column with just its upper two pixels at this
            // level gives 3, sent as 'B'. Rows from `bottom` on stay unset: a rectangle 8 rows
            // high uses only two bits of its second band.
            if (y < bottom && picture.at(x, y) == level) value |= 1 << bit;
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


// The source span of each picture column (or row): which screen pixels it
// covers and how much of each, in 1/256ths of a screen pixel.
struct Span {
    int first = 0;
    std::vector<int> weights;
};

// Splits `source` pixels among `target` ones without gap or overlap, since each span starts at the
// value where the one before ended. From 640 to 480, column 0 covers 0 to 341: all 256 parts of
// screen pixel 0 and 85 of pixel 1. Column 1 starts at 341, with the other 171 parts of pixel 1.
std::vector<Span> spans(int source, int target) {
    std::vector<Span> out(static_cast<std::size_t>(target));
    for (int t = 0; t < target; ++t) {
        // [t * source / target, (t + 1) * source / target) in 1/256ths.
        const long start = static_cast<long>(t) * source * 256 / target;
        const long end = static_cast<long>(t + 1) * source * 256 / target;
        Span& span = out[static_cast<std::size_t>(t)];
        span.first = static_cast<int>(start / 256);
        for (long p = span.first; p * 256 < end && p < source; ++p) {
            const long from = std::max(start, p * 256);
            const long to = std::min(end, (p + 1) * 256);
            span.weights.push_back(static_cast<int>(to - from));
        }
    }
    return out;
}

constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<unsigned char>& data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const unsigned a = data[i];
        // Missing bytes at the end count as zero, and the characters they alone would fill become
        // '='. The single byte 0x4D gives "TQ==".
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

// The rectangle's pixels as zlib-compressed RGB in base64; empty when
// compression fails.
std::string kitty_payload(const Picture& picture, const ImageRect& rect) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 3);
    std::size_t i = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            // Level 0 gives 255 and PICTURE_BLACK gives 0; the greys between come to 192, 128 and
            // 64, as the division rounds down.
            const auto value = static_cast<unsigned char>(255 - picture.at(x, y) * 255 / PICTURE_BLACK);
            rgb[i++] = value;
            rgb[i++] = value;
            rgb[i++] = value;
        }
    }
    // compressBound is the worst case, so the buffer is always large enough; compress2 then puts
    // the true length in packed_size, to which the buffer is cut.
    uLongf packed_size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, rgb.data(), static_cast<uLong>(rgb.size()), 6) != Z_OK) return {};
    packed.resize(packed_size);
    return base64(packed);
}

std::string kitty_chunks(const char* keys, const std::string& payload, bool through_tmux) {
    // The protocol allows at most 4096 bytes of base64 in a chunk, and a multiple of 4 keeps each
    // group of four characters whole. A payload of 10000 goes as 4096, 4096 and 1808.
    constexpr std::size_t CHUNK = 4096;
    std::string out;
    for (std::size_t at = 0; at < payload.size() || at == 0; at += CHUNK) {
        const bool more = at + CHUNK < payload.size();
        std::string command = "\x1b_G";
        // Only the first chunk carries the keys; the later ones say no more than whether others
        // follow (m=1) or this is the last (m=0).
        if (at == 0) {
            command += keys;
            command += ',';
        }
        command += more ? "m=1;" : "m=0;";
        command += payload.substr(at, CHUNK);
        command += "\x1b\\";
        // Each chunk is an escape sequence of its own, so each is wrapped by itself.
        out += kitty_command(command, through_tmux);
        if (payload.empty()) break;
    }
    return out;
}

}  // namespace

std::uint8_t share_level(std::int64_t dark, std::int64_t area) {
    // Level k or darker when k - 1/2 <= PICTURE_BLACK * sqrt(dark / area),
    // squared and in integers: the same levels as rounding the square root
    // in doubles, ties included, for every area a picture has (at most the
    // whole screen in 1/256ths each way, 2^33), and no maths library.
    constexpr std::int64_t black_squared_times_4 = 4 * std::int64_t{PICTURE_BLACK} * PICTURE_BLACK;
    int level = 0;
    // The left side grows with k, so the last k that passes is the level. A quarter dark, 1 of 4,
    // compares 4, 36, 100 and 196 with 64 and gives level 2.
    for (std::int64_t k = 1; k <= PICTURE_BLACK; ++k) {
        if ((2 * k - 1) * (2 * k - 1) * area <= black_squared_times_4 * dark) level = static_cast<int>(k);
    }
    // A very small share passes for no k, yet must not vanish into white.
    return static_cast<std::uint8_t>(std::max(level, 1));
}

Picture scale_screen(const std::uint8_t* screen_bits, int width, int height) {
    Picture picture;
    picture.width = std::clamp(width, 1, Screen::WIDTH * MAX_PICTURE_SCALE);
    picture.height = std::clamp(height, 1, Screen::HEIGHT * MAX_PICTURE_SCALE);
    picture.levels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);
    // Both sides must have the same whole factor; 1280 x 200, for one, goes through the averaging
    // below.
    const bool whole = picture.width % Screen::WIDTH == 0 && picture.height % Screen::HEIGHT == 0 &&
                       picture.width / Screen::WIDTH == picture.height / Screen::HEIGHT;
    if (whole) {
        const int scale = picture.width / Screen::WIDTH;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (pixel_at(screen_bits, x / scale, y / scale)) {
                    picture.levels[picture.index(x, y)] = PICTURE_BLACK;
                }
            }
        }
        return picture;
    }
    const std::vector<Span> columns = spans(Screen::WIDTH, picture.width);
    const std::vector<Span> rows = spans(Screen::HEIGHT, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const Span& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < picture.width; ++x) {
            const Span& column = columns[static_cast<std::size_t>(x)];
            long dark = 0;
            long area = 0;
            for (std::size_t r = 0; r < row.weights.size(); ++r) {
                const int sy = row.first + static_cast<int>(r);
                for (std::size_t c = 0; c < column.weights.size(); ++c) {
                    // A screen pixel counts by the area of it that lies under the picture pixel.
                    // At half size a line one pixel wide fills half of that area, which
                    // share_level turns into level 3 of 4.
                    const long w = static_cast<long>(row.weights[r]) * column.weights[c];
                    area += w;
                    if (pixel_at(screen_bits, column.first + static_cast<int>(c), sy)) dark += w;
                }
            }
            // share_level needs some dark area; pixels with none keep the 0 they were filled with.
            if (dark == 0 || area == 0) continue;
            picture.levels[picture.index(x, y)] = share_level(dark, area);
        }
    }
    return picture;
}

std::string encode_sixel_picture(const Picture& picture, const ImageRect& rect) {
    // A picture of pure black and white is spared the three grey colours and their passes over
    // every band.
    bool greys = false;
    for (int y = rect.y; y < rect.y + rect.height && !greys; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const std::uint8_t level = picture.at(x, y);
            if (level != 0 && level != PICTURE_BLACK) {
                greys = true;
                break;
            }
        }
    }
    char header[160];
    // The second parameter, 1, leaves pixels that no pass sets as they were on the terminal. White
    // therefore has to be drawn like any other colour, or old black would show through. Colours
    // are given in percent of red, green and blue.
    std::snprintf(header, sizeof header, "\x1bP0;1;0q\"1;1;%d;%d#0;2;100;100;100#1;2;0;0;0", rect.width, rect.height);
    std::string out = header;
    if (greys) out += "#2;2;75;75;75#3;2;50;50;50#4;2;25;25;25";
    for (int top = rect.y; top < rect.y + rect.height; top += 6) {
        out += "#0";
        append_band_level(out, picture, rect, top, 0);
        // '$' goes back to the left edge of the same six rows, so the passes lie over one another;
        // each pixel has one level and is set in just one of them. '-' then moves down to the next
        // six.
        out += "$#1";
        append_band_level(out, picture, rect, top, PICTURE_BLACK);
        if (greys) {
            for (std::uint8_t level = 1; level < PICTURE_BLACK; ++level) {
                out += "$#" + std::to_string(sixel_register(level));
                append_band_level(out, picture, rect, top, level);
            }
        }
        out += '-';
    }
    out += "\x1b\\";
    return out;
}

std::string encode_sixel(const std::uint8_t* screen_bits, int scale) {
    scale = std::clamp(scale, 1, MAX_PICTURE_SCALE);
    const Picture picture = scale_screen(screen_bits, Screen::WIDTH * scale, Screen::HEIGHT * scale);
    return encode_sixel_picture(picture, {0, 0, picture.width, picture.height});
}

std::string encode_kitty(const std::uint8_t* screen_bits, const KittyPlacement& placement) {
    const Picture picture = scale_screen(screen_bits, Screen::WIDTH, Screen::HEIGHT);
    const std::string payload = kitty_payload(picture, {0, 0, Screen::WIDTH, Screen::HEIGHT});
    if (payload.empty()) return {};
    char keys[160];
    if (placement.columns > 0 && placement.rows > 0) {
        // The image goes out at the screen's own size and the terminal stretches it over the
        // cells. C=1 leaves the cursor where it is, and q=2 stops replies that would otherwise
        // arrive as keyboard input.
        std::snprintf(keys, sizeof keys, "a=T,i=1,p=1,q=2,C=1,f=24,o=z,s=%d,v=%d,c=%d,r=%d", Screen::WIDTH,
                      Screen::HEIGHT, placement.columns, placement.rows);
    } else {
        std::snprintf(keys, sizeof keys, "a=T,i=1,p=1,q=2,C=1,f=24,o=z,s=%d,v=%d", Screen::WIDTH, Screen::HEIGHT);
    }
    return kitty_chunks(keys, payload, placement.through_tmux);
}

std::string encode_kitty_picture(const Picture& picture, const ImageRect& rect, int id, int z, bool through_tmux) {
    const std::string payload = kitty_payload(picture, rect);
    if (payload.empty()) return {};
    char keys[160];
    // No columns or rows are given, so the terminal shows the rectangle at its own pixel size from
    // the cursor's cell.
    std::snprintf(keys, sizeof keys, "a=T,i=%d,p=1,q=2,C=1,f=24,o=z,s=%d,v=%d,z=%d", id, rect.width, rect.height, z);
    return kitty_chunks(keys, payload, through_tmux);
}

std::string kitty_delete_image(int id, bool through_tmux) {
    char command[64];
    std::snprintf(command, sizeof command, "\x1b_Ga=d,d=I,i=%d,q=2\x1b\\", id);
    return kitty_command(command, through_tmux);
}

// Goes by no id: d=A removes the placements visible on the screen and frees their data.
std::string kitty_delete_all(bool through_tmux) { return kitty_command("\x1b_Ga=d,d=A,q=2\x1b\\", through_tmux); }

}  // namespace frontends
