/*
 * Encodes the one-bit screen as sixel or kitty graphics sequences, and keeps a picture current by
 * sending only what changed. ImageUpdater::render compares the new bits with its copy of the last
 * ones, gathers the differences into bands of terminal cells, and sends those bands or the whole
 * frame. Either way the pixels go through encode_sixel_rect or encode_kitty_rect, which work in
 * scaled picture pixels. For kitty the updater also keeps a list of the images it has placed, so
 * that it can delete those a newer one hides.
 */
#include "frontends/terminal/terminal_image_encoder.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include <zlib.h>

#include "frontends/terminal/terminal_capabilities.h"
#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

// Takes unscaled coordinates and checks no bounds. The highest bit is the leftmost pixel: x = 10
// tests mask 0x20 in the row's second byte.
bool pixel_at(const std::uint8_t* bits, int x, int y) {
    return (bits[y * Screen::ROW_BYTES + x / 8] & (0x80 >> (x % 8))) != 0;
}

// Up to three sixels are written out, as a repeat count saves nothing before four: "!4~" is three
// characters for four sixels.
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

// One colour's sixels of the six image rows from `top`, within `rect`.
void append_band_colour(std::string& out, const std::uint8_t* bits, int scale, const ImageRect& rect, int top,
                        bool set) {
    const int bottom = rect.y + rect.height;
    // Zero equals no sixel character, so the first column always starts a run, and the append_run
    // before it has a count of 0 and writes nothing.
    char previous = 0;
    int count = 0;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
        int value = 0;
        for (int bit = 0; bit < 6; ++bit) {
            const int y = top + bit;
            // The last band may have fewer than six rows inside the rectangle; those below stay 0
            // for both colours, so nothing is painted past its bottom edge.
            if (y < bottom && pixel_at(bits, x / scale, y / scale) == set) value |= 1 << bit;
        }
        // The lowest bit is the top row: that row alone gives '@', all six give '~'.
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

// Three bytes become four characters, with '=' where the last group runs short: the single byte
// 0x4D gives "TQ==".
std::string base64(const std::vector<unsigned char>& data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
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

// The rectangle's pixels as zlib-compressed RGB in base64; empty when
// compression fails.
std::string kitty_payload(const std::uint8_t* screen_bits, int scale, const ImageRect& rect) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 3);
    std::size_t i = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const unsigned char value = pixel_at(screen_bits, x / scale, y / scale) ? 0 : 255;
            rgb[i++] = value;
            rgb[i++] = value;
            rgb[i++] = value;
        }
    }
    // compress2 takes the buffer's capacity in packed_size and leaves the real length there, hence
    // the resize afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, rgb.data(), static_cast<uLong>(rgb.size()), 6) != Z_OK) return {};
    packed.resize(packed_size);
    return base64(packed);
}

// Only the first chunk carries the keys, and m=1 tells the terminal that more follow: 10000
// characters go as 4096, 4096 and 1808, the last with m=0. CHUNK is a multiple of four, so no
// base64 group is split. Each chunk is wrapped for tmux by itself, as a complete sequence.
std::string kitty_chunks(const char* keys, const std::string& payload, bool through_tmux) {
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
        out += kitty_command(command, through_tmux);
        if (payload.empty()) break;
    }
    return out;
}

}  // namespace

std::string encode_sixel(const std::uint8_t* screen_bits, int scale) {
    if (scale < 1) scale = 1;
    return encode_sixel_rect(screen_bits, scale, {0, 0, Screen::WIDTH * scale, Screen::HEIGHT * scale});
}

// Draws at the cursor, which the caller has to place. Each strip of six rows is gone over twice,
// first the clear pixels in white, then, after '$' returns to the left edge, the set ones in
// black; '-' moves down to the next strip.
std::string encode_sixel_rect(const std::uint8_t* screen_bits, int scale, const ImageRect& rect) {
    if (scale < 1) scale = 1;
    char header[96];
    std::snprintf(header, sizeof header, "\x1bP0;1;0q\"1;1;%d;%d#0;2;100;100;100#1;2;0;0;0", rect.width,
                  rect.height);
    std::string out = header;
    for (int top = rect.y; top < rect.y + rect.height; top += 6) {
        out += "#0";
        append_band_colour(out, screen_bits, scale, rect, top, false);
        out += "$#1";
        append_band_colour(out, screen_bits, scale, rect, top, true);
        out += '-';
    }
    out += "\x1b\\";
    return out;
}

