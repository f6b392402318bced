#include "frontends/headless/headless_frontend.h"

#include <cmath>
#include <cstdio>

#include "machine/clock.h"
#include "machine/graphics_services.h"
#include "machine/host/screenshot_file.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace frontends {

std::uint64_t ticks_for_seconds(double seconds) {
    if (!(seconds > 0.0)) return 0;
    // The small allowance keeps a whole number of ticks, such as 1 / 18.2065
    // seconds, from being rounded up to the next tick.
    return static_cast<std::uint64_t>(std::ceil(seconds * machine::Clock::TICKS_PER_SECOND - 1e-9));
}

machine::Status write_last_graphics_screen(machine::Machine& machine, const std::string& file) {
    return machine::write_screenshot(machine.graphics().last_graphics_screen(), file);
}

HeadlessFrontend::HeadlessFrontend(KeyScript script, ScreenshotWriter writer)
    : script_(std::move(script)), writer_(std::move(writer)) {}

void HeadlessFrontend::pass_one_tick(machine::Machine& machine) { machine.clock().advance_ticks(1); }

// Takes shot:, hold:, release and wait: tokens up to the next key token (or
// the script's end); false while a wait is still running.
bool HeadlessFrontend::take_immediate_tokens(machine::Machine& machine) {
    while (wait_ticks_left_ == 0 && next_ < script_.tokens.size()) {
        const KeyToken& token = script_.tokens[next_];
        machine::Keyboard& keyboard = machine.keyboard();
        switch (token.kind) {
            case KeyTokenKind::key: return true;
            case KeyTokenKind::wait: wait_ticks_left_ = ticks_for_seconds(token.wait_seconds); break;
            case KeyTokenKind::shot:
                if (machine::Status shot = writer_(machine, token.file); !shot.ok()) {
                    ++failed_shots_;
                    std::fprintf(stderr, "quolex: shot:%s: %s\n", token.file.c_str(), shot.error().c_str());
                    return false;
                }
                break;
            case KeyTokenKind::hold_ctrl: keyboard.set_held(machine::STATUS_CTRL, true); break;
            case KeyTokenKind::hold_alt: keyboard.set_held(machine::STATUS_ALT, true); break;
            case KeyTokenKind::release: keyboard.set_held(machine::STATUS_CTRL | machine::STATUS_ALT, false); break;
        }
        ++next_;
    }
    return wait_ticks_left_ == 0;
}

machine::PollAnswer HeadlessFrontend::on_poll(machine::Machine& machine, machine::PollKind kind) {
    // A screenshot that could not be written ends the run: what the script
    // meant to record is lost, and going on would hide that.
    if (failed_shots_ > 0) return machine::PollAnswer::input_exhausted;
    if (kind == machine::PollKind::status_byte) {
        // A single read of the status byte is no wait; only a program that
        // waits for Ctrl and Alt to be let go takes tokens here.
        auto held = [&] { return (machine.keyboard().status() & (machine::STATUS_CTRL | machine::STATUS_ALT)) != 0; };
        if (!held()) return machine::PollAnswer::go_on;
        bool taken = take_immediate_tokens(machine);
        if (failed_shots_ > 0) return machine::PollAnswer::input_exhausted;
        if (taken && !held()) return machine::PollAnswer::go_on;
        if (wait_ticks_left_ == 0 && next_ == script_.tokens.size()) return machine::PollAnswer::input_exhausted;
        // Keys typed meanwhile wait in the buffer for the next key read; with
        // the buffer full nothing more can be taken, and nothing would end the wait.
        if (wait_ticks_left_ == 0) {
            if (!machine.keyboard().push(script_.tokens[next_].key_code)) return machine::PollAnswer::input_exhausted;
            ++next_;
            return machine::PollAnswer::go_on;
        }
        if (wait_ticks_left_ > 0) --wait_ticks_left_;
        pass_one_tick(machine);
        return machine::PollAnswer::go_on;
    }

    bool taken = take_immediate_tokens(machine);
    if (failed_shots_ > 0) return machine::PollAnswer::input_exhausted;
    if (taken) {
        if (next_ == script_.tokens.size()) return machine::PollAnswer::input_exhausted;
        if (machine.keyboard().push(script_.tokens[next_].key_code)) {
            ++next_;
            return machine::PollAnswer::go_on;
        }
    }
    if (wait_ticks_left_ > 0) --wait_ticks_left_;
    pass_one_tick(machine);
    return machine::PollAnswer::go_on;
}

}  // namespace frontends
