#include "launcher/program_main.h"

#include "launcher/command_table.h"
#include "launcher/config_search.h"
#include "launcher/launcher_state.h"
#include "launcher/leaving.h"
#include "launcher/main_loop.h"
#include "launcher/options.h"
#include "launcher/remembered_place.h"
#include "launcher/startup.h"
#include "platform/program_state.h"
#include "toolkit/error_box.h"

namespace launcher {

int program_main(int argc, char** argv) {
    platform::reset_program_state();
    start_program(argc, argv);

    const SearchResult search = search_config();
    if (search.outcome != SearchOutcome::found) return report_search_failure(search);

    read_options();
    LauncherState& state = launcher_state();
    state.commands = new CommandTable();

    const BuildResult top = choose_top_menu(argc, argv);
    draw_launcher_title();
    if (top.outcome == BuildOutcome::none) {
        toolkit::show_error("No menu section found for ", state.top_section_name);
        return leave_with_status_zero();
    }
    if (top.outcome == BuildOutcome::failure) return leave_with_status_zero();
    if (state.remember_place) restore_place(*top.menu);
    return run_main_loop(*top.menu);
}

}  // namespace launcher
