/*
 * Finds the next alarm over a set of calendar files. For each file the text is read and parsed,
 * the instances replaced by components of their own are noted, and each event and to-do is
 * searched, with the best alarm so far passed along to cut the work short. Problems are gathered
 * beside the result, so one bad file does not hide the alarms of the others.
 */
#include "machine/calendar_reading.h"

#include <algorithm>
#include <map>

#include "machine/calendar_alarms.h"
#include "machine/calendar_document.h"
#include "machine/calendar_files.h"
#include "machine/calendar_time.h"
#include "machine/standard_error_capture.h"

namespace machine {
namespace {

std::string uid_of(icalcomponent* component) {
    const char* uid = icalcomponent_get_uid(component);
    // A null pointer cannot become a std::string, so a missing UID turns into an empty one.
    return uid != nullptr ? uid : "";
}

bool has_alarm_times(icalcomponent_kind kind) { return kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT; }

// The starts of instances that a component of their own replaces, by UID.
std::map<std::string, std::vector<std::int64_t>> overridden_instances(icalcomponent* calendar) {
    // RECURRENCE-ID names the start the instance had before it was changed, not its new one, so
    // this is what the recurring component's own expansion will produce. An id that gives no local
    // time is left out.
    std::map<std::string, std::vector<std::int64_t>> overridden;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        if (!has_alarm_times(icalcomponent_isa(c))) continue;
        icalproperty* id = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        if (id == nullptr) continue;
        if (std::optional<std::int64_t> local = local_seconds(property_time(id, calendar)))
            overridden[uid_of(c)].push_back(*local);
    }
    return overridden;
}

// libical's own complaints ("./src/libical/icalparser.c:786: Encountered END
// before BEGIN"), without the place in libical's source, each once.
void add_library_messages(const std::string& text, std::vector<std::string>& problems) {
    // Limits the messages one call adds; repeated and empty lines do not count towards it.
    constexpr int MAX_MESSAGES = 5;
    int added = 0;
    std::size_t start = 0;
    while (start < text.size() && added < MAX_MESSAGES) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The search for ": " begins at ".c:", so it finds the one after the line number:
        // "icalparser.c:786: Encountered END" becomes "Encountered END". A line without a source
        // place is kept whole.
        const std::size_t source = line.find(".c:");
        const std::size_t colon = source == std::string::npos ? std::string::npos : line.find(": ", source);
        if (colon != std::string::npos) line.erase(0, colon + 2);
        if (line.empty()) continue;
        const std::string problem = "libical: " + line;
        if (std::find(problems.begin(), problems.end(), problem) != problems.end()) continue;
        problems.push_back(problem);
        ++added;
    }
}

void keep_earliest(std::optional<std::int64_t>& best, std::optional<std::int64_t> candidate) {
    if (candidate && (!best || *candidate < *best)) best = candidate;
}

}  // namespace

// `read` is set on each path: false when libical cannot be loaded or the text holds no calendar,
// otherwise true. A true `read` with no result means that nothing is due in range.
std::optional<std::int64_t> next_calendar_alarm(std::string_view text, const CalendarQuery& query,
                                                std::vector<std::string>& problems, bool& read) {
    std::string unloaded;
    if (!load_libical(unloaded)) {
        problems.push_back(unloaded);
        read = false;
        return std::nullopt;
    }
    // Lives across both the parsing and the searches, as libical may complain in either; its text
    // is collected after the last search.
    StandardErrorCapture library_messages;
    CalendarDocument document = parse_calendar_document(text);
    problems.insert(problems.end(), document.problems.begin(), document.problems.end());
    read = !document.calendars.empty();
    std::optional<std::int64_t> best;
    for (icalcomponent* calendar : document.calendars) {
        const std::map<std::string, std::vector<std::int64_t>> overridden = overridden_instances(calendar);
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c != nullptr;
             c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            if (!has_alarm_times(icalcomponent_isa(c))) continue;
            AlarmSearch search{query.from_local, query.starts, {}};
            const auto changed = overridden.find(uid_of(c));
            // For a weekly meeting with one instance moved from 9:00 to 11:00, the recurring
            // component leaves out 9:00 and the replacement supplies 11:00. The replacement gets
            // no such list, or one that kept its old start would leave itself out.
            const bool master = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) == nullptr;
            if (master && changed != overridden.end()) search.overridden = changed->second;
            // The best alarm so far also serves as the upper bound, so later components expand no
            // further than needed.
            keep_earliest(best, earliest_alarm(c, calendar, search, best));
        }
    }
    add_library_messages(library_messages.finish(), problems);
    return best;
}

CalendarReading read_calendars(const std::vector<std::filesystem::path>& given, const CalendarQuery& query) {
    CalendarReading reading;
    CalendarFileList list = list_calendar_files(given);
    reading.problems = std::move(list.problems);
    std::string unloaded;
    // Tried once before any file is read, so a missing library gives one message instead of one
    // per file. The files are still listed, marked as unread.
    if (!list.files.empty() && !load_libical(unloaded)) {
        reading.problems.push_back(unloaded + "; no calendar read");
        for (const std::filesystem::path& file : list.files) reading.files.push_back({file, std::nullopt, false});
        return reading;
    }
    for (const std::filesystem::path& file : list.files) {
        CalendarFileAlarm result{file, std::nullopt, false};
        Expected<std::string> text = read_calendar_file(file);
        if (!text.ok()) {
            reading.problems.push_back(text.error());
        } else {
            std::vector<std::string> problems;
            result.next_alarm = next_calendar_alarm(text.value(), query, problems, result.read);
            // The file's name is added here, because next_calendar_alarm sees only the text.
            for (const std::string& problem : problems) reading.problems.push_back(file.string() + ": " + problem);
            keep_earliest(reading.next_alarm, result.next_alarm);
        }
        // Each listed file gets an entry, including one that could not be read.
        reading.files.push_back(std::move(result));
    }
    return reading;
}

}  // namespace machine
