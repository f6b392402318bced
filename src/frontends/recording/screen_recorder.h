#pragma once
// Records what a front end shows into an animated GIF: one frame for every
// change of the picture, each shown for the time that passed until the next.

#include <cstdint>
#include <memory>
#include <string>

#include "frontends/recording/frame_clock.h"
#include "frontends/recording/gif_writer.h"
#include "machine/screen.h"

namespace frontends {

class ScreenRecorder {
public:
    static std::unique_ptr<ScreenRecorder> open(const std::string& path, const GifColours& colours, std::string& error);

    // `picture` is what is shown at `time_cs` (hundredths of a second of
    // the machine's time). Cheap when nothing changed.
    void show(const machine::Screen& picture, double time_cs);
    // Writes the last picture and closes the file; false with `error` when
    // any write failed.
    bool finish(double time_cs, std::string& error);
    int frames_written() const { return writer_->frames(); }

private:
    explicit ScreenRecorder(std::unique_ptr<GifWriter> writer) : writer_(std::move(writer)) {}

    std::unique_ptr<GifWriter> writer_;
    FrameClock clock_;
    machine::Screen pending_;
    bool has_pending_ = false;
    bool finished_ = false;
    const machine::Screen* seen_source_ = nullptr;
    std::uint64_t seen_changes_ = 0;
};

}  // namespace frontends
