#pragma once
// The program's global states back to their start, as a fresh DOS process
// finds them. Each module registers its reset once, next to the state:
//     const platform::RegisteredReset registered{reset_title_bar_state};
// and the program's start and every test fixture call reset_program_state().

#include <cstdint>

namespace platform {

using ResetFunction = void (*)();

// A reset that ties one module to another (installs a hook into another
// module's state) runs after every state is back at its start.
enum class ResetOrder : std::uint8_t { with_states, after_states };

struct RegisteredReset {
    explicit RegisteredReset(ResetFunction reset, ResetOrder order = ResetOrder::with_states);
};

// Runs every registered reset: those with the states first, then the others.
void reset_program_state();

}  // namespace platform
