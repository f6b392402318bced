/*
 * Paints a band with its texts and keeps the clock at its right end up to date. draw_title_bar
 * repaints the whole band and has update_clock put the clock back. update_clock can also be called
 * alone; it then repaints just the clock's part, and does nothing when no compared field has
 * changed. The time and text last drawn stay in the module's state, which is what the next call
 * compares with.
 */
#include "platform/title_bar.h"

#include <cstring>

#include "platform/date_time_format.h"
#include "platform/draw_state.h"
#include "platform/palmtop_graphics.h"
#include "platform/program_state.h"
#include "platform/system_settings.h"

namespace platform {
namespace {

constexpr std::int16_t BAND_RIGHT = 638;
constexpr std::int16_t BAND_BOTTOM = 9;
constexpr std::int16_t CLOCK_LEFT = 455;
constexpr std::int16_t CLOCK_END = 637;  // its last cell ends at x = 636
constexpr int TITLE_CHAR_WIDTH = 8;

struct TitleBarState {
    AlarmTime last_clock_time = {};
    char clock_text[CLOCK_TEXT_SIZE] = {};
};

TitleBarState state;

unsigned changes(const AlarmTime& now, const AlarmTime& last) {
    unsigned bits = 0;
    if (now.second != last.second) bits |= CHANGED_SECOND;
    if (now.minute != last.minute) bits |= CHANGED_MINUTE;
    if (now.hour != last.hour) bits |= CHANGED_HOUR;
    if (now.day != last.day) bits |= CHANGED_DAY;
    if (now.month != last.month) bits |= CHANGED_MONTH;
    if (now.year != last.year) bits |= CHANGED_YEAR;
    return bits;
}

void make_clock_text(const AlarmTime& now) {
    char date[DATE_TEXT_SIZE] = {};
    char time[TIME_TEXT_SIZE] = {};
    format_date(date, now);
    format_time(time, now);
    char* out = state.clock_text;
    std::size_t used = 0;
    auto add = [&](const char* text) {
        // used + 1 keeps a byte for the NUL: at most 23 characters are stored and the rest is
        // dropped.
        for (; *text != '\0' && used + 1 < CLOCK_TEXT_SIZE; ++text) out[used++] = *text;
        out[used] = '\0';
    };
    add(" ");
    add(date);
    add(" ");
    add(time);
}

void select_band_text() {
    set_colour(0);
    set_replace_rule(8);
    set_font(FONT_8X8);
}

}  // namespace

void draw_title_bar(const char* left_text, const char* centre_text, bool with_clock) {
    begin_drawing();
    set_colour(1);
    set_replace_rule(0);
    draw_rectangle(0, 0, BAND_RIGHT, BAND_BOTTOM, FILL_SOLID);
    select_band_text();
    if (left_text != nullptr) put_text(1, 1, left_text);
    if (centre_text != nullptr) {
        // The band is 639 pixels wide (x = 0 to 638), so 10 characters take 80 and start at x =
        // 279. From 81 characters on x is negative and is raised to 0.
        long x = (639L - TITLE_CHAR_WIDTH * static_cast<long>(std::strlen(centre_text))) / 2;
        put_text(static_cast<std::int16_t>(x < 0 ? 0 : x), 1, centre_text);
    }
    // Forced, because the fill above has erased the clock even when the second has not changed.
    if (with_clock) update_clock(true);
    end_drawing();
}

unsigned update_clock(bool force) {
    AlarmTime now;
    get_current_time(now);
    // Hundredths are not among the compared fields; clearing them keeps the stored time to whole
    // seconds.
    now.hundredths = 0;
    unsigned bits = changes(now, state.last_clock_time);
    if (bits == 0 && !force) return 0;
    state.last_clock_time = now;
    make_clock_text(now);

    begin_drawing();
    set_colour(1);
    set_replace_rule(0);
    draw_rectangle(CLOCK_LEFT, 0, BAND_RIGHT, BAND_BOTTOM, FILL_SOLID);
    select_band_text();
    auto length = static_cast<std::int16_t>(std::strlen(state.clock_text));
    // Aligned to the right: 20 characters start at 637 - 160 = 477 and their last cell ends at x =
    // 636.
    put_text(static_cast<std::int16_t>(CLOCK_END - TITLE_CHAR_WIDTH * length), 1, state.clock_text);
    end_drawing();
    return bits;
}

const AlarmTime& last_clock_time() { return state.last_clock_time; }
const char* clock_text() { return state.clock_text; }

// The stored month becomes 0, which no DOS date has, so the first update_clock after a reset draws
// even without force.
void reset_title_bar_state() { state = TitleBarState{}; }
const platform::RegisteredReset registered_reset{reset_title_bar_state};

}  // namespace platform
