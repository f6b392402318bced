#pragma once
// One iCalendar file as libical reads it: the calendars it holds, and what
// libical could not read in it, with the line where that can be found.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/libical_on_demand.h"

namespace machine {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentOwner = std::unique_ptr<icalcomponent, ComponentFree>;

struct CalendarDocument {
    ComponentOwner root;                    // empty when nothing could be read
    std::vector<icalcomponent*> calendars;  // the VCALENDARs under root (or root itself)
    std::vector<std::string> problems;      // "line 4: libical's message", or libical's message
};

CalendarDocument parse_calendar_document(std::string_view text);

}  // namespace machine
