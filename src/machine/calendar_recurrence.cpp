/*
 * Expands an event's or to-do's recurrence into the starts that fall within a window of local
 * time. The first start, the RRULEs and the RDATEs all feed one list, from which the EXDATEs are
 * then removed; sorting and dropping duplicates come last, and the visitor gets the starts in
 * ascending order until it returns false. Much of the code keeps the work bounded: rules that
 * ended before the window are passed over, and open or distant ones are cut to a limited reach.
 */
#include "machine/calendar_recurrence.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "machine/calendar_time.h"

namespace machine {
namespace {

constexpr std::int64_t DAY = 86400;
// Rules that start further back than this are walked no more.
constexpr std::int64_t MAX_WALK_BACK = std::int64_t{100} * 366 * DAY;

using Instance = std::pair<std::int64_t, icaltimetype>;

// UNTIL is in UTC for a start with a zone, else as the start is.
icaltimetype zoned_until(icaltimetype until, const icaltimetype& first) {
    // A date without a time needs no zone and is left alone, as is an UNTIL already in UTC.
    if (!icaltime_is_utc(until) && until.is_date == 0) until.zone = first.zone;
    return until;
}

// How far ahead a rule of this frequency is expanded: each of libical's
// steps is one unit of the frequency, whether or not it gives an instance.
std::int64_t reach_of(icalrecurrencetype_frequency frequency) {
    // The reach keeps the number of steps moderate: an hour of seconds is 3600 steps, two days of
    // minutes 2880, sixty days of hours 1440.
    switch (frequency) {
        case ICAL_SECONDLY_RECURRENCE: return 3600;
        case ICAL_MINUTELY_RECURRENCE: return 2 * DAY;
        case ICAL_HOURLY_RECURRENCE: return 60 * DAY;
        default: return CALENDAR_HORIZON_SECONDS;
    }
}

// libical ends each BY list with this marker, so finding it in the first slot means the list is
// empty.
bool none_given(const short* parts) { return parts[0] == ICAL_RECURRENCE_ARRAY_MAX; }

// The latest a counted rule's last instance can start, when each period of
// its frequency surely holds one (no BY parts, or a weekly one's BYDAY):
// a rule that ended long ago is then passed over without walking it.
std::optional<std::int64_t> counted_rule_end(const icalrecurrencetype& rule, std::int64_t first_local) {
    // BY parts can leave periods without an instance, and the count then stretches over more
    // periods than its number. BYDAY is harmless for a weekly rule, since each week contains the
    // named days, but on a daily rule it skips days.
    const bool others_free = none_given(rule.by_second) && none_given(rule.by_minute) && none_given(rule.by_hour) &&
                             none_given(rule.by_month_day) && none_given(rule.by_year_day) &&
                             none_given(rule.by_week_no) && none_given(rule.by_month) && none_given(rule.by_set_pos);
    const bool every_period = others_free && (none_given(rule.by_day) || rule.freq == ICAL_WEEKLY_RECURRENCE);
    if (!every_period) return std::nullopt;
    std::int64_t period = 0;
    switch (rule.freq) {
        case ICAL_SECONDLY_RECURRENCE: period = 1; break;
        case ICAL_MINUTELY_RECURRENCE: period = 60; break;
        case ICAL_HOURLY_RECURRENCE: period = 3600; break;
        case ICAL_DAILY_RECURRENCE: period = DAY; break;
        case ICAL_WEEKLY_RECURRENCE: period = 7 * DAY; break;
        // The longest month and, below, the longest year are used, so the result errs on the late
        // side.
        case ICAL_MONTHLY_RECURRENCE: period = 31 * DAY; break;
        case ICAL_YEARLY_RECURRENCE: period = 366 * DAY; break;
        default: return std::nullopt;
    }
    // Ten instances every second day give 20 days plus one of slack, while the last one starts on
    // day 18. Too late an end costs some walking; too early a one would lose instances.
    const std::int64_t interval = std::max<std::int64_t>(rule.interval, 1);
    // A day of slack for a change of summer time on the way.
    return first_local + std::int64_t{rule.count} * interval * period + DAY;
}

// A counted daily or weekly rule without BY parts as the same rule up to
// its last instance, which libical can start at any date rather than walk
// from the first.
void count_as_until(icalrecurrencetype& rule, const icaltimetype& first) {
    constexpr std::int64_t MAX_DAYS = 400000;
    const bool simple = rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE;
    // The end itself is not used here; asking for it with a start of 0 merely tells whether the
    // rule is free of BY parts.
    if (rule.count <= 0 || !simple || !none_given(rule.by_day) || !counted_rule_end(rule, 0)) return;
    // The first start is itself one of the count, so 10 weekly instances span 9 * 7 = 63 days.
    const std::int64_t days = std::int64_t{rule.count - 1} * std::max<std::int64_t>(rule.interval, 1) *
                              (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
    if (days > MAX_DAYS) return;
    icaltimetype last = first;
    // Adjusting the date by whole days keeps the time of day across a change of summer time, which
    // adding seconds would not.
    icaltime_adjust(&last, static_cast<int>(days), 0, 0, 0);
    // A rule holds either a count or an UNTIL; with the count at 0, expand_rule treats it as
    // uncounted and may skip ahead.
    rule.count = 0;
    rule.until = last;
}

// Both ends of the window are included, and a start that has no local time is dropped.
void add_instance(std::vector<Instance>& instances, const icaltimetype& start, const InstanceWindow& window) {
    std::optional<std::int64_t> local = local_seconds(start);
    if (local && *local >= window.from_local && *local <= window.until_local) instances.emplace_back(*local, start);
}

// The rule is taken by value, because its count and UNTIL are rewritten for this window.
void expand_rule(icalrecurrencetype rule, const icaltimetype& first, std::int64_t first_local,
                 const InstanceWindow& window, std::vector<Instance>& instances) {
    count_as_until(rule, first);
    const std::int64_t reach = reach_of(rule.freq);
    // The reach is measured from the later of the first start and the window's beginning, so an
    // old rule still gets its full span inside the window.
    const std::int64_t begin = std::max(first_local, window.from_local);
    const std::int64_t end = std::min(begin + reach, window.until_local);
    if (end < begin) return;
    const bool counted = rule.count > 0;
    // A counted rule is walked from its first start, which libical cannot skip.
    const std::int64_t walk_back = reach < CALENDAR_HORIZON_SECONDS ? reach : MAX_WALK_BACK;
    // Past this distance the walk is given up and the rule adds nothing; for a minutely rule that
    // is two days before the window, for a daily or slower one a hundred years.
    if (counted && first_local < window.from_local - walk_back) return;
    if (counted) {
        const std::optional<std::int64_t> last = counted_rule_end(rule, first_local);
        if (last && *last < window.from_local) return;
    }
    // A rule whose UNTIL lies more than a day before the window cannot reach it; the day again
    // allows for shifts between zones.
    if (!icaltime_is_null_time(rule.until)) {
        const std::optional<std::int64_t> until = local_seconds(zoned_until(rule.until, first));
        if (until && *until + DAY < window.from_local) return;
    }
    const icaltimetype bound = time_like(first, end);
    // UNTIL becomes the earlier of the rule's own end and the window's, so libical's iterator
    // stops by itself once it is past what is wanted.
    if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, bound) > 0) rule.until = bound;

