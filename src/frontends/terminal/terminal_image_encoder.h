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

#include "frontends/terminal/terminal_picture_size.h"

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

enum class ImageMethod {
    sixel,
    kitty,
};

// Keeps the terminal's picture up to date by sending only the cell-aligned
// rectangles whose pixels changed, placed with the cursor at their first
// cell, so a change of a few lines does not repaint the screen. The picture's
// top left is the terminal's cell 1;1. Without a known cell size every frame
// is the whole picture.
class ImageUpdater {
public:
    ImageUpdater(ImageMethod method, int scale, int cell_width, int cell_height, bool through_tmux);
    ImageUpdater(ImageMethod method, PictureSize size, int cell_width, int cell_height, bool through_tmux);
    // The next frame sends the whole picture.
    void invalidate() { valid_ = false; }
    // Appends what brings the terminal up to date with `screen_bits`;
    // nothing when no pixel changed.
    void render(const std::uint8_t* screen_bits, std::string& out);
    // Kitty images showing now (the picture and the bands over it).
    std::size_t live_images() const { return live_.size(); }

    // Kitty bands kept over the picture before a whole frame replaces them.
    static constexpr std::size_t MAX_KITTY_BANDS = 16;

private:
    struct Band {
        int id = 0;
        int first_column = 0;  // cells, from 0
        int first_row = 0;
        int columns = 0;
        int rows = 0;
    };
    void full_frame(const Picture& picture, std::string& out);
    void send_band(const Picture& picture, const Band& cells, std::string& out);

    ImageMethod method_;
    PictureSize size_{};
    int cell_width_ = 0;
    int cell_height_ = 0;
    bool through_tmux_ = false;
    bool valid_ = false;
    Picture shown_;
    std::vector<Band> live_;
    int next_id_ = 2;
};

}  // namespace frontends
