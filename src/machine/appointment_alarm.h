#pragma once
// What the appointment alarm service answers during one run of the program:
// the --alarm time, or the next alarm of the --calendar files, whichever
// comes first. The calendars are read again at every start of the program,
// so a file changed between two launches counts, and an alarm that fell due
// in an earlier run gives way to the next one.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "machine/machine_config.h"

namespace machine {

class Frontend;

class AppointmentAlarm {
public:
    explicit AppointmentAlarm(std::optional<CalendarTime> alarm) : answer_(alarm) {}

    // Reads the calendars for a run starting at `now`; warnings about files
    // it could not read reach the front end's notices, each once.
    void start_run(const MachineConfig& config, const CalendarTime& now, Frontend& notices);

    const std::optional<CalendarTime>& answer() const { return answer_; }

private:
    std::optional<CalendarTime> answer_;
    std::optional<std::int64_t> last_calendar_alarm_;  // local calendar seconds
    std::set<std::string> warned_;
};

}  // namespace machine
