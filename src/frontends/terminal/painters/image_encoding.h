#pragma once
// The palmtop's screen as an image for terminals that show pictures: a
// sixel image, or a kitty graphics protocol transmission. Set pixels are
// black, clear ones white; `scale` repeats each pixel that many times each way.
// A picture of any other size is the screen scaled by area averaging: each
// picture pixel a shade of grey by the share of set pixels under it, made
// darker than the share (its square root) so that a line of one pixel stays
// plain to see at half size and below.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/painters/picture_size.h"

namespace frontends {

std::string encode_sixel(const std::uint8_t* screen_bits, int scale);

// The screen as a picture of `width` x `height` pixels (within
// MAX_PICTURE_SCALE times the screen), each a darkness level from 0 (white)
// to PICTURE_BLACK.
inline constexpr std::uint8_t PICTURE_BLACK = 4;
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;  // row by row
    std::uint8_t at(int x, int y) const { return levels[index(x, y)]; }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};
Picture scale_screen(const std::uint8_t* screen_bits, int width, int height);
// The level of a picture pixel of which `dark` of `area` (0 < dark <= area)
// is dark: PICTURE_BLACK * sqrt(dark / area), rounded, halves up, at least 1.
std::uint8_t share_level(std::int64_t dark, std::int64_t area);

// A part of the scaled picture, in its pixels (screen pixels times the scale).
struct ImageRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct KittyPlacement {
    int columns = 0;  // cells the image is stretched over; 0: its own size
    int rows = 0;
    bool through_tmux = false;
};
// Transmits and shows image 1 at the cursor, replacing what it showed before;
// the pixels go as zlib-compressed RGB in base64 chunks.
std::string encode_kitty(const std::uint8_t* screen_bits, const KittyPlacement& placement);
// Deletes the images this program showed.
std::string kitty_delete_all(bool through_tmux);

std::string kitty_delete_image(int id, bool through_tmux);

// A part of the picture as sixels, and as kitty's image `id` at depth `z`.
std::string encode_sixel_picture(const Picture& picture, const ImageRect& rect);
std::string encode_kitty_picture(const Picture& picture, const ImageRect& rect, int id, int z, bool through_tmux);

}  // namespace frontends
