#pragma once
// A two-colour animated GIF of the palmtop's screen, written as it goes:
// each frame stores only the rectangle that differs from the frame before
// (the rest stays from it) and how long the frame before it was shown.

#include <cstdint>
#include <memory>
#include <string>

#include "machine/regular_files.h"
#include "machine/screen.h"

struct GifFileType;

namespace frontends {

struct GifColours {
    std::uint32_t dark = 0x1E2A1E;   // RGB of a set pixel
    std::uint32_t light = 0xA8B896;  // RGB of a clear pixel
};

// A rectangle of pixels, inclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left || bottom < top; }
};

// The smallest rectangle holding every pixel that differs; empty when none does.
PixelRect changed_rect(const machine::Screen& before, const machine::Screen& after);

class GifWriter {
public:
    // The file opened with its header written, or nullptr with `error` saying why.
    static std::unique_ptr<GifWriter> open(const std::string& path, const GifColours& colours, std::string& error);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Adds `screen` shown for `delay_cs` hundredths of a second. The first
    // frame is stored whole; a frame with no change stores one pixel.
    bool add_frame(const machine::Screen& screen, std::int64_t delay_cs);
    // Writes the trailer and closes the file, which then replaces whatever
    // file was at the path; false (and error()) when any write failed, and
    // the old file stays.
    bool close();
    const std::string& error() const { return error_; }
    int frames() const { return frames_; }

private:
    GifWriter() = default;
    bool put_frame(const machine::Screen& screen, std::int64_t delay_cs);
    bool fail(const char* what, int code);

    GifFileType* gif_ = nullptr;
    machine::ReplacingFile file_;  // written beside the path until it is whole
    std::string path_;
    std::string error_;
    machine::Screen previous_;
    int frames_ = 0;
};

}  // namespace frontends
