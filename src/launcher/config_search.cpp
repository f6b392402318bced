/*
 * Tries one path on each listed drive until a configuration file loads, and turns a failed search
 * into a message and an exit status. Each pass installs the disk-error guard before loading and
 * removes it again unless the file was found.
 */
#include "launcher/config_search.h"

#include "config/ini_file.h"
#include "config/object.h"
#include "launcher/interrupt_hooks.h"
#include "launcher/launcher_state.h"
#include "launcher/leaving.h"
#include "toolkit/error_box.h"

namespace launcher {

SearchResult search_config() {
    LauncherState& state = launcher_state();
    for (const char* letter = state.drive_list; *letter != '\0'; ++letter) {
        state.config_path[0] = *letter;
        install_disk_error_guard();
        auto* file = new config::IniFile(state.config_path, config::CASE_KEEP);
        config::Object& contents = file->load();
        // Tested before the contents, because a device error ends the whole search instead of
        // moving on to the next letter.
        if (state.device_error_seen) {
            delete file;
            remove_disk_error_guard();
            return {SearchOutcome::device_error, *letter};
        }
        if (config::is_nothing(contents)) {
            delete file;
            remove_disk_error_guard();
            continue;
        }
        // The state keeps the IniFile from here on. found_config_path points into config_path
        // itself, so changing that buffer changes both.
        state.config_file = file;
        state.found_config_path = state.config_path;
        return {SearchOutcome::found, '\0'};
    }
    return {SearchOutcome::not_found, '\0'};
}

int report_search_failure(const SearchResult& result) {
    if (result.outcome == SearchOutcome::device_error) {
        const char letter[2] = {result.letter, '\0'};
        toolkit::show_error("Device error on drive ", letter);
        return leave_in_text_mode(STATUS_DEVICE_ERROR);
    }
    toolkit::show_error("Unable to find file QUOLEX.INI on drives", launcher_state().drive_list);
    return leave_in_text_mode(STATUS_NO_CONFIG);
}

}  // namespace launcher
