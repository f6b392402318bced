/*
 * Installs and removes the timer-tick and critical-error handlers, keeping the earlier vectors and
 * the handlers' findings in the launcher state. Each install saves the old vector before setting
 * its own, and the matching removal needs that saved value.
 */
#include "launcher/interrupt_hooks.h"

#include "launcher/launcher_state.h"
#include "platform/dos_memory.h"

namespace launcher {

std::uint8_t timer_tick_hook(std::uint16_t ax) {
    LauncherState& state = launcher_state();
    state.tick_count = static_cast<std::uint16_t>(state.tick_count + 1);
    // The earlier handler still has to run on each tick, so the call is passed on to it.
    return platform::chain_interrupt(state.saved_tick_vector, ax);
}

void install_tick_hook() {
    LauncherState& state = launcher_state();
    state.saved_tick_vector = platform::dos_get_vector(TIMER_TICK_VECTOR);
    // Without this flag, restoring before any install would write an empty vector over the timer
    // tick.
    state.tick_hook_installed = true;
    platform::dos_set_vector(TIMER_TICK_VECTOR, platform::handler_address(timer_tick_hook));
}

void restore_tick_vector() {
    LauncherState& state = launcher_state();
    if (!state.tick_hook_installed) return;
    platform::dos_set_vector(TIMER_TICK_VECTOR, state.saved_tick_vector);
    state.tick_hook_installed = false;
}

std::uint8_t disk_error_handler(std::uint16_t ax) {
    // The flag is only ever set here, so it outlasts the failed call until the search reads it.
    if ((ax & CRITICAL_NOT_DISK) != 0) launcher_state().device_error_seen = true;
    return platform::CRITICAL_FAIL;
}

void install_disk_error_guard() {
    LauncherState& state = launcher_state();
    state.saved_critical_vector = platform::dos_get_vector(CRITICAL_ERROR_VECTOR);
    state.critical_vector_saved = true;
    platform::dos_set_vector(CRITICAL_ERROR_VECTOR, platform::handler_address(disk_error_handler));
}

void remove_disk_error_guard() {
    LauncherState& state = launcher_state();
    if (state.critical_vector_saved) {
        platform::dos_set_vector(CRITICAL_ERROR_VECTOR, state.saved_critical_vector);
    }
    state.critical_vector_saved = false;
}

}  // namespace launcher
