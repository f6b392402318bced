#pragma once
// The launcher's program-wide state: one instance for the whole run, set
// up by start-up and read by the main loop and the menu hooks.

#include <cstdint>

#include "launch/launch_state.h"
#include "platform/alarm_time.h"
#include "platform/dos_memory.h"

namespace config {
class IniFile;
class String;
}  // namespace config

namespace launcher {

class CommandTable;

inline constexpr int CONFIG_PATH_SIZE = 14;
inline constexpr int SECTION_NAME_SIZE = 128;
inline constexpr char DEFAULT_DRIVE_LIST[] = "ac";
inline constexpr char DEFAULT_SEPARATOR[] = "\x9C";

// Indexed by HostMode.
inline constexpr const char* MODE_SECTION_NAMES[] = {"MSDOS", "SysMgr", "MaxDos"};

struct LauncherState {
    char* drive_piece = nullptr;
    char* dir_piece = nullptr;
    char* name_piece = nullptr;

    char config_path[CONFIG_PATH_SIZE] = "c:\\quolex.ini";
    const char* drive_list = DEFAULT_DRIVE_LIST;
    const char* found_config_path = nullptr;
    config::IniFile* config_file = nullptr;

    // A copy of the chosen name: its '&' marks are removed for the title.
    char top_section_name[SECTION_NAME_SIZE] = {};

    config::String* field_separators = nullptr;
    config::String* sysmgr_command = nullptr;
    std::int16_t alarm_watch = 0;
    // [Options] Remember non-zero: the menu reopens where the last launch was.
    bool remember_place = false;
    std::uint16_t alarm_set = 0;
    platform::AlarmTime next_alarm = {};
    // The key reader turned a due alarm into ALARM_KEY during this menu run.
    bool alarm_key_returned = false;

    CommandTable* commands = nullptr;

    // Counted by the timer-tick hook; read and reset by the key reader.
    std::uint16_t tick_count = 0;
    platform::FarPtr saved_tick_vector = {};
    bool tick_hook_installed = false;

    platform::FarPtr saved_critical_vector = {};
    bool critical_vector_saved = false;
    // A critical error on a device that is not a disk ends the search.
    bool device_error_seen = false;
};

LauncherState& launcher_state();
void reset_launcher_state();

}  // namespace launcher
