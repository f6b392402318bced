/*
 * Holds the program's one launch state and registers a reset that restores its defaults.
 */
#include "launch/launch_state.h"

#include "platform/program_state.h"

namespace launch {

namespace {
LaunchState state;
}

LaunchState& launch_state() { return state; }

void reset_launch_state() { state = LaunchState{}; }
const platform::RegisteredReset registered_reset{reset_launch_state};

}  // namespace launch