    icalrecur_iterator* steps = icalrecur_iterator_new(rule, first);
    if (steps == nullptr) return;
    // An uncounted rule can jump close to the window instead of stepping there from its first
    // start. It begins a day early so that no instance at the edge is missed, but not before the
    // first start.
    if (!counted && begin > first_local) {
        const icaltimetype from = time_like(first, begin - DAY);
        if (icaltime_compare(from, first) > 0) icalrecur_iterator_set_start(steps, from);
    }
    std::size_t kept = 0;
    // The step limit bounds the time spent on instances outside the window, and the other bounds
    // how many are stored.
    for (int step = 0; step < MAX_RECURRENCE_STEPS && kept < MAX_INSTANCES; ++step) {
        icaltimetype next = icalrecur_iterator_next(steps);
        if (icaltime_is_null_time(next)) break;
        // The iterator's times are given the zone of the first start, so they convert to local
        // seconds in the same way as it does.
        next.zone = first.zone;
        // The list is shared with the first start and other rules, so the difference in size is
        // what counts this rule's own additions.
        const std::size_t before = instances.size();
        add_instance(instances, next, window);
        kept += instances.size() - before;
    }
    icalrecur_iterator_free(steps);
}

bool same_instance(std::int64_t local, const icaltimetype& start, const icaltimetype& excluded,
                   std::int64_t excluded_local) {
    // An EXDATE with a date alone removes a timed instance on that day: 10 June excludes a start
    // at 9:00 on 10 June. The day compared is the one in the instance's own zone. In other cases
    // the local seconds must be equal.
    if (excluded.is_date != 0 && start.is_date == 0)
        return excluded.year == start.year && excluded.month == start.month && excluded.day == start.day;
    return local == excluded_local;
}

void remove_excluded(icalcomponent* component, icalcomponent* calendar, std::vector<Instance>& instances) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype excluded = property_time(p, calendar);
        const std::optional<std::int64_t> excluded_local = local_seconds(excluded);
        // An EXDATE that gives no local time excludes nothing.
        if (!excluded_local) continue;
        std::erase_if(instances, [&](const Instance& instance) {
            return same_instance(instance.first, instance.second, excluded, *excluded_local);
        });
    }
}

}  // namespace

