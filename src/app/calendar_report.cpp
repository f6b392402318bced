/*
 * Turns the calendars of a machine configuration into text: a line for each file read_calendars
 * returns, in its order, then the problems it met as warnings.
 */
#include "app/calendar_report.h"

#include <cstdio>

#include "machine/calendar_reading.h"
#include "machine/clock.h"

namespace app {

std::string calendar_report(const machine::MachineConfig& config, const machine::CalendarTime& now) {
    if (config.calendars.empty()) return {};
    // Counted from the start of the current minute: at 10:15:42 the 42 seconds are taken off and
    // the reading starts from 10:15:00.
    const std::int64_t from = machine::calendar_seconds(now) - now.second;
    const machine::CalendarReading reading = machine::read_calendars(config.calendars, {from, config.calendar_starts});
    std::string report;
    for (const machine::CalendarFileAlarm& file : reading.files) {
        report += "calendar " + file.file.string() + ": ";
        if (!file.read) {
            report += "not read\n";
        } else if (!file.next_alarm) {
            report += "no alarm ahead\n";
        } else {
            const machine::CalendarTime t = machine::calendar_from_seconds(*file.next_alarm);
            // With a four-digit year the line takes 28 characters and a final zero, so 40 leave
            // room.
            char text[40];
            std::snprintf(text, sizeof text, "next alarm %04d-%02d-%02d %02d:%02d\n", t.year, t.month, t.day, t.hour,
                          t.minute);
            report += text;
        }
    }
    for (const std::string& problem : reading.problems) report += "warning: " + problem + "\n";
    return report;
}

}  // namespace app
