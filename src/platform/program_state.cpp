#include "platform/program_state.h"

#include <array>
#include <cstddef>
#include <cstdlib>

namespace platform {
namespace {

// Filled by static constructors, so a fixed table: nothing is allocated
// before main, and the table itself is built on first use.
constexpr std::size_t MAX_RESETS = 64;

struct Registry {
    std::array<ResetFunction, MAX_RESETS> resets = {};
    std::array<ResetOrder, MAX_RESETS> orders = {};
    std::size_t count = 0;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

void run_resets(ResetOrder order) {
    const Registry& table = registry();
    for (std::size_t i = 0; i < table.count; ++i) {
        if (table.orders[i] == order) table.resets[i]();
    }
}

}  // namespace

RegisteredReset::RegisteredReset(ResetFunction reset, ResetOrder order) {
    Registry& table = registry();
    // More states than the table holds is a fault of the build, found at the first start.
    if (reset == nullptr || table.count == MAX_RESETS) std::abort();
    table.resets[table.count] = reset;
    table.orders[table.count] = order;
    ++table.count;
}

void reset_program_state() {
    run_resets(ResetOrder::with_states);
    run_resets(ResetOrder::after_states);
}

}  // namespace platform
