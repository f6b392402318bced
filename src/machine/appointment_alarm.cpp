/*
 * Picks what the alarm service answers for one run: the configured alarm, or an earlier one from
 * the calendars. The last calendar alarm and the warnings already shown carry over from run to
 * run.
 */
#include "machine/appointment_alarm.h"

#include <algorithm>

#include "machine/calendar_reading.h"
#include "machine/clock.h"
#include "machine/frontend.h"

namespace machine {

void AppointmentAlarm::start_run(const MachineConfig& config, const CalendarTime& now, Frontend& notices) {
    answer_ = config.alarm;
    if (config.calendars.empty()) return;
    const std::int64_t now_seconds = calendar_seconds(now);
    // The alarm service gives whole minutes: an alarm in the current minute is still ahead.
    std::int64_t from = now_seconds - now.second;
    // An alarm that has fallen due is not given again: with 12:00 kept and a start at 12:00:30,
    // the search begins at 12:01.
    if (last_calendar_alarm_ && *last_calendar_alarm_ <= now_seconds) from = std::max(from, *last_calendar_alarm_ + 60);

    const CalendarReading reading = read_calendars(config.calendars, {from, config.calendar_starts});
    std::string text;
    for (const std::string& problem : reading.problems) {
        if (warned_.insert(problem).second) text += "quolex: --calendar: " + problem + "\n";
    }
    if (!text.empty()) notices.show_notice(text);

    last_calendar_alarm_ = reading.next_alarm;
    if (!reading.next_alarm) return;
    const CalendarTime alarm = calendar_from_seconds(*reading.next_alarm);
    // A calendar alarm outside these years leaves the configured answer standing.
    if (alarm.year < 1980 || alarm.year > 2099) return;
    if (!answer_ || calendar_seconds(alarm) < calendar_seconds(*answer_)) answer_ = alarm;
}

}  // namespace machine
