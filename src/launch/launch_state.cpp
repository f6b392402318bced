/*
 * Keeps the one launch state that the launch code shares. At start-up and on reset it gets the
 * struct's defaults plus the plain DOS batch file name. Setting host_mode does not rename that
 * file; name_launch_batch_file must be called too.
 */
#include "launch/launch_state.h"

#include <cstring>

#include "machine/host/launch_protocol.h"
#include "platform/program_state.h"

namespace launch {

namespace {

LaunchState fresh_launch_state() {
    LaunchState fresh;
    name_launch_batch_file(fresh, HOST_PLAIN_DOS);
    return fresh;
}

LaunchState state = fresh_launch_state();

}  // namespace

LaunchState& launch_state() { return state; }

void name_launch_batch_file(LaunchState& named, HostMode mode) {
    static_assert(sizeof machine::PROGRAM_LAUNCH_BATCH_FILE <= BATCH_FILE_NAME_SIZE);
    // The whole name is copied first, then its one digit is overwritten for the mode.
    std::memcpy(named.batch_file_name, machine::PROGRAM_LAUNCH_BATCH_FILE, sizeof machine::PROGRAM_LAUNCH_BATCH_FILE);
    named.batch_file_name[machine::LAUNCH_BATCH_DIGIT_INDEX] = machine::launch_batch_digit(static_cast<int>(mode));
}

static_assert(machine::launch_status(static_cast<int>(HOST_MAXDOS)) == machine::LAST_LAUNCH_STATUS);

void reset_launch_state() { state = fresh_launch_state(); }
const platform::RegisteredReset registered_reset{reset_launch_state};

}  // namespace launch
