#include "launcher/startup.h"

#include "config/library.h"
#include "config/text_buffer.h"
#include "launch/arg_table.h"
#include "launch/launch_state.h"
#include "launcher/host_mode.h"
#include "launcher/interrupt_hooks.h"
#include "launcher/launcher_state.h"
#include "launcher/leaving.h"
#include "launcher/menu_tree.h"
#include "platform/draw_state.h"
#include "platform/fatal_error.h"
#include "platform/graphics_mode.h"
#include "platform/start_screen.h"
#include "platform/system_settings.h"
#include "platform/title_bar.h"
#include "toolkit/key_queue.h"

namespace launcher {
namespace {

constexpr int BATCH_DIGIT_INDEX = 4;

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

void reset_program_state() {
    config::reset_library_state();
    platform::reset_drawing_state();
    platform::reset_graphics_mode_state();
    platform::reset_fatal_error_state();
    platform::reset_system_settings_state();
    platform::reset_title_bar_state();
    toolkit::reset_key_queue_state();
    launch::reset_launch_state();
    launch::reset_launch_module_state();
    reset_host_mode_state();
    reset_menu_tree_state();
    reset_launcher_state();
}

void start_program(int argc, char** argv) {
    config::library_start();
    config::set_library_exit_hook(restore_tick_vector);
    platform::set_fatal_exit_hook(restore_tick_vector);
    set_up_path_pieces();
    launch::LaunchState& shared = launch::launch_state();
    if (argc >= 1 && argv[0] != nullptr) shared.program_path = argv[0];

    platform::open_graphics(true);
    install_tick_hook();

    shared.host_mode = detect_host_mode();
    shared.batch_file_name[BATCH_DIGIT_INDEX] = shared.host_mode == launch::HOST_PLAIN_DOS ? '1' : '2';

    platform::draw_start_screen();

    LauncherState& state = launcher_state();
    state.drive_list = argc >= 2 && argv[1] != nullptr ? argv[1] : DEFAULT_DRIVE_LIST;
}

}  // namespace launcher
