/*
 * Turns successive screens into terminal output that repaints only what changed. render scales the
 * screen and compares it with shown_, the last picture sent; the differing pixels become
 * cell-aligned bands that go out through send_band. It falls back to full_frame when shown_ is not
 * valid, the cell size is unknown or too many kitty images would pile up. live_ lists the kitty
 * images on the terminal and stays empty for sixel.
 */
#include "frontends/terminal/painters/image_band_sender.h"

#include <algorithm>
#include <cstdio>

#include "machine/screen.h"

namespace frontends {

using machine::Screen;

ImageBandSender::ImageBandSender(ImageMethod method, int scale, int cell_width, int cell_height, bool through_tmux)
    : ImageBandSender(method, PictureSize{Screen::WIDTH * std::max(scale, 1), Screen::HEIGHT * std::max(scale, 1)},
                      cell_width, cell_height, through_tmux) {}

ImageBandSender::ImageBandSender(ImageMethod method, PictureSize size, int cell_width, int cell_height,
                                 bool through_tmux)
    : method_(method),
      size_{std::max(size.width, 1), std::max(size.height, 1)},
      cell_width_(cell_width),
      cell_height_(cell_height),
      through_tmux_(through_tmux) {}

namespace {

void move_cursor(std::string& out, int row, int column) {
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", row, column);
    out += move;
}

}  // namespace

void ImageBandSender::full_frame(const Picture& picture, std::string& out) {
    move_cursor(out, 1, 1);
    const ImageRect whole{0, 0, picture.width, picture.height};
    if (method_ == ImageMethod::sixel) {
        out += encode_sixel_picture(picture, whole);
    } else {
        // The bands lie at a depth above the whole picture, so any left in place would hide parts
        // of the new one.
        for (const Band& band : live_) {
            if (band.id != 1) out += kitty_delete_image(band.id, through_tmux_);
        }
        // Image 1 sent again replaces itself.
        out += encode_kitty_picture(picture, whole, 1, 0, through_tmux_);
        // Image 1 is entered with no extent; send_band tells it by its id and never by its cells.
        live_.assign(1, Band{1, 0, 0, 0, 0});
        next_id_ = 2;
    }
}

void ImageBandSender::send_band(const Picture& picture, const Band& cells, std::string& out) {
    ImageRect rect;
    rect.x = cells.first_column * cell_width_;
    rect.y = cells.first_row * cell_height_;
    // The last cells can reach past the picture, so the rectangle is cut at its edge: with 200
    // picture rows and cells 16 high, cell row 12 spans 192 to 208 and 8 rows are sent.
    rect.width = std::min(picture.width, (cells.first_column + cells.columns) * cell_width_) - rect.x;
    rect.height = std::min(picture.height, (cells.first_row + cells.rows) * cell_height_) - rect.y;
    move_cursor(out, cells.first_row + 1, cells.first_column + 1);
    if (method_ == ImageMethod::sixel) {
        out += encode_sixel_picture(picture, rect);
        return;
    }
    Band band = cells;
    band.id = next_id_++;
    // The id serves as the depth too: ids only grow between whole frames, so a newer band lies
    // over the older ones.
    out += encode_kitty_picture(picture, rect, band.id, band.id, through_tmux_);
    // Bands wholly under the new one can never show again.
    std::erase_if(live_, [&](const Band& old) {
        // Image 1 is exempt because it is the ground beneath the bands. A band covered only in
        // part stays, since the rest of it still shows.
        const bool covered = old.id != 1 && old.first_column >= band.first_column && old.first_row >= band.first_row &&
                             old.first_column + old.columns <= band.first_column + band.columns &&
                             old.first_row + old.rows <= band.first_row + band.rows;
        if (covered) out += kitty_delete_image(old.id, through_tmux_);
        return covered;
    });
    live_.push_back(band);
}

void ImageBandSender::render(const std::uint8_t* screen_bits, std::string& out) {
    Picture picture = scale_screen(screen_bits, size_.width, size_.height);
    const bool cells_known = cell_width_ > 0 && cell_height_ > 0;
    // Comparing the levels is enough: size_ never changes, so both pictures have the same width
    // and height.
    if (valid_ && picture.levels == shown_.levels) return;
    if (!valid_ || !cells_known) {
        full_frame(picture, out);
    } else {
        // The changed span of picture columns in each cell row.
        const int cell_rows = (picture.height + cell_height_ - 1) / cell_height_;
        std::vector<int> first_x(static_cast<std::size_t>(cell_rows), -1);
        std::vector<int> end_x(static_cast<std::size_t>(cell_rows), -1);
        for (int y = 0; y < picture.height; ++y) {
            const std::uint8_t* now = picture.levels.data() + picture.index(0, y);
            const std::uint8_t* was = shown_.levels.data() + shown_.index(0, y);
            int first = 0;
            while (first < picture.width && now[first] == was[first]) ++first;
            if (first == picture.width) continue;
            // This scan needs no bound, as column `first` differs and stops it at the latest.
            int last = picture.width - 1;
            while (now[last] == was[last]) --last;
            auto& f = first_x[static_cast<std::size_t>(y / cell_height_)];
            auto& e = end_x[static_cast<std::size_t>(y / cell_height_)];
            f = f < 0 ? first : std::min(f, first);
            e = std::max(e, last + 1);
        }
        std::vector<Band> bands;
        for (int row = 0; row < cell_rows; ++row) {
            const int f = first_x[static_cast<std::size_t>(row)];
            if (f < 0) continue;
            // The start rounds down and the end up to whole cells: changed pixels 13 to 21 with
            // cells 8 wide give c0 = 1 and c1 = 3, so columns 1 and 2 are sent.
            const int c0 = f / cell_width_;
            const int c1 = (end_x[static_cast<std::size_t>(row)] + cell_width_ - 1) / cell_width_;
            // Changed rows that touch share one band over the union of their columns, which may
            // resend unchanged cells but needs fewer images. A row without change ends the band.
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
        // live_ counts image 1, hence the + 1. With 15 bands up and 2 to come, 16 + 2 exceeds 17
        // and a whole frame clears the pile. Bands that the new ones would cover still count here.
        if (method_ == ImageMethod::kitty && live_.size() + bands.size() > MAX_KITTY_BANDS + 1) {
            full_frame(picture, out);
        } else {
            for (const Band& band : bands) send_band(picture, band, out);
        }
    }
    shown_ = std::move(picture);
    valid_ = true;
}

}  // namespace frontends
