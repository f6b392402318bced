/*
 * Builds date and time texts by walking a packed format word from its top bits down and appending
 * one short piece per code to the caller's buffer. format_date and format_time share the same
 * path: load the settings if needed, pick a word from the table, then hand each code to
 * add_date_code or add_time_code. TextOut carries the text between those calls and does the bounds
 * checking, so the code handlers need none.
 */
#include "platform/date_time_format.h"

#include <cstdio>

#include "platform/system_settings.h"

namespace platform {
namespace {

// Three letters per month with no separators, so month m starts at (m - 1) * 3: month 8 starts at
// 21, "Aug".
constexpr const char* MONTH_NAMES = "JanFebMarAprMayJunJulAugSepOctNovDec";

// Appends to a NUL-terminated text, never beyond `size` bytes in all.
class TextOut {
public:
    TextOut(char* out, std::size_t size) : out_(out), size_(size) { out_[0] = '\0'; }

    void add(const char* text, std::size_t length) {
        // The + 1 keeps a byte free for the NUL: with a size of 10, copying stops after nine
        // characters and the rest is dropped.
        for (std::size_t i = 0; i < length && used_ + 1 < size_; ++i) out_[used_++] = text[i];
        out_[used_] = '\0';
    }
    void add(const char* text) {
        std::size_t length = 0;
        while (text[length] != '\0') ++length;
        add(text, length);
    }
    void number(const char* format, unsigned value) {
        char digits[8] = {};
        std::snprintf(digits, sizeof digits, format, value);
        add(digits);
    }

private:
    char* out_;
    std::size_t size_;
    std::size_t used_ = 0;
};

void ensure_formats_loaded() {
    if (system_settings().date_format < 0) load_system_settings(SETTINGS_FORMATS);
}

// The index comes from the settings, so it is checked before it reaches the table; -1 or a value
// of `count` or more gives 0.
std::size_t table_index(std::int16_t index, int count) {
    return index >= 0 && index < count ? static_cast<std::size_t>(index) : 0;
}

void add_date_code(TextOut& text, unsigned code, const AlarmTime& time) {
    switch (code) {
        case 1: text.number("%02u", time.day); break;
        case 2: text.number("%02u", time.month); break;
        case 3: text.number("%02u", time.year % 100u); break;
        case 4:
            if (time.month >= 1 && time.month <= 12) text.add(MONTH_NAMES + (time.month - 1) * 3, 3);
            else text.add("???");
            break;
        case 5: text.add("-"); break;
        case 6: text.add("/"); break;
        case 7: text.add("."); break;
        default: break;
    }
}

void add_time_code(TextOut& text, unsigned code, const AlarmTime& time) {
    switch (code) {
        case 1: {
            // Hours 0 and 12 both leave 0 and are shown as 12; hour 13 leaves 1, shown as " 1".
            unsigned hour = time.hour % 12u;
            text.number("%2u", hour == 0 ? 12u : hour);
            break;
        }
        case 2: text.number("%2u", time.hour); break;
        case 3: text.number("%02u", time.minute); break;
        case 4: text.number("%02u", time.second); break;
        case 5: text.add(time.hour >= 12 ? " pm" : " am"); break;
        case 6: text.add(":"); break;
        case 7: text.add("."); break;
        case 8: text.add(","); break;
        case 9: text.add("h"); break;
        case 10: text.add("m"); break;
        case 11: text.add("s"); break;
        default: break;
    }
}

}  // namespace

char* format_date(char* out, const AlarmTime& time) {
    ensure_formats_loaded();
    std::uint16_t packed = DATE_FORMATS[table_index(system_settings().date_format, DATE_FORMAT_COUNT)];
    TextOut text(out, DATE_TEXT_SIZE);
    // Format 0 packs 1, 5, 4, 5, 3 as 0x1B2B, so 5 March 1994 becomes "05-Mar-94".
    for (int shift = 12; shift >= 0; shift -= 3) add_date_code(text, (packed >> shift) & 0x7u, time);
    return out;
}

char* format_time(char* out, const AlarmTime& time) {
    // The indices are read together, so the date index stands for both.
    ensure_formats_loaded();
    std::uint32_t packed = TIME_FORMATS[table_index(system_settings().time_format, TIME_FORMAT_COUNT)];
    TextOut text(out, TIME_TEXT_SIZE);
    // Four bits per code here: format 1 (1, 6, 3, 5, 0, 0) turns 15:07 into " 3:07 pm", the zero
    // codes adding nothing.
    for (int shift = 20; shift >= 0; shift -= 4) add_time_code(text, (packed >> shift) & 0xFu, time);
    return out;
}

}  // namespace platform
