#include "frontends/terminal/painters/picture_size.h"

#include <algorithm>
#include <cstdint>

#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

// The pixels the picture may take: the terminal's, for sixel within its
// largest graphic (xterm shows nothing of a larger one).
PictureSize room_for(DrawMethod method, const TerminalPixels& pixels) {
    int width = pixels.width_px;
    int height = pixels.height_px;
    if (method == DrawMethod::sixel && pixels.max_graphic_width > 0 && pixels.max_graphic_height > 0) {
        width = width > 0 ? std::min(width, pixels.max_graphic_width) : pixels.max_graphic_width;
        height = height > 0 ? std::min(height, pixels.max_graphic_height) : pixels.max_graphic_height;
    }
    return {width, height};
}

}  // namespace

PictureSize fitted_picture(int width, int height) {
    if (width <= 0 || height <= 0) return {Screen::WIDTH, Screen::HEIGHT};
    const int scale = std::min({width / Screen::WIDTH, height / Screen::HEIGHT, MAX_PICTURE_SCALE});
    if (scale >= 1) return {Screen::WIDTH * scale, Screen::HEIGHT * scale};
    // Below the screen's own size: the shape kept, the smaller side deciding.
    if (std::int64_t{width} * Screen::HEIGHT <= std::int64_t{height} * Screen::WIDTH) {
        return {width, std::max(1, width * Screen::HEIGHT / Screen::WIDTH)};
    }
    return {std::max(1, height * Screen::WIDTH / Screen::HEIGHT), height};
}

PictureSize picture_size_for(DrawMethod method, const TerminalPixels& pixels) {
    const PictureSize room = room_for(method, pixels);
    return fitted_picture(room.width, room.height);
}

bool whole_picture_fits(DrawMethod method, const TerminalPixels& pixels) {
    if (pixels.width_px <= 0 || pixels.height_px <= 0) return false;
    const PictureSize room = room_for(method, pixels);
    return room.width >= Screen::WIDTH && room.height >= Screen::HEIGHT;
}

}  // namespace frontends
