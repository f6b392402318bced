#pragma once
// The picture the terminal shows of the screen, kept up to date in bands.

#include <cstddef>
#include <string>
#include <vector>

#include "frontends/terminal/painters/image_encoding.h"

namespace frontends {

enum class ImageMethod {
    sixel,
    kitty,
};

// Keeps the terminal's picture up to date by sending only the cell-aligned
// rectangles whose pixels changed, placed with the cursor at their first
// cell, so a change of a few lines does not repaint the screen. The picture's
// top left is the terminal's cell 1;1. Without a known cell size every frame
// is the whole picture.
class ImageBandSender {
public:
    ImageBandSender(ImageMethod method, int scale, int cell_width, int cell_height, bool through_tmux);
    ImageBandSender(ImageMethod method, PictureSize size, int cell_width, int cell_height, bool through_tmux);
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
