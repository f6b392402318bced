/*
 * Takes the launcher from process entry to a drawn start screen, filling the shared launcher and
 * launch states on the way. Both exit hooks are registered before the tick hook goes in, so an
 * exit in between or afterwards already has the restore routine in place.
 */
#include "launcher/startup.h"

#include "config/library.h"
#include "config/text_buffer.h"
#include "launch/launch_state.h"
#include "launcher/host_mode.h"
#include "launcher/interrupt_hooks.h"
#include "launcher/launcher_state.h"
#include "launcher/leaving.h"
#include "platform/fatal_error.h"
#include "platform/graphics_mode.h"
#include "platform/start_screen.h"

namespace launcher {
namespace {

// The three pieces point into the one config text buffer and own nothing; each begins as an empty
// string.
void set_up_path_pieces() {
    LauncherState& state = launcher_state();
    char* buffer = config::text_buffer();
    state.drive_piece = buffer + config::DRIVE_PIECE_OFFSET;
    state.dir_piece = buffer + config::DIR_PIECE_OFFSET;
    state.name_piece = buffer + config::NAME_PIECE_OFFSET;
    state.drive_piece[0] = '\0';
    state.dir_piece[0] = '\0';
    state.name_piece[0] = '\0';
}

}  // namespace

void start_program(int argc, char** argv) {
    config::library_start();
    config::set_library_exit_hook(restore_tick_vector);
    platform::set_fatal_exit_hook(restore_tick_vector);
    set_up_path_pieces();
    launch::LaunchState& shared = launch::launch_state();
    if (argc >= 1 && argv[0] != nullptr) shared.program_path = argv[0];

    platform::open_graphics(true);
    install_tick_hook();

    // The batch file's name depends on the host mode, so detection comes first.
    shared.host_mode = detect_host_mode();
    launch::name_launch_batch_file(shared, shared.host_mode);

    platform::draw_start_screen();

    LauncherState& state = launcher_state();
    state.drive_list = argc >= 2 && argv[1] != nullptr ? argv[1] : DEFAULT_DRIVE_LIST;
}

}  // namespace launcher
