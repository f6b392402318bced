#pragma once
// The launch loop: the program runs, and after a launch status (51 to 53)
// the machine runs the launch batch file it wrote, whose M line starts the
// program again with the same arguments. Any other status ends the loop.

#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/machine.h"

namespace app {

inline constexpr int FIRST_LAUNCH_STATUS = 51;
inline constexpr int LAST_LAUNCH_STATUS = 53;

// Runs after this many restarts in a row in which nothing waited for a key
// (say a due alarm that launches at every start) end the loop.
inline constexpr int MAX_RESTARTS_WITHOUT_WAITING = 20;
inline constexpr int STATUS_RESTART_LOOP = 1;
// A batch file that could not be read, or a launch stopped at its line limit.
inline constexpr int STATUS_BATCH_STOPPED = 1;

// Passes everything on to the chosen front end and counts the key polls,
// so the loop can tell a restart that never waited for the user.
class KeyPollCounter : public machine::Frontend {
public:
    explicit KeyPollCounter(machine::Frontend& inner) : inner_(inner) {}

    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override;
    bool virtual_time() const override { return inner_.virtual_time(); }
    void on_screen_changed(machine::Machine& machine) override { inner_.on_screen_changed(machine); }
    void on_text_output(machine::Machine& machine, const char* text, unsigned long length) override {
        inner_.on_text_output(machine, text, length);
    }
    void suspend() override { inner_.suspend(); }
    void resume() override { inner_.resume(); }
    machine::HostRun run_host_program(machine::Machine& machine, const machine::HostCommand& command) override {
        return inner_.run_host_program(machine, command);
    }

    unsigned long key_polls() const { return key_polls_; }

private:
    machine::Frontend& inner_;
    unsigned long key_polls_ = 0;
};

// The DOS path of the launch batch file for a launch status.
std::string launch_batch_file(int status);

// Runs the program (args[0] is its argv[0]) until the loop ends; returns
// the command's exit status: the program's own when it is not a launch,
// 0 when a batch file ends without M, 124 when a key script ran out.
// `polls` must be the front end the machine was built with.
int run_launch_loop(machine::Machine& machine, const KeyPollCounter& polls, const machine::ProgramEntry& program,
                    const std::vector<std::string>& args);

}  // namespace app
