#pragma once
// An animated GIF read back with giflib, its frames laid over one another
// as a viewer shows them: each frame's whole canvas, with its delay.

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delay_cs = 0;
    std::vector<std::uint8_t> canvas;  // colour index of every canvas pixel, row by row
};

struct GifMovie {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colours;  // RGB of each colour-map entry
    std::vector<GifFrame> frames;

    std::uint8_t index(const GifFrame& frame, int x, int y) const {
        return frame.canvas[static_cast<std::size_t>(y * width + x)];
    }
};

GifMovie read_gif(const std::string& path);

// Pixels of colour index 1 (set) in columns x0..x1 and rows y0..y1 of a frame.
int count_set(const GifMovie& movie, const GifFrame& frame, int x0, int y0, int x1, int y1);

}  // namespace test_support
