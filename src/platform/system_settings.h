#pragma once
// The few fields the program uses from the palmtop's settings file, read
// as raw bytes, and the current date and time from DOS.

#include <cstddef>
#include <cstdint>

#include "platform/alarm_time.h"

namespace platform {

inline constexpr const char* SETTINGS_FILE = "C:\\_DAT\\SETUP.ENV";

// Load groups, combinable.
inline constexpr unsigned SETTINGS_FORMATS = 1;
inline constexpr unsigned SETTINGS_PICTURE = 2;
inline constexpr unsigned SETTINGS_TEXT_LINES = 4;

inline constexpr std::int32_t SETTINGS_FORMATS_OFFSET = 12;
inline constexpr std::int32_t SETTINGS_PICTURE_OFFSET = 18;
inline constexpr std::int32_t SETTINGS_TEXT_LINES_OFFSET = 98;

inline constexpr std::size_t PICTURE_PATH_SIZE = 128;
inline constexpr std::size_t TEXT_LINE_SIZE = 30;
inline constexpr int TEXT_LINE_COUNT = 3;
inline constexpr std::size_t TEXT_LINES_SIZE = TEXT_LINE_SIZE * TEXT_LINE_COUNT;

struct SystemSettings {
    std::int16_t date_format = -1;  // index into DATE_FORMATS; -1 until read
    std::int16_t time_format = -1;  // index into TIME_FORMATS; -1 until read
    // Created (program memory) at the first load that asks for them. Every
    // field always holds a NUL within its own bytes.
    char* picture_path = nullptr;  // PICTURE_PATH_SIZE bytes
    char* text_lines = nullptr;    // TEXT_LINE_COUNT fields of TEXT_LINE_SIZE bytes
};

const SystemSettings& system_settings();

// Reads the groups asked for from the settings file; a file that cannot be
// opened leaves everything as it was.
void load_system_settings(unsigned groups);

// The picture path, "" while none was read.
const char* settings_picture_path();
// Text field 0, 1 or 2, "" while none was read (or for another index).
const char* settings_text_line(int index);

// Fills every field from DOS's date and time.
void get_current_time(AlarmTime& time);

void reset_system_settings_state();

}  // namespace platform
