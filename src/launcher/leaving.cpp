/*
 * Ends the program in one of three ways, each restoring the timer-tick vector, closing graphics
 * and returning the exit status. A vector left in place would point into memory the program no
 * longer owns.
 */
#include "launcher/leaving.h"

#include <cstring>

#include "launch/launch_state.h"
#include "launcher/interrupt_hooks.h"
#include "platform/dos_services.h"
#include "platform/graphics_mode.h"

namespace launcher {
namespace {

constexpr std::int16_t PAUSE_KEEPS_GRAPHICS = 2;

void write_line(const char* text) {
    platform::dos_write_stdout(text, std::strlen(text));
    platform::dos_write_stdout("\n", 1);
}

}  // namespace

int leave_with_status_zero() {
    restore_tick_vector();
    const bool plain_dos = launch::launch_state().host_mode == launch::HOST_PLAIN_DOS;
    platform::close_graphics(plain_dos);
    // The lines are written after graphics are closed, so they appear on the text screen.
    if (plain_dos) {
        write_line(BANNER_LINE);
        write_line(CREDIT_LINE);
    }
    return 0;
}

int leave_after_launch(int status) {
    platform::close_graphics(launch::launch_state().pause_mode != PAUSE_KEEPS_GRAPHICS);
    restore_tick_vector();
    return status;
}

int leave_in_text_mode(int status) {
    restore_tick_vector();
    platform::close_graphics(true);
    return status;
}

}  // namespace launcher
