#include "frontends/recording/recording_frontend.h"

#include "machine/clock.h"
#include "machine/graphics_services.h"
#include "machine/machine.h"

namespace frontends {

RecordingFrontend::RecordingFrontend(machine::Frontend& inner, std::unique_ptr<ScreenRecorder> recorder,
                                     ShownPicture* shown)
    : inner_(inner), recorder_(std::move(recorder)), shown_(shown) {
    if (shown_ != nullptr)
        shown_->watch_picture([this](machine::Machine& machine, bool settled) {
            if (settled) sample(machine);
            else sample_if_due(machine);
        });
}

RecordingFrontend::~RecordingFrontend() {
    if (shown_ != nullptr) shown_->watch_picture(nullptr);
}

double RecordingFrontend::now_cs(machine::Machine& machine) const {
    const machine::Clock& clock = machine.clock();
    if (clock.virtual_time())
        return static_cast<double>(clock.elapsed_ticks()) * 100.0 / machine::Clock::TICKS_PER_SECOND;
    return std::chrono::duration<double, std::centi>(std::chrono::steady_clock::now() - started_).count();
}

const machine::Screen& RecordingFrontend::picture(machine::Machine& machine) {
    if (shown_ != nullptr) return shown_->shown_picture(machine);
    const bool text = machine.graphics().mode() == machine::GFX_MODE_TEXT;
    // Entering text mode clears the text screen, as the mode set does.
    if (text && !text_mode_) console_.clear();
    text_mode_ = text;
    return text ? console_.screen() : machine.graphics().screen();
}

void RecordingFrontend::sample(machine::Machine& machine) {
    changed_ = false;
    recorder_->show(picture(machine), now_cs(machine));
}

void RecordingFrontend::sample_if_due(machine::Machine& machine) {
    // The picture is taken when the program waits. Drawing that takes no
    // time (always so in virtual time) shows only its result: its steps (a
    // field erased, then drawn again) would be frames nobody saw. Drawing
    // that goes on for a while is taken as it goes.
    const double now = now_cs(machine);
    if (!changed_) {
        changed_ = true;
        changed_since_cs_ = now;
    } else if (now - changed_since_cs_ >= static_cast<double>(MIN_FRAME_DELAY_CS)) {
        sample(machine);
    }
}

machine::PollAnswer RecordingFrontend::on_poll(machine::Machine& machine, machine::PollKind kind) {
    sample(machine);
    return inner_.on_poll(machine, kind);
}

void RecordingFrontend::on_screen_changed(machine::Machine& machine) {
    inner_.on_screen_changed(machine);
    sample_if_due(machine);
}

void RecordingFrontend::on_text_output(machine::Machine& machine, const char* text, unsigned long length) {
    inner_.on_text_output(machine, text, length);
    picture(machine);  // follows the mode first, so a mode set clears before the text
    console_.write_machine(text, length);
    sample_if_due(machine);
}

bool RecordingFrontend::finish(machine::Machine& machine, std::string& error) {
    sample(machine);
    return recorder_->finish(now_cs(machine), error);
}

}  // namespace frontends