// Sends the pixels unscaled and, given columns and rows, leaves it to the terminal to stretch them
// over those cells. The result is empty when compression fails.
std::string encode_kitty(const std::uint8_t* screen_bits, const KittyPlacement& placement) {
    const std::string payload = kitty_payload(screen_bits, 1, {0, 0, Screen::WIDTH, Screen::HEIGHT});
    if (payload.empty()) return {};
    char keys[160];
    if (placement.columns > 0 && placement.rows > 0) {
        std::snprintf(keys, sizeof keys, "a=T,i=1,p=1,q=2,C=1,f=24,o=z,s=%d,v=%d,c=%d,r=%d", Screen::WIDTH,
                      Screen::HEIGHT, placement.columns, placement.rows);
    } else {
        std::snprintf(keys, sizeof keys, "a=T,i=1,p=1,q=2,C=1,f=24,o=z,s=%d,v=%d", Screen::WIDTH, Screen::HEIGHT);
    }
    return kitty_chunks(keys, payload, placement.through_tmux);
}

std::string encode_kitty_rect(const std::uint8_t* screen_bits, int scale, const ImageRect& rect, int id, int z,
                              bool through_tmux) {
    if (scale < 1) scale = 1;
    const std::string payload = kitty_payload(screen_bits, scale, rect);
    if (payload.empty()) return {};
    char keys[160];
    // f=24 and o=z have to match what kitty_payload makes: three bytes a pixel, zlib-compressed.
    // q=2 keeps the terminal from sending replies, which would arrive among the keys.
    std::snprintf(keys, sizeof keys, "a=T,i=%d,p=1,q=2,C=1,f=24,o=z,s=%d,v=%d,z=%d", id, rect.width, rect.height, z);
    return kitty_chunks(keys, payload, through_tmux);
}

std::string kitty_delete_image(int id, bool through_tmux) {
    char command[64];
    std::snprintf(command, sizeof command, "\x1b_Ga=d,d=I,i=%d,q=2\x1b\\", id);
    return kitty_command(command, through_tmux);
}

std::string kitty_delete_all(bool through_tmux) { return kitty_command("\x1b_Ga=d,d=A,q=2\x1b\\", through_tmux); }


// The zeros in shown_ stand for no real picture; render compares against them only once valid_ is
// set.
ImageUpdater::ImageUpdater(ImageMethod method, int scale, int cell_width, int cell_height, bool through_tmux)
    : method_(method), scale_(scale < 1 ? 1 : scale), cell_width_(cell_width), cell_height_(cell_height),
      through_tmux_(through_tmux), shown_(Screen::SIZE_BYTES, 0) {}

namespace {

// Rows and columns count from 1 here, while bands count from 0, so send_band adds one.
void move_cursor(std::string& out, int row, int column) {
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", row, column);
    out += move;
}

}  // namespace

void ImageUpdater::full_frame(const std::uint8_t* screen_bits, std::string& out) {
    move_cursor(out, 1, 1);
    const ImageRect whole{0, 0, Screen::WIDTH * scale_, Screen::HEIGHT * scale_};
    if (method_ == ImageMethod::sixel) {
        out += encode_sixel_rect(screen_bits, scale_, whole);
    } else {
        // Bands lie above image 1, so any left in place would hide parts of the new picture.
        for (const Band& band : live_) {
            if (band.id != 1) out += kitty_delete_image(band.id, through_tmux_);
        }
        // Image 1 sent again replaces itself.
        out += encode_kitty_rect(screen_bits, scale_, whole, 1, 0, through_tmux_);
        // With the bands deleted, their ids are free again and numbering restarts at 2.
        live_.assign(1, Band{1, 0, 0, 0, 0});
        next_id_ = 2;
    }
}

void ImageUpdater::send_band(const std::uint8_t* screen_bits, const Band& cells, std::string& out) {
    const int width = Screen::WIDTH * scale_;
    const int height = Screen::HEIGHT * scale_;
    ImageRect rect;
    rect.x = cells.first_column * cell_width_;
    rect.y = cells.first_row * cell_height_;
    // The last cell may reach past the picture: with cells 9 pixels wide, a picture of 640 ends
    // inside its 72nd column, so 648 is cut to 640.
    rect.width = std::min(width, (cells.first_column + cells.columns) * cell_width_) - rect.x;
    rect.height = std::min(height, (cells.first_row + cells.rows) * cell_height_) - rect.y;
    move_cursor(out, cells.first_row + 1, cells.first_column + 1);
    if (method_ == ImageMethod::sixel) {
        out += encode_sixel_rect(screen_bits, scale_, rect);
        return;
    }
    Band band = cells;
    // The rising id serves as the z-index too, so a newer band covers the older ones it overlaps.
    band.id = next_id_++;
    out += encode_kitty_rect(screen_bits, scale_, rect, band.id, band.id, through_tmux_);
    // Bands wholly under the new one can never show again.
    std::erase_if(live_, [&](const Band& old) {
        // Image 1 is exempt, as it is the base beneath all bands, and a band only partly covered
        // stays because the rest of it still shows. The deletions follow the new band in the
        // output, so the old pixels underneath are not bared in between.
        const bool covered = old.id != 1 && old.first_column >= band.first_column &&
                             old.first_row >= band.first_row &&
                             old.first_column + old.columns <= band.first_column + band.columns &&
                             old.first_row + old.rows <= band.first_row + band.rows;
        if (covered) out += kitty_delete_image(old.id, through_tmux_);
        return covered;
    });
    live_.push_back(band);
}

