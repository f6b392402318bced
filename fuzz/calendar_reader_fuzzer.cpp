// The iCalendar reader on any file: a mode byte (the host's zone, whether
// events' starts count, how far the clock stands from the file's times),
// then the file. The next alarm lies at or after the clock in whole minutes,
// and reading the same bytes again gives the same answer.

#include <stdlib.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "machine/calendar_reading.h"
#include "machine/clock.h"

namespace {

constexpr const char* ZONES[] = {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"};
constexpr const char* CLOCKS[] = {"2027-01-05 09:00", "2027-03-28 01:59", "1980-01-01 00:00", "2099-12-31 23:59"};

std::int64_t clock_seconds(const char* text) {
    machine::CalendarTime t;
    t.year = std::atoi(text);
    t.month = std::atoi(text + 5);
    t.day = std::atoi(text + 8);
    t.hour = std::atoi(text + 11);
    t.minute = std::atoi(text + 14);
    return machine::calendar_seconds(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t mode = data[0];
    setenv("TZ", ZONES[mode & 3], 1);
    tzset();
    const machine::CalendarQuery query{clock_seconds(CLOCKS[(mode >> 2) & 3]), (mode & 0x10) != 0};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<std::string> problems;
    bool read = false;
    const std::optional<std::int64_t> next = machine::next_calendar_alarm(text, query, problems, read);
    if (next && *next < query.from_local) fuzz::bound_broken("an alarm before the clock");
    if (next && *next % 60 != 0) fuzz::bound_broken("an alarm not on a whole minute");
    if (next && !read) fuzz::bound_broken("an alarm from a file that was not read");
    if (!read && problems.empty()) fuzz::bound_broken("a file not read without a word why");
    for (const std::string& problem : problems) {
        if (problem.empty()) fuzz::bound_broken("an empty problem");
    }

    std::vector<std::string> again_problems;
    bool again_read = false;
    if (machine::next_calendar_alarm(text, query, again_problems, again_read) != next || again_problems != problems)
        fuzz::bound_broken("the same file read twice gave two answers");
    return 0;
}
