// The settings file reader on any file, then both formatters on any date
// and time, with whatever format indices the file gave, the start screen
// and the title bar's clock.
//
// Input: eight bytes of date and time fields, then the settings file.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_machine.h"
#include "platform/alarm_time.h"
#include "platform/date_time_format.h"
#include "platform/start_screen.h"
#include "platform/system_settings.h"
#include "platform/title_bar.h"

namespace {

constexpr std::size_t TIME_BYTES = 8;

void check_field(const char* field, std::size_t size, const char* what) {
    if (field == nullptr) return;
    if (std::memchr(field, '\0', size) == nullptr) fuzz::bound_broken(what);
}

void check_formatted(const char* out, std::size_t size, const char* what) {
    if (std::memchr(out, '\0', size) == nullptr) fuzz::bound_broken(what);
    for (std::size_t i = std::strlen(out) + 1; i < size + 4; ++i) {
        if (out[i] != '\x5A') fuzz::bound_broken(what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::AlarmTime when;
    if (size >= TIME_BYTES) {
        when.hundredths = data[0];
        when.second = data[1];
        when.minute = data[2];
        when.hour = data[3];
        when.day = data[4];
        when.month = data[5];
        when.year = static_cast<std::uint16_t>(data[6] | (data[7] << 8));
        fuzz::write_drive_file("_DAT/SETUP.ENV", data + TIME_BYTES, size - TIME_BYTES);
    } else {
        fuzz::write_drive_file("_DAT/SETUP.ENV", data, size);
    }

    fuzz::run_program([&when] {
        // Formats first (they load the settings themselves), then every group.
        char date[platform::DATE_TEXT_SIZE + 4];
        char time[platform::TIME_TEXT_SIZE + 4];
        std::memset(date, 0x5A, sizeof date);
        std::memset(time, 0x5A, sizeof time);
        platform::format_date(date, when);
        platform::format_time(time, when);
        check_formatted(date, platform::DATE_TEXT_SIZE, "a date text past its buffer");
        check_formatted(time, platform::TIME_TEXT_SIZE, "a time text past its buffer");

        platform::load_system_settings(platform::SETTINGS_FORMATS | platform::SETTINGS_PICTURE |
                                       platform::SETTINGS_TEXT_LINES);
        const platform::SystemSettings& settings = platform::system_settings();
        check_field(settings.picture_path, platform::PICTURE_PATH_SIZE, "the picture path without a NUL");
        for (int i = 0; i < platform::TEXT_LINE_COUNT; ++i) {
            const char* line = settings.text_lines == nullptr ? nullptr : settings.text_lines + i * platform::TEXT_LINE_SIZE;
            check_field(line, platform::TEXT_LINE_SIZE, "a text line without a NUL");
        }
        for (int i = -1; i <= platform::TEXT_LINE_COUNT; ++i) {
            if (std::strlen(platform::settings_text_line(i)) >= platform::TEXT_LINE_SIZE) {
                fuzz::bound_broken("a text line longer than its field");
            }
        }
        if (std::strlen(platform::settings_picture_path()) >= platform::PICTURE_PATH_SIZE) {
            fuzz::bound_broken("a picture path longer than its field");
        }
        std::memset(date, 0x5A, sizeof date);
        std::memset(time, 0x5A, sizeof time);
        platform::format_date(date, when);
        platform::format_time(time, when);
        check_formatted(date, platform::DATE_TEXT_SIZE, "a date text past its buffer");
        check_formatted(time, platform::TIME_TEXT_SIZE, "a time text past its buffer");
        // What the settings feed: the start screen (its picture path may
        // name any file, the settings file itself among them) and the clock.
        platform::draw_start_screen();
        platform::draw_title_bar("MSDOS", nullptr, true);
        platform::update_clock(true);
    });
    return 0;
}
