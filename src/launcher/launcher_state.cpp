/*
 * Holds the single launcher state; a reset restores the defaults without freeing what its pointers
 * refer to.
 */
#include "launcher/launcher_state.h"

#include "platform/program_state.h"

namespace launcher {
namespace {
LauncherState state;
}

LauncherState& launcher_state() { return state; }

void reset_launcher_state() { state = LauncherState{}; }
const platform::RegisteredReset registered_reset{reset_launcher_state};

}  // namespace launcher
