#include "platform/system_settings.h"

#include <cstring>

#include "platform/dos_memory.h"
#include "platform/dos_services.h"
#include "platform/program_state.h"

namespace platform {
namespace {

struct SystemSettingsState {
    SystemSettings settings = {};
};

SystemSettingsState state;

// Bytes read at `offset` (0 when the seek or the read fails).
std::size_t read_at(FileHandle file, std::int32_t offset, void* buffer, std::uint16_t count) {
    if (dos_seek(file, offset, SeekFrom::start) != offset) return 0;
    std::int32_t got = dos_read(file, buffer, count);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// A buffer created once; nullptr when there is no memory for it.
char* settings_buffer(char*& buffer, std::size_t size) {
    if (buffer == nullptr) buffer = static_cast<char*>(program_alloc(size));
    return buffer;
}

// What the file does not hold stays empty, and a field without its NUL is
// cut at its last byte, so that no reader runs past it.
void read_text_field(FileHandle file, std::int32_t offset, char* field, std::size_t size) {
    std::memset(field, 0, size);
    read_at(file, offset, field, static_cast<std::uint16_t>(size));
    field[size - 1] = '\0';
}

void read_formats(FileHandle file) {
    std::uint8_t bytes[4] = {};
    std::size_t got = read_at(file, SETTINGS_FORMATS_OFFSET, bytes, sizeof bytes);
    if (got >= 2) state.settings.date_format = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    if (got >= 4) state.settings.time_format = static_cast<std::int16_t>(bytes[2] | (bytes[3] << 8));
}

}  // namespace

const SystemSettings& system_settings() { return state.settings; }

void load_system_settings(unsigned groups) {
    FileHandle file = dos_open_read(SETTINGS_FILE);
    if (file == NO_FILE) return;
    if (groups & SETTINGS_FORMATS) read_formats(file);
    if (groups & SETTINGS_PICTURE) {
        if (char* path = settings_buffer(state.settings.picture_path, PICTURE_PATH_SIZE))
            read_text_field(file, SETTINGS_PICTURE_OFFSET, path, PICTURE_PATH_SIZE);
    }
    if (groups & SETTINGS_TEXT_LINES) {
        if (char* lines = settings_buffer(state.settings.text_lines, TEXT_LINES_SIZE)) {
            std::memset(lines, 0, TEXT_LINES_SIZE);
            read_at(file, SETTINGS_TEXT_LINES_OFFSET, lines, static_cast<std::uint16_t>(TEXT_LINES_SIZE));
            for (int j = 0; j < TEXT_LINE_COUNT; ++j) lines[(j + 1) * TEXT_LINE_SIZE - 1] = '\0';
        }
    }
    dos_close(file);
}

const char* settings_picture_path() {
    return state.settings.picture_path != nullptr ? state.settings.picture_path : "";
}

const char* settings_text_line(int index) {
    if (state.settings.text_lines == nullptr || index < 0 || index >= TEXT_LINE_COUNT) return "";
    return state.settings.text_lines + static_cast<std::size_t>(index) * TEXT_LINE_SIZE;
}

void get_current_time(AlarmTime& time) {
    DosDate date = dos_get_date();
    DosTime now = dos_get_time();
    time.day = date.day;
    time.month = date.month;
    time.year = date.year;
    time.hour = now.hour;
    time.minute = now.minute;
    time.second = now.second;
    time.hundredths = now.hundredths;
}

// The buffers belong to the program's memory, which a new run starts afresh.
void reset_system_settings_state() { state = SystemSettingsState{}; }
const platform::RegisteredReset registered_reset{reset_system_settings_state};

}  // namespace platform
