#pragma once
// How large a picture an image method (kitty, sixel) draws of the 640 x 200
// screen in a terminal: the terminal's pixels (for sixel, within the largest
// graphic it said it takes), at a whole scale of the screen where one fits,
// else smaller; never more than MAX_PICTURE_SCALE times the screen, whatever
// the terminal claims, so that a picture's memory and time stay bounded.

#include "frontends/terminal/io/terminal_capabilities.h"

namespace frontends {

inline constexpr int MAX_PICTURE_SCALE = 8;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The largest picture of the screen's shape within `width` x `height`
// pixels: a whole multiple of the screen (at most MAX_PICTURE_SCALE) where
// one fits, else smaller; the screen's own size when either is unknown (0).
PictureSize fitted_picture(int width, int height);

// The pixels of a terminal, 0 x 0 when it does not say, and the largest
// sixel graphic it answered (0 x 0 when it did not).
struct TerminalPixels {
    int width_px = 0;
    int height_px = 0;
    int max_graphic_width = 0;
    int max_graphic_height = 0;
};

// The picture `method` draws in a terminal of these pixels.
PictureSize picture_size_for(DrawMethod method, const TerminalPixels& pixels);

// True when the screen fits at a whole scale of at least 1 in the
// terminal's pixels (and for sixel its largest graphic): only then is an
// image sharper than the text method, so only then does auto choose one.
bool whole_picture_fits(DrawMethod method, const TerminalPixels& pixels);

}  // namespace frontends