void for_each_instance(icalcomponent* component, icalcomponent* calendar, const icaltimetype& first,
                       const InstanceWindow& window,
                       const std::function<bool(std::int64_t local, const icaltimetype& start)>& visit) {
    const std::optional<std::int64_t> first_local = local_seconds(first);
    if (!first_local) return;
    std::vector<Instance> instances;
    // The first start is an instance in its own right, whether or not a rule produces it; a
    // duplicate from the rule is dropped at the end.
    add_instance(instances, first, window);
    // A component with a RECURRENCE-ID stands for a single changed instance, so its rules, extra
    // dates and exclusions are not applied.
    const bool one_instance = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    if (!one_instance) {
        for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); p != nullptr;
             p = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
            expand_rule(icalproperty_get_rrule(p), first, *first_local, window, instances);
        }
        int dates = 0;
        for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY);
             p != nullptr && dates < MAX_RECURRENCE_STEPS;
             p = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY), ++dates) {
            icaltimetype date = property_time(p, calendar);
            // An RDATE without a time takes the time and zone of the first start: 10 June added to
            // a 9:30 event starts at 9:30 that day.
            if (date.is_date != 0 && first.is_date == 0) {
                date.is_date = 0;
                date.hour = first.hour;
                date.minute = first.minute;
                date.second = first.second;
                date.zone = first.zone;
            }
            add_instance(instances, date, window);
        }
        // Exclusions come after all sources have been added, so they remove starts from rules,
        // from RDATEs and the first start alike.
        remove_excluded(component, calendar, instances);
    }
    // The sort is stable, so of several entries for the same second the one added first survives:
    // the first start before a rule's, a rule's before an RDATE's. unique needs the sorted order,
    // as it compares neighbours.
    std::stable_sort(instances.begin(), instances.end(),
                     [](const Instance& a, const Instance& b) { return a.first < b.first; });
    instances.erase(std::unique(instances.begin(), instances.end(),
                                [](const Instance& a, const Instance& b) { return a.first == b.first; }),
                    instances.end());
    for (const Instance& instance : instances) {
        // Callers may stop early because the starts ascend: nothing after this one can begin
        // sooner.
        if (!visit(instance.first, instance.second)) return;
    }
}

}  // namespace machine
