/*
 * Counts what each VTIMEZONE of a calendar would cost to expand, without expanding it, and takes
 * out those past the limits below. It is to run before times are resolved against the calendar,
 * and pointers to a zone taken out are dead afterwards.
 */
#include "machine/calendar_zone_check.h"

namespace machine {
namespace {

constexpr int MAX_OBSERVANCES = 500;
constexpr int MAX_ZONE_RULES = 50;
constexpr int MAX_ZONE_DATES = 5000;
// libical expands a rule from its first year on: a start in antiquity costs as much as a hostile rule.
constexpr int FIRST_YEAR = 1000;

// The counts run on across the zone's observances: 26 of them with two yearly rules each fail at
// the 51st rule.
bool zone_is_bounded(icalcomponent* zone) {
    int observances = 0;
    int rules = 0;
    int dates = 0;
    for (icalcomponent* part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part != nullptr;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        if (++observances > MAX_OBSERVANCES) return false;
        icalproperty* start = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
        if (start != nullptr && icalproperty_get_dtstart(start).year < FIRST_YEAR) return false;
        for (icalproperty* p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p != nullptr;
             p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
            // One rule that is not yearly is enough to refuse the zone, whatever the counts.
            if (++rules > MAX_ZONE_RULES || icalproperty_get_rrule(p).freq != ICAL_YEARLY_RECURRENCE) return false;
        }
        dates += icalcomponent_count_properties(part, ICAL_RDATE_PROPERTY);
        if (dates > MAX_ZONE_DATES) return false;
    }
    return true;
}

}  // namespace

void remove_unsafe_zones(icalcomponent* calendar, std::vector<std::string>& problems) {
    // Zones are gathered first and removed later, because libical keeps its place in the calendar
    // during the walk and a removal would disturb it.
    std::vector<icalcomponent*> unsafe;
    for (icalcomponent* zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); zone != nullptr;
         zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        if (!zone_is_bounded(zone)) unsafe.push_back(zone);
    }
    for (icalcomponent* zone : unsafe) {
        icalproperty* id = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
        const char* name = id != nullptr ? icalproperty_get_tzid(id) : nullptr;
        // The name points into the zone's property, so the message must be built before the zone
        // is freed.
        problems.push_back(std::string("time zone ") + (name != nullptr ? name : "without TZID") +
                           ": its rules repeat more often than yearly or are too many; not used");
        // Removal only detaches the zone from its parent; freeing it is then up to this function.
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
}

}  // namespace machine
