/*
 * Parses iCalendar text into a libical component tree and gathers what went wrong as readable
 * messages. The VCALENDARs are picked out of the tree first, then the errors libical left in it
 * are collected, then the zones of each calendar are checked. The result owns the tree through its
 * root, and the calendar pointers lead into that tree, so they must not outlive it.
 */
#include "machine/calendar_document.h"

#include <cstddef>

#include "machine/calendar_zone_check.h"

namespace machine {
namespace {

// libical ends its messages with the text it could not read ("... Removing
// entire property: 2027XX"): the first line ending in that text is where it was.
std::size_t line_of(std::string_view text, std::string_view message) {
    // The last separator is taken, since the message can hold others before the quoted text. A
    // result of 0 means that no line is known; real lines count from 1.
    const std::size_t colon = message.rfind(": ");
    if (colon == std::string_view::npos) return 0;
    std::string_view fragment = message.substr(colon + 2);
    while (!fragment.empty() && fragment.back() == ' ') fragment.remove_suffix(1);
    if (fragment.empty()) return 0;
    std::size_t line = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(start, end - start);
        // Lines may end in CR LF, and a CR left in place would keep the fragment from matching at
        // the end of the row.
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (row.ends_with(fragment)) return line;
        start = end + 1;
        ++line;
    }
    return 0;
}

// Calendar programs export empty texts ("DESCRIPTION:", "LOCATION:"), which
// are valid values; libical reports each as missing. No alarm depends on a text.
bool empty_text(std::string_view message) {
    // "No value for DESCRIPTION property." yields the name DESCRIPTION, a text property, and is
    // dropped; the same message about DTSTART is kept, because its value is not a text.
    constexpr std::string_view start = "No value for ";
    if (!message.starts_with(start)) return false;
    const std::size_t end = message.find(" property.", start.size());
    if (end == std::string_view::npos) return false;
    const std::string name(message.substr(start.size(), end - start.size()));
    const icalvalue_kind kind = icalproperty_kind_to_value_kind(icalproperty_string_to_kind(name.c_str()));
    return kind == ICAL_TEXT_VALUE || kind == ICAL_X_VALUE;
}

// libical records parse errors as XLICERROR properties on the component they occurred in, so the
// whole tree is walked, each component's own errors before those of its children.
void collect_errors(icalcomponent* component, std::string_view text, std::vector<std::string>& problems) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* message = icalproperty_get_xlicerror(p);
        std::string said = message != nullptr ? message : "an error";
        if (empty_text(said)) continue;
        const std::size_t line = line_of(text, said);
        problems.push_back(line > 0 ? "line " + std::to_string(line) + ": " + said : said);
    }
    for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        collect_errors(c, text, problems);
    }
}

}  // namespace

CalendarDocument parse_calendar_document(std::string_view text) {
    // libical's default may abort on an error; a calendar file is only input.
    icalerror_set_errors_are_fatal(0);
    // Clears an error left by earlier work, so that the code read after a failed parse belongs to
    // this text.
    icalerror_clear_errno();
    CalendarDocument document;
    // The parser needs a terminating null, which a string_view does not promise.
    const std::string terminated(text);
    document.root.reset(icalparser_parse_string(terminated.c_str()));
    icalcomponent* root = document.root.get();
    if (root == nullptr) {
        const icalerrorenum error = icalerrno;
        document.problems.push_back(error != ICAL_NO_ERROR
                                        ? std::string("libical: ") + icalerror_strerror(error)
                                        : "libical found no complete calendar (BEGIN:VCALENDAR ... END:VCALENDAR)");
        icalerror_clear_errno();
        return document;
    }
    // A text with one calendar can come back as that VCALENDAR itself; otherwise the calendars are
    // looked for directly under the root.
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        document.calendars.push_back(root);
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c != nullptr;
             c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
            document.calendars.push_back(c);
        }
    }
    // The root is kept even without a calendar, so the errors in it can still be reported.
    if (document.calendars.empty()) document.problems.push_back("libical found no VCALENDAR in it");
    collect_errors(root, text, document.problems);
    for (icalcomponent* calendar : document.calendars) remove_unsafe_zones(calendar, document.problems);
    icalerror_clear_errno();
    return document;
}

}  // namespace machine
