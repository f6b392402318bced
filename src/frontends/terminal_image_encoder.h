#pragma once
// The palmtop's screen as an image for terminals that show pictures: a
// sixel image, or a kitty graphics protocol transmission. Set pixels are
// black, clear ones white; `scale` repeats each pixel that many times each way.

#include <cstdint>
#include <string>

namespace frontends {

std::string encode_sixel(const std::uint8_t* screen_bits, int scale);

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

}  // namespace frontends
