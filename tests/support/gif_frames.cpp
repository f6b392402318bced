/*
 * Decodes a whole GIF with giflib and copies it into plain structures, so nothing in the result
 * depends on the library's memory. One canvas is kept through the loop and each frame is painted
 * over it, then stored as a full copy. On failure ok stays false and error says which step failed.
 */
#include "support/gif_frames.h"

#include <gif_lib.h>

namespace test_support {

GifMovie read_gif(const std::string& path) {
    GifMovie movie;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (gif == nullptr) {
        movie.error = "cannot open " + path;
        return movie;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        movie.error = "cannot decode " + path;
        // The handle is open even though decoding failed, so it must be closed on this path too.
        DGifCloseFile(gif, &code);
        return movie;
    }
    movie.width = gif->SWidth;
    movie.height = gif->SHeight;
    if (gif->SColorMap != nullptr) {
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif->SColorMap->Colors[i];
            // Red 0x12, green 0x34 and blue 0x56 become 0x123456.
            movie.colours.push_back(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
        }
    }
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(movie.width * movie.height), 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GifFrame frame;
        frame.left = image.ImageDesc.Left;
        frame.top = image.ImageDesc.Top;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        GraphicsControlBlock control{};
        // A frame without a control block keeps its delay of 0.
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) frame.delay_cs = control.DelayTime;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const int cx = frame.left + x;
                const int cy = frame.top + y;
                // Parts of a frame beyond the canvas are dropped; without this a wide frame would
                // spill into the next row.
                if (cx < movie.width && cy < movie.height)
                    canvas[static_cast<std::size_t>(cy * movie.width + cx)] =
                        image.RasterBits[static_cast<std::size_t>(y * frame.width + x)];
            }
        }
        frame.canvas = canvas;
        movie.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &code);
    movie.ok = true;
    return movie;
}

// Both corners are included and must lie on the canvas, as index does not check them.
int count_set(const GifMovie& movie, const GifFrame& frame, int x0, int y0, int x1, int y1) {
    int set = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) set += movie.index(frame, x, y) == 1 ? 1 : 0;
    }
    return set;
}

}  // namespace test_support
