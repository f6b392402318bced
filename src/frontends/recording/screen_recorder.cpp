/*
 * Holds each picture back until a different one arrives, because only then is its time on screen
 * known: show() hands the pending picture to the GIF writer with that delay, and finish() flushes
 * the last one.
 */
#include "frontends/recording/screen_recorder.h"

namespace frontends {

std::unique_ptr<ScreenRecorder> ScreenRecorder::open(const std::string& path, const GifColours& colours,
                                                     std::string& error) {
    std::unique_ptr<GifWriter> writer = GifWriter::open(path, colours, error);
    if (!writer) return nullptr;
    return std::unique_ptr<ScreenRecorder>(new ScreenRecorder(std::move(writer)));
}

void ScreenRecorder::show(const machine::Screen& picture, double time_cs) {
    if (finished_) return;
    // Change counts of two screens are unrelated, so the source's address is compared as well
    // before the pixel comparison is skipped.
    if (&picture == seen_source_ && picture.change_count() == seen_changes_) return;
    seen_source_ = &picture;
    seen_changes_ = picture.change_count();
    if (has_pending_ && picture == pending_) return;
    if (std::optional<std::int64_t> delay = clock_.change_at(time_cs)) writer_->add_frame(pending_, *delay);
    pending_ = picture;
    has_pending_ = true;
}

bool ScreenRecorder::finish(double time_cs, std::string& error) {
    // A second call writes nothing and only reports the writer's error again.
    if (!finished_) {
        finished_ = true;
        if (has_pending_) writer_->add_frame(pending_, clock_.end_at(time_cs));
        writer_->close();
    }
    error = writer_->error();
    return error.empty();
}

}  // namespace frontends
