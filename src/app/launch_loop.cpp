/*
 * Alternates between running the program and running the batch file it left, until one of them
 * gives a reason to stop. The launch lock, taken while the program runs, must still be held when
 * its batch starts and is released once the batch ends. The poll counter is compared across each
 * round to stop a program that restarts endlessly by itself.
 */
#include "app/launch_loop.h"

#include <cstdio>

#include "machine/command_interpreter.h"
#include "machine/dos.h"
#include "machine/host/launch_protocol.h"
#include "machine/program_end.h"

namespace app {

machine::PollAnswer KeyPollCounter::on_poll(machine::Machine& machine, machine::PollKind kind) {
    // Counted before the poll is passed on, so a poll whose answer ends the run counts too.
    if (kind == machine::PollKind::key) ++key_polls_;
    return ForwardingFrontend::on_poll(machine, kind);
}

int run_launch_loop(machine::Machine& machine, const KeyPollCounter& polls, LaunchFileLock& launch_lock,
                    const machine::ProgramEntry& program, const std::vector<std::string>& args) {
    machine::CommandInterpreter interpreter(machine);
    int restarts_without_waiting = 0;
    for (;;) {
        unsigned long polls_before = polls.key_polls();
        machine::RunResult result = machine.run_program(program, args);
        const bool launch = machine::is_launch_status(result.status);
        // An exhausted script or a quit wins over a launch status, so a batch file already written
        // is then not run. The lock is released here as well, since the program may have created
        // the file and still not ended with a launch.
        if (result.input_exhausted || result.quit || !launch) {
            launch_lock.release();
            if (result.input_exhausted) return machine::INPUT_EXHAUSTED_STATUS;
            return result.quit ? machine::QUIT_STATUS : result.status;
        }

        std::string batch = machine::launch_batch_file(result.status);
        // This comes before the check that the file exists, because a file left by someone else
        // would pass that one.
        if (!launch_lock.held()) {
            // Not written in this run: it may be another Quolex's, being written or run.
            std::fprintf(stderr, "quolex: the launch batch file %s was not written by this run; not run\n",
                         batch.c_str());
            return STATUS_RESTART_LOOP;
        }
        if (!machine.dos().host_file(batch)) {
            // The program said it wrote the file; ending with 0 would hide that it did not.
            std::fprintf(stderr, "quolex: the launch batch file %s is missing\n", batch.c_str());
            return STATUS_RESTART_LOOP;
        }
        machine::BatchEnd end = interpreter.run_batch(batch);
        launch_lock.release();
        switch (end) {
            // Leaves only the switch; the loop goes on to the restart count below.
            case machine::BatchEnd::restart_program: break;
            case machine::BatchEnd::input_exhausted: return machine::INPUT_EXHAUSTED_STATUS;
            case machine::BatchEnd::quit: return machine::QUIT_STATUS;
            case machine::BatchEnd::finished: return 0;
            case machine::BatchEnd::read_failed:
                // The interpreter said which drive; a batch that did not run is no success.
                std::fprintf(stderr, "quolex: a batch file could not be read\n");
                return STATUS_BATCH_STOPPED;
            case machine::BatchEnd::line_limit:
                std::fprintf(stderr, "quolex: stopped after %llu batch lines\n",
                             static_cast<unsigned long long>(interpreter.lines_run()));
                return STATUS_BATCH_STOPPED;
        }

        // The count spans program and batch, so a key poll in either sets it back to 0. With a
        // limit of 20, nineteen quiet rounds and then one with a poll start over at 0, while a
        // twentieth quiet one ends the loop.
        restarts_without_waiting = polls.key_polls() == polls_before ? restarts_without_waiting + 1 : 0;
        if (restarts_without_waiting >= MAX_RESTARTS_WITHOUT_WAITING) {
            std::fprintf(stderr, "quolex: the program started again %d times without waiting for a key; stopped\n",
                         restarts_without_waiting);
            return STATUS_RESTART_LOOP;
        }
    }
}

}  // namespace app
