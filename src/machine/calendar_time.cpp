/*
 * Turns the times of a calendar file into seconds on the machine's own wall clock, and back again.
 * A property's value is picked out first and given its zone, then counted as a moment that is
 * either UTC or floating, and last shifted to local time through the host's time zone. A time that
 * cannot be placed comes out as an empty optional, so callers must test for it. The way back,
 * time_like, starts from local seconds and copies the form of a model time.
 */
#include "machine/calendar_time.h"

#include <cctype>
#include <ctime>
#include <string>
#include <string_view>

#include "machine/clock.h"

namespace machine {
namespace {

// Only plain zone names reach libical's search of the host's zone files.
bool is_zone_name(std::string_view name) {
    // Letters, digits, "/", "_", "-" and "+" pass, so "Etc/GMT+1" does and "Europe/../x" does not.
    // The test for an empty name must come first, as front() below needs a character.
    if (name.empty() || name.size() > 64 || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '/' && c != '_' && c != '-' && c != '+')
            return false;
    }
    return name.front() != '/';
}

// A VTIMEZONE of the file wins over a host zone of the same name. The zone returned is borrowed
// and not to be freed; null means that neither knows the name.
icaltimezone* zone_named(const char* tzid, icalcomponent* calendar) {
    if (icaltimezone* own = icalcomponent_get_timezone(calendar, tzid)) return own;
    // Some programs prefix the zone's name with a path of their own
    // ("/example.org/Tzfile/Europe/Berlin"): each tail of it is tried.
    std::string_view name(tzid);
    // In the example above, the whole name fails for its leading slash and "example.org/..." for
    // its dot; "Tzfile/Europe/Berlin" is looked up, and "Europe/Berlin" is the fourth try. Eight
    // tries bound the work on a name full of slashes.
    for (int tries = 0; tries < 8 && !name.empty(); ++tries) {
        if (is_zone_name(name)) {
            if (icaltimezone* host = icaltimezone_get_builtin_timezone(std::string(name).c_str())) return host;
        }
        const std::size_t slash = name.find('/');
        if (slash == std::string_view::npos) break;
        name.remove_prefix(slash + 1);
    }
    return nullptr;
}

constexpr int FIRST_ZONED_YEAR = 1800;
constexpr int LAST_ZONED_YEAR = 2200;

// Second 60 admits a leap second. The day is not held against the month: 31 February passes, and
// the day count in calendar_seconds carries it over to 3 March (2 March in a leap year).
bool plausible(const icaltimetype& time) {
    return time.year >= 1 && time.year <= 9999 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= 31 && time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 &&
           time.second >= 0 && time.second <= 60;
}

std::int64_t plain_seconds(const icaltimetype& time) {
    return calendar_seconds({time.year, time.month, time.day, time.is_date != 0 ? 0 : time.hour,
                             time.is_date != 0 ? 0 : time.minute, time.is_date != 0 ? 0 : time.second});
}

}  // namespace

icaltimetype zoned_time(icalproperty* property, icaltimetype value, icalcomponent* calendar) {
    // These need no TZID: UTC is already a zone, and a date means the same day wherever the
    // machine is.
    if (icaltime_is_null_time(value) || icaltime_is_utc(value) || value.is_date != 0) return value;
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* name = tzid != nullptr ? icalparameter_get_tzid(tzid) : nullptr;
    // A TZID that names no known zone leaves the zone null, which moment_of takes as floating: the
    // time is kept rather than lost.
    value.zone = name != nullptr ? zone_named(name, calendar) : nullptr;
    return value;
}

icaltimetype property_time(icalproperty* property, icalcomponent* calendar) {
    icalvalue* value = icalproperty_get_value(property);
    if (value == nullptr) return icaltime_null_time();
    icaltimetype time = icaltime_null_time();
    switch (icalvalue_isa(value)) {
        case ICAL_DATE_VALUE: time = icalvalue_get_date(value); break;
        case ICAL_DATETIME_VALUE: time = icalvalue_get_datetime(value); break;
        case ICAL_DATETIMEPERIOD_VALUE: {
            const icaldatetimeperiodtype both = icalvalue_get_datetimeperiod(value);
            // The value holds either a time or a period; a null time means that the period is the
            // one filled in, and its start counts.
            time = icaltime_is_null_time(both.time) ? both.period.start : both.time;
            break;
        }
        case ICAL_PERIOD_VALUE: time = icalvalue_get_period(value).start; break;
        default: return icaltime_null_time();
    }
    return zoned_time(property, time, calendar);
}

std::optional<CalendarMoment> moment_of(const icaltimetype& time) {
    if (icaltime_is_null_time(time) || !plausible(time)) return std::nullopt;
    // This must come before the UTC and zone steps, since a date or a time without zone has
    // nothing to convert from.
    if (time.is_date != 0 || time.zone == nullptr) return CalendarMoment{plain_seconds(time), true};
    if (icaltime_is_utc(time)) return CalendarMoment{plain_seconds(time), false};
    // libical keeps each zone's changes worked out up to the latest year asked
    // for, for good: far years in many zones would hold memory to no purpose.
    if (time.year < FIRST_ZONED_YEAR || time.year > LAST_ZONED_YEAR) return std::nullopt;
    const icaltimetype utc = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
    // The conversion can hand back a null or odd time, so its result is tested like the input.
    if (!plausible(utc)) return std::nullopt;
    return CalendarMoment{plain_seconds(utc), false};
}

std::optional<std::int64_t> local_seconds(const CalendarMoment& moment) {
    // Floating seconds are the wall clock already; shifting them by the host's zone would move the
    // event.
    if (moment.floating) return moment.seconds;
    // With a host one hour ahead of UTC, moment 0 becomes 3600, that is 01:00 on 1970-01-01.
    const auto seconds = static_cast<std::time_t>(moment.seconds);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    return calendar_seconds(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

std::optional<std::int64_t> local_seconds(const icaltimetype& time) {
    std::optional<CalendarMoment> moment = moment_of(time);
    if (!moment) return std::nullopt;
    return local_seconds(*moment);
}

icaltimetype time_like(const icaltimetype& like, std::int64_t local) {
    icaltimetype result = like;
    // A date or floating time is the wall clock itself, so the fields are just written over the
    // copy, which keeps the model's date flag.
    if (like.is_date != 0 || like.zone == nullptr) {
        const CalendarTime plain = calendar_from_seconds(local);
        result.year = plain.year;
        result.month = plain.month;
        result.day = plain.day;
        result.hour = like.is_date != 0 ? 0 : plain.hour;
        result.minute = like.is_date != 0 ? 0 : plain.minute;
        result.second = like.is_date != 0 ? 0 : plain.second;
        return result;
    }
    const CalendarTime plain = calendar_from_seconds(local);
    std::tm wall{};
    wall.tm_year = plain.year - 1900;
    wall.tm_mon = plain.month - 1;
    wall.tm_mday = plain.day;
    wall.tm_hour = plain.hour;
    wall.tm_min = plain.minute;
    wall.tm_sec = plain.second;
    // A negative value leaves it to mktime to find out whether summer time holds at that wall
    // time.
    wall.tm_isdst = -1;
    const std::time_t instant = mktime(&wall);
    // The instant is first put in UTC and then moved to the model's zone, so the result names the
    // same instant as the local time. The cast is there because libical takes a pointer that is
    // not const, while the field is const.
    result = icaltime_from_timet_with_zone(instant, 0, icaltimezone_get_utc_timezone());
    return icaltime_convert_to_zone(result, const_cast<icaltimezone*>(like.zone));
}

}  // namespace machine
