#pragma once
// The next appointment alarm of the iCalendar files given with --calendar:
// every event's and to-do's alarms, the earliest at or after a time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

struct CalendarQuery {
    std::int64_t from_local = 0;  // machine's local calendar seconds (calendar_seconds)
    bool starts = false;          // --calendar-starts: events' starts count too
};

struct CalendarFileAlarm {
    std::filesystem::path file;
    std::optional<std::int64_t> next_alarm;  // local calendar seconds, whole minutes
    bool read = false;                       // false: unreadable, nothing in it counted
};

struct CalendarReading {
    std::vector<CalendarFileAlarm> files;
    std::optional<std::int64_t> next_alarm;  // the earliest of all files
    std::vector<std::string> problems;       // "FILE: message", one each
};

CalendarReading read_calendars(const std::vector<std::filesystem::path>& given, const CalendarQuery& query);

// The earliest alarm of one file's text; `problems` gets what libical could
// not read in it (without the file's name).
std::optional<std::int64_t> next_calendar_alarm(std::string_view text, const CalendarQuery& query,
                                                std::vector<std::string>& problems, bool& read);

}  // namespace machine
