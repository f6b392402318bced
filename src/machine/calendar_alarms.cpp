/*
 * Finds the earliest alarm of one event or to-do at or after a given minute. Its triggers are
 * split into absolute moments, which are weighed at once, and offsets from a start or end, which
 * are applied to each instance the recurrence code yields. The spread of those offsets decides
 * which starts need expanding, and an alarm already found, here or by the caller, narrows that
 * window further.
 */
#include "machine/calendar_alarms.h"

#include <algorithm>

#include "machine/calendar_recurrence.h"
#include "machine/calendar_time.h"

namespace machine {
namespace {

// Bounds the triggers one VALARM can add, whatever REPEAT the file gives.
constexpr int MAX_REPEATS = 100;

struct RelativeTrigger {
    // Negative for an alarm before the start or end.
    std::int64_t offset = 0;  // seconds after the start or the end
    bool from_end = false;
};

struct Triggers {
    std::vector<RelativeTrigger> relative;
    std::vector<CalendarMoment> absolute;
};

// Rounds down for negative values too, where a plain remainder would round towards zero: -30 gives
// -60, and 90 gives 60.
std::int64_t whole_minute(std::int64_t seconds) { return seconds - ((seconds % 60) + 60) % 60; }

// The trigger itself comes first and the repeats follow, so an offset of -900 repeated twice every
// 300 seconds gives -900, -600 and -300.
void add_trigger(icalproperty* trigger, std::int64_t repeat_every, int repeats, Triggers& triggers) {
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    if (!icaltime_is_null_time(value.time)) {
        icaltimetype time = value.time;
        // An absolute trigger without a zone is read as UTC, not as floating local time.
        if (time.zone == nullptr && time.is_date == 0) time.zone = icaltimezone_get_utc_timezone();
        std::optional<CalendarMoment> at = moment_of(time);
        if (!at) return;
        for (int k = 0; k <= repeats; ++k) triggers.absolute.push_back({at->seconds + k * repeat_every, at->floating});
        return;
    }
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    const bool from_end = related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END;
    const std::int64_t offset = icaldurationtype_as_int(value.duration);
    for (int k = 0; k <= repeats; ++k) triggers.relative.push_back({offset + k * repeat_every, from_end});
}

Triggers triggers_of(icalcomponent* component, bool starts) {
    Triggers triggers;
    // The start counts as a trigger with offset 0, for events but not for to-dos.
    if (starts && icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT) triggers.relative.push_back({0, false});
    for (icalcomponent* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT); alarm != nullptr;
         alarm = icalcomponent_get_next_component(component, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (trigger == nullptr) continue;
        int repeats = 0;
        std::int64_t every = 0;
        icalproperty* repeat = icalcomponent_get_first_property(alarm, ICAL_REPEAT_PROPERTY);
        icalproperty* duration = icalcomponent_get_first_property(alarm, ICAL_DURATION_PROPERTY);
        // REPEAT takes effect only together with a DURATION above zero; otherwise the alarm sounds
        // once.
        if (repeat != nullptr && duration != nullptr) {
            every = icaldurationtype_as_int(icalproperty_get_duration(duration));
            repeats = every > 0 ? std::clamp(icalproperty_get_repeat(repeat), 0, MAX_REPEATS) : 0;
        }
        add_trigger(trigger, every, repeats, triggers);
    }
    return triggers;
}

bool left_out(icalcomponent* component) {
    const icalproperty_status status = icalcomponent_get_status(component);
    return status == ICAL_STATUS_CANCELLED || status == ICAL_STATUS_COMPLETED;
}

icaltimetype first_time(icalcomponent* component, icalproperty_kind kind, icalcomponent* calendar) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    return property != nullptr ? property_time(property, calendar) : icaltime_null_time();
}

// How long an instance lasts, for triggers related to its end: to DTEND (or
// DUE), or its DURATION; an all-day event without either lasts its day.
std::int64_t length_of(icalcomponent* component, icalcomponent* calendar, const icaltimetype& start) {
    const bool task = icalcomponent_isa(component) == ICAL_VTODO_COMPONENT;
    const icaltimetype end = first_time(component, task ? ICAL_DUE_PROPERTY : ICAL_DTEND_PROPERTY, calendar);
    std::optional<CalendarMoment> from = moment_of(start);
    std::optional<CalendarMoment> to = moment_of(end);
    // Two moments can be subtracted only when both are floating or both are fixed in time; a mixed
    // pair falls through to DURATION. An end before the start counts as length 0.
    if (from && to && from->floating == to->floating) return std::max<std::int64_t>(0, to->seconds - from->seconds);
    if (icalproperty* duration = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY))
        return std::max(0, icaldurationtype_as_int(icalproperty_get_duration(duration)));
    return start.is_date != 0 ? 86400 : 0;
}

