#pragma once
// The front end without a screen: it plays a key script in virtual time.
//
// At each poll the script's tokens are taken in order: shot:, hold: and
// release act at once; wait:S makes key polls find nothing until S seconds
// of virtual time have passed; a key is pushed into the keyboard buffer.
// Every poll that finds no key lets one timer tick pass. When the script is
// used up, a key poll ends the run (input exhausted); so does a status-byte
// poll while Ctrl or Alt is still held, since nothing will release them.
// A shot: that cannot be written ends the run the same way at once (the
// command then exits with status 2).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "frontends/kit/command_frontend.h"
#include "frontends/kit/key_script.h"
#include "machine/host/screenshot_file.h"

namespace frontends {

// The number of ticks after which at least `seconds` have passed.
std::uint64_t ticks_for_seconds(double seconds);

// Writes the screenshot named by a shot: token.
using ScreenshotWriter = std::function<machine::Status(machine::Machine& machine, const std::string& file)>;

// The graphics screen as it last stood in graphics mode, as PBM or PNG.
machine::Status write_last_graphics_screen(machine::Machine& machine, const std::string& file);

class HeadlessFrontend : public CommandFrontend {
public:
    explicit HeadlessFrontend(KeyScript script, ScreenshotWriter writer = write_last_graphics_screen);

    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override;
    bool virtual_time() const override { return true; }
    // Nobody looks: DOSBox runs on SDL's dummy drivers, and no key reaches it.
    machine::DosWindow dos_window() const override { return machine::DosWindow::dummy; }

    // Tokens not yet taken.
    std::size_t tokens_left() const { return script_.tokens.size() - next_; }
    // Screenshots that could not be written.
    int failed_shots() const override { return failed_shots_; }

private:
    bool take_immediate_tokens(machine::Machine& machine);
    void pass_one_tick(machine::Machine& machine);

    KeyScript script_;
    ScreenshotWriter writer_;
    std::size_t next_ = 0;
    std::uint64_t wait_ticks_left_ = 0;
    int failed_shots_ = 0;
};

}  // namespace frontends
