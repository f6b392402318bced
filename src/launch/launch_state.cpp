#include "launch/launch_state.h"

namespace launch {

namespace {
LaunchState state;
}

LaunchState& launch_state() { return state; }

void reset_launch_state() { state = LaunchState{}; }

}  // namespace launch