// Rounding comes before the comparison, so a candidate at 12:00:45 counts as 12:00 and is dropped
// when the search begins at 12:01.
void keep_earliest(std::optional<std::int64_t>& best, std::optional<std::int64_t> candidate, std::int64_t from) {
    if (!candidate) return;
    const std::int64_t minute = whole_minute(*candidate);
    if (minute >= from && (!best || minute < *best)) best = minute;
}

}  // namespace

std::optional<std::int64_t> earliest_alarm(icalcomponent* component, icalcomponent* calendar, const AlarmSearch& search,
                                           std::optional<std::int64_t> below) {
    if (left_out(component)) return std::nullopt;
    const Triggers triggers = triggers_of(component, search.starts);
    std::optional<std::int64_t> best;
    // Absolute triggers need no start time, so they are weighed before the checks below can return
    // for want of one.
    for (const CalendarMoment& at : triggers.absolute) keep_earliest(best, local_seconds(at), search.from_local);
    if (triggers.relative.empty()) return best;

    icaltimetype start = first_time(component, ICAL_DTSTART_PROPERTY, calendar);
    const bool task = icalcomponent_isa(component) == ICAL_VTODO_COMPONENT;
    // A to-do without DTSTART is anchored at its DUE. Its length then comes out as 0, and triggers
    // related to start and end fall on the same base.
    if (icaltime_is_null_time(start) && task) start = first_time(component, ICAL_DUE_PROPERTY, calendar);
    if (icaltime_is_null_time(start)) return best;
    const std::int64_t length = length_of(component, calendar, start);

    // Each instance's alarms lie `reach` seconds around its start.
    std::int64_t earliest_reach = 0;
    std::int64_t latest_reach = 0;
    bool first = true;
    // With a length of 3600, a trigger at -900 from the start and one at 600 from the end give an
    // earliest reach of -900 and a latest of 4200.
    for (const RelativeTrigger& trigger : triggers.relative) {
        const std::int64_t reach = trigger.offset + (trigger.from_end ? length : 0);
        earliest_reach = first ? reach : std::min(earliest_reach, reach);
        latest_reach = first ? reach : std::max(latest_reach, reach);
        first = false;
    }
    if (best && (!below || *best < *below)) below = best;
    // An alarm can lie up to latest_reach after its start, so starts that far before the search
    // time still matter. The extra day leaves room for local time shifting against elapsed time.
    InstanceWindow window{search.from_local - std::max<std::int64_t>(latest_reach, 0) - 86400,
                          search.from_local + CALENDAR_HORIZON_SECONDS};
    // Only starts whose earliest alarm could come before the known one are worth expanding: with
    // `below` at 10000 and an earliest reach of -900, starts up to 10900 plus a day of slack.
    if (below) window.until_local = std::min(window.until_local, *below - earliest_reach + 86400);
    for_each_instance(component, calendar, start, window, [&](std::int64_t local, const icaltimetype& at) {
        // A replaced instance is skipped here, because the component that replaces it is searched
        // separately with its own times.
        if (std::find(search.overridden.begin(), search.overridden.end(), local) != search.overridden.end())
            return true;
        std::optional<CalendarMoment> moment = moment_of(at);
        if (!moment) return true;
        for (const RelativeTrigger& trigger : triggers.relative) {
            const std::int64_t reach = trigger.offset + (trigger.from_end ? length : 0);
            // The reach is added to the moment before the conversion to local seconds, so the
            // conversion is made for the alarm's own time rather than the start's.
            keep_earliest(best, local_seconds(CalendarMoment{moment->seconds + reach, moment->floating}),
                          search.from_local);
        }
        // Later instances' alarms come later still.
        return !best || local + earliest_reach - 86400 <= *best;
    });
    return best;
}

}  // namespace machine
