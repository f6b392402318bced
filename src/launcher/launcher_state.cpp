#include "launcher/launcher_state.h"

namespace launcher {
namespace {
LauncherState state;
}

LauncherState& launcher_state() { return state; }

void reset_launcher_state() { state = LauncherState{}; }

}  // namespace launcher
