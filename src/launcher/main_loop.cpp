/*
 * Chooses the top menu, draws the title bar and runs the menu until a launch succeeds or the user
 * leaves. run_main_loop turns each menu result or due alarm into a command text, places it in the
 * shared text buffer and calls the launcher for it. The title is built in that same buffer, so
 * neither text can be relied on after the other is written.
 */
#include "launcher/main_loop.h"

#include <cstring>

#include "config/object.h"
#include "config/string_object.h"
#include "config/text_buffer.h"
#include "launch/launch_command.h"
#include "launch/launch_state.h"
#include "launcher/command_table.h"
#include "launcher/launcher_state.h"
#include "launcher/leaving.h"
#include "launcher/menu_hooks.h"
#include "launcher/remembered_place.h"
#include "platform/alarm_time.h"
#include "platform/date_time_format.h"
#include "platform/title_bar.h"
#include "toolkit/menu_run.h"

namespace launcher {
namespace {

void set_top_section_name(const char* name) {
    char* target = launcher_state().top_section_name;
    std::strncpy(target, name, SECTION_NAME_SIZE - 1);
    // strncpy adds no terminator when the name fills the space, so it is set by hand.
    target[SECTION_NAME_SIZE - 1] = '\0';
}

// The name is stored before the build, so after several attempts the state holds the last name
// tried.
BuildResult build_named(const char* name) {
    LauncherState& state = launcher_state();
    set_top_section_name(name);
    return build_menu(*state.config_file, *state.commands, name);
}

void copy_to_text_buffer(const char* text) {
    char* buffer = config::text_buffer();
    std::strncpy(buffer, text, config::TEXT_BUFFER_SIZE - 1);
    buffer[config::TEXT_BUFFER_SIZE - 1] = '\0';
}

// The command text of a menu result, or nullptr when there is none.
const char* command_for(toolkit::MenuResult result) {
    LauncherState& state = launcher_state();
    if (result == MENU_APP_KEY) {
        // The application key has no entry in the command table; its command comes from the SysMgr
        // option and may be missing.
        return state.sysmgr_command != nullptr ? state.sysmgr_command->text() : nullptr;
    }
    config::Object& entry = state.commands->at(result);
    if (config::is_nothing(entry)) return nullptr;
    return static_cast<const config::String&>(entry).text();
}

}  // namespace

BuildResult choose_top_menu(int argc, char** argv) {
    BuildResult result;
    if (argc >= 3 && argv[2] != nullptr) result = build_named(argv[2]);
    const int mode = static_cast<int>(launch::launch_state().host_mode);
    // Counts down from the host's own section: MaxDos tries MaxDos, SysMgr and then MSDOS, while
    // plain DOS tries only MSDOS. Any outcome other than none stops the search, including one from
    // the named section.
    for (int n = mode; n >= 0 && result.outcome == BuildOutcome::none; --n) {
        result = build_named(MODE_SECTION_NAMES[n]);
    }
    return result;
}

// Works in place, since the writing position never passes the reading one. "&File" becomes "File",
// "A&&B" becomes "A&B", and a mark at the very end is dropped.
void remove_hotkey_marks(char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in == toolkit::HOTKEY_MARKER) {
            ++in;
            if (*in == '\0') break;
        }
        *out++ = *in;
    }
    *out = '\0';
}

void draw_launcher_title() {
    LauncherState& state = launcher_state();
    state.alarm_set = platform::read_appointment_alarm(state.next_alarm);
    char* title = config::text_buffer();
    // With no alarm set, the title bar gets this empty text on its left.
    title[0] = '\0';
    if (state.alarm_set != 0) {
        char date[platform::DATE_TEXT_SIZE];
        char time[platform::TIME_TEXT_SIZE];
        platform::format_date(date, state.next_alarm);
        platform::format_time(time, state.next_alarm);
        std::strcpy(title, "Appt: ");
        std::strcat(title, date);
        std::strcat(title, " ");
        std::strcat(title, time);
    }
    remove_hotkey_marks(state.top_section_name);
    platform::draw_title_bar(title, state.top_section_name, true);
}

// Compares against the last clock time read and does not update the clock itself. An alarm for
// 9:00 is still due at 9:01.
bool alarm_due() {
    const LauncherState& state = launcher_state();
    if (state.alarm_set == 0 || state.alarm_watch == 0) return false;
    return platform::compare_times(state.next_alarm, platform::last_clock_time()) <= 0;
}

int run_main_loop(toolkit::Menu& top_menu) {
    LauncherState& state = launcher_state();
    launch::LaunchState& shared = launch::launch_state();
    const bool plain_dos = shared.host_mode == launch::HOST_PLAIN_DOS;
    toolkit::MenuResult result = 0;
    do {
        // The code is blanked on each pass because a one-letter key stores only the first place:
        // "q" after an earlier "-q" would otherwise read "qq".
        shared.app_key_code[0] = ' ';
        shared.app_key_code[1] = ' ';
        state.alarm_key_returned = false;
        bool for_alarm = false;
        result = 0;
        // In plain DOS mode a due alarm runs the SysMgr command; without one
        // there is nothing to run, and the menu opens as usual.
        if (alarm_due() && (!plain_dos || state.sysmgr_command != nullptr)) {
            // Under the two hosts a due alarm ends the program instead, through the break result
            // that leaves the loop.
            result = plain_dos ? MENU_APP_KEY : toolkit::MENU_BREAK;
            for_alarm = true;
        }
        // Zero means here that no alarm has decided the result, although the menu can also return
        // 0 for the first command.
        if (result == 0) result = toolkit::run(top_menu, TOP_MENU_X, TOP_MENU_Y);
        if (result >= 0 || (result == MENU_APP_KEY && plain_dos)) {
            const char* command = command_for(result);
            if (command != nullptr) {
                // launch_command takes no argument, so the command has to be in the text buffer
                // before the call.
                copy_to_text_buffer(command);
                const std::int16_t status = launch::launch_command();
                // A non-zero status means the launch succeeded and the program must end; zero
                // returns to the menu.
                if (status != 0) {
                    if (state.remember_place) keep_place(top_menu, result);
                    return leave_after_launch(status);
                }
                // A launch for the alarm that failed would fail again at once:
                // the alarm is not watched for the rest of the run.
                if (for_alarm || state.alarm_key_returned) state.alarm_watch = 0;
            }
            // Cleared so that a handled result cannot end the loop.
            result = 0;
        }
    } while (result != toolkit::MENU_ESCAPE && result != toolkit::MENU_BREAK);
    return leave_with_status_zero();
}

}  // namespace launcher
