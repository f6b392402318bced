#include "platform/system_settings.h"

#include <algorithm>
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

constexpr std::int32_t SETTINGS_END =
    std::max({SETTINGS_FORMATS_OFFSET + 4, SETTINGS_PICTURE_OFFSET + static_cast<std::int32_t>(PICTURE_PATH_SIZE),
              SETTINGS_TEXT_LINES_OFFSET + static_cast<std::int32_t>(TEXT_LINES_SIZE)});

// The file's first bytes, as far as the groups asked for reach, in one read:
// the fields are a few hundred bytes, and a seek and a read for each would
// be three trips to the host for one small file.
struct SettingsBytes {
    std::uint8_t bytes[SETTINGS_END] = {};
    std::size_t got = 0;

    // Copies what the file holds of [offset, offset + size) to `field`;
    // the rest of it is left alone.
    void copy(std::int32_t offset, void* field, std::size_t size) const {
        const auto from = static_cast<std::size_t>(offset);
        if (got > from) std::memcpy(field, bytes + from, std::min(size, got - from));
    }
};

std::int32_t settings_end(unsigned groups) {
    std::int32_t end = 0;
    if (groups & SETTINGS_FORMATS) end = SETTINGS_FORMATS_OFFSET + 4;
    if (groups & SETTINGS_PICTURE) end = SETTINGS_PICTURE_OFFSET + static_cast<std::int32_t>(PICTURE_PATH_SIZE);
    if (groups & SETTINGS_TEXT_LINES)
        end = std::max(end, SETTINGS_TEXT_LINES_OFFSET + static_cast<std::int32_t>(TEXT_LINES_SIZE));
    return end;
}

// A buffer created once; nullptr when there is no memory for it.
char* settings_buffer(char*& buffer, std::size_t size) {
    if (buffer == nullptr) buffer = static_cast<char*>(program_alloc(size));
    return buffer;
}

// What the file does not hold stays empty, and a field without its NUL is
// cut at its last byte, so that no reader runs past it.
void read_text_field(const SettingsBytes& file, std::int32_t offset, char* field, std::size_t size) {
    std::memset(field, 0, size);
    file.copy(offset, field, size);
    field[size - 1] = '\0';
}

void read_formats(const SettingsBytes& file) {
    std::uint8_t bytes[4] = {};
    file.copy(SETTINGS_FORMATS_OFFSET, bytes, sizeof bytes);
    const std::size_t from = static_cast<std::size_t>(SETTINGS_FORMATS_OFFSET);
    const std::size_t got = file.got > from ? file.got - from : 0;
    if (got >= 2) state.settings.date_format = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    if (got >= 4) state.settings.time_format = static_cast<std::int16_t>(bytes[2] | (bytes[3] << 8));
}

}  // namespace

const SystemSettings& system_settings() { return state.settings; }

void load_system_settings(unsigned groups) {
    FileHandle file = dos_open_read(SETTINGS_FILE);
    if (file == NO_FILE) return;
    SettingsBytes bytes;
    const std::int32_t got = dos_read(file, bytes.bytes, static_cast<std::uint16_t>(settings_end(groups)));
    bytes.got = got > 0 ? static_cast<std::size_t>(got) : 0;
    dos_close(file);
    if (groups & SETTINGS_FORMATS) read_formats(bytes);
    if (groups & SETTINGS_PICTURE) {
        if (char* path = settings_buffer(state.settings.picture_path, PICTURE_PATH_SIZE))
            read_text_field(bytes, SETTINGS_PICTURE_OFFSET, path, PICTURE_PATH_SIZE);
    }
    if (groups & SETTINGS_TEXT_LINES) {
        if (char* lines = settings_buffer(state.settings.text_lines, TEXT_LINES_SIZE)) {
            std::memset(lines, 0, TEXT_LINES_SIZE);
            bytes.copy(SETTINGS_TEXT_LINES_OFFSET, lines, TEXT_LINES_SIZE);
            for (int j = 0; j < TEXT_LINE_COUNT; ++j) lines[(j + 1) * TEXT_LINE_SIZE - 1] = '\0';
        }
    }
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