void ImageUpdater::render(const std::uint8_t* screen_bits, std::string& out) {
    const bool cells_known = cell_width_ > 0 && cell_height_ > 0;
    const bool changed = !valid_ || !std::equal(shown_.begin(), shown_.end(), screen_bits);
    if (!changed) return;
    // Without a cell size no band can be placed, and the divisions below would be by zero, so each
    // change then sends the whole picture.
    if (!valid_ || !cells_known) {
        full_frame(screen_bits, out);
    } else {
        // The changed span of picture columns in each cell row.
        const int cell_rows = (Screen::HEIGHT * scale_ + cell_height_ - 1) / cell_height_;
        // -1 marks a cell row without changes, since 0 is a real column.
        std::vector<int> first_x(static_cast<std::size_t>(cell_rows), -1);
        std::vector<int> end_x(static_cast<std::size_t>(cell_rows), -1);
        for (int y = 0; y < Screen::HEIGHT; ++y) {
            const std::uint8_t* now = screen_bits + y * Screen::ROW_BYTES;
            const std::uint8_t* was = shown_.data() + y * Screen::ROW_BYTES;
            int first = 0;
            while (first < Screen::ROW_BYTES && now[first] == was[first]) ++first;
            if (first == Screen::ROW_BYTES) continue;
            // Needs no bounds check: the row is known to differ at `first`, so the search from the
            // right stops there at the latest.
            int last = Screen::ROW_BYTES - 1;
            while (now[last] == was[last]) --last;
            // The span is in whole bytes: a change in byte 2 alone at scale 2 gives 32 to 48.
            const int x0 = first * 8 * scale_;
            const int x1 = (last + 1) * 8 * scale_;
            // One screen row can touch several cell rows: at scale 3 with cells 16 high, y = 5
            // covers picture rows 15 to 17, so cell rows 0 and 1.
            for (int row = y * scale_ / cell_height_; row <= ((y + 1) * scale_ - 1) / cell_height_; ++row) {
                auto& f = first_x[static_cast<std::size_t>(row)];
                auto& e = end_x[static_cast<std::size_t>(row)];
                f = f < 0 ? x0 : std::min(f, x0);
                e = std::max(e, x1);
            }
        }
        std::vector<Band> bands;
        for (int row = 0; row < cell_rows; ++row) {
            const int f = first_x[static_cast<std::size_t>(row)];
            if (f < 0) continue;
            // Rounded outwards to whole cells: 32 to 48 with cells 10 wide gives columns 3 up to,
            // not including, 5.
            const int c0 = f / cell_width_;
            const int c1 = (end_x[static_cast<std::size_t>(row)] + cell_width_ - 1) / cell_width_;
            // Adjacent changed rows join into one band as wide as both together: columns 3 to 5
            // above 10 to 12 become 3 to 12. An unchanged row between them starts a new band.
            if (!bands.empty() && bands.back().first_row + bands.back().rows == row) {
                Band& band = bands.back();
                const int end = std::max(band.first_column + band.columns, c1);
                band.first_column = std::min(band.first_column, c0);
                band.columns = end - band.first_column;
                ++band.rows;
            } else {
                bands.push_back(Band{0, c0, row, c1 - c0, 1});
            }
        }
        // Counted before sending, without allowing for old bands the new ones would remove; the
        // extra one is image 1. A full frame brings the list back to that single image. Sixel
        // leaves no images to track, so it has no such limit.
        if (method_ == ImageMethod::kitty && live_.size() + bands.size() > MAX_KITTY_BANDS + 1) {
            full_frame(screen_bits, out);
        } else {
            for (const Band& band : bands) send_band(screen_bits, band, out);
        }
    }
    // Records what was appended to `out`, so the caller has to write all of it to the terminal, or
    // the next comparison starts from a picture that is not on the screen.
    std::copy(screen_bits, screen_bits + Screen::SIZE_BYTES, shown_.begin());
    valid_ = true;
}

}  // namespace frontends
