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

// How far ahead a rule of this frequency is expanded: each of libical's
// steps is one unit of the frequency, whether or not it gives an instance.
std::int64_t reach_of(icalrecurrencetype_frequency frequency) {
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE: return 3600;
    case ICAL_MINUTELY_RECURRENCE: return 2 * DAY;
    case ICAL_HOURLY_RECURRENCE: return 60 * DAY;
    default: return CALENDAR_HORIZON_SECONDS;
    }
}

void add_instance(std::vector<Instance>& instances, const icaltimetype& start, const InstanceWindow& window) {
    std::optional<std::int64_t> local = local_seconds(start);
    if (local && *local >= window.from_local && *local <= window.until_local) instances.emplace_back(*local, start);
}

void expand_rule(icalrecurrencetype rule, const icaltimetype& first, std::int64_t first_local,
                 const InstanceWindow& window, std::vector<Instance>& instances) {
    const std::int64_t reach = reach_of(rule.freq);
    const std::int64_t begin = std::max(first_local, window.from_local);
    const std::int64_t end = std::min(begin + reach, window.until_local);
    if (end < begin) return;
    const bool counted = rule.count > 0;
    // A counted rule is walked from its first start, which libical cannot skip.
    const std::int64_t walk_back = reach < CALENDAR_HORIZON_SECONDS ? reach : MAX_WALK_BACK;
    if (counted && first_local < window.from_local - walk_back) return;
    const icaltimetype bound = time_like(first, end);
    if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, bound) > 0) rule.until = bound;

    icalrecur_iterator* steps = icalrecur_iterator_new(rule, first);
    if (steps == nullptr) return;
    if (!counted && begin > first_local) {
        const icaltimetype from = time_like(first, begin - DAY);
        if (icaltime_compare(from, first) > 0) icalrecur_iterator_set_start(steps, from);
    }
    std::size_t kept = 0;
    for (int step = 0; step < MAX_RECURRENCE_STEPS && kept < MAX_INSTANCES; ++step) {
        icaltimetype next = icalrecur_iterator_next(steps);
        if (icaltime_is_null_time(next)) break;
        next.zone = first.zone;
        const std::size_t before = instances.size();
        add_instance(instances, next, window);
        kept += instances.size() - before;
    }
    icalrecur_iterator_free(steps);
}

bool same_instance(std::int64_t local, const icaltimetype& start, const icaltimetype& excluded,
                   std::int64_t excluded_local) {
    if (excluded.is_date != 0 && start.is_date == 0)
        return excluded.year == start.year && excluded.month == start.month && excluded.day == start.day;
    return local == excluded_local;
}

void remove_excluded(icalcomponent* component, icalcomponent* calendar, std::vector<Instance>& instances) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype excluded = property_time(p, calendar);
        const std::optional<std::int64_t> excluded_local = local_seconds(excluded);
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
    add_instance(instances, first, window);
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
            if (date.is_date != 0 && first.is_date == 0) {
                date.is_date = 0;
                date.hour = first.hour;
                date.minute = first.minute;
                date.second = first.second;
                date.zone = first.zone;
            }
            add_instance(instances, date, window);
        }
        remove_excluded(component, calendar, instances);
    }
    std::stable_sort(instances.begin(), instances.end(),
                     [](const Instance& a, const Instance& b) { return a.first < b.first; });
    instances.erase(std::unique(instances.begin(), instances.end(),
                                [](const Instance& a, const Instance& b) { return a.first == b.first; }),
                    instances.end());
    for (const Instance& instance : instances) {
        if (!visit(instance.first, instance.second)) return;
    }
}

}  // namespace machine
