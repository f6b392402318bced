#pragma once
// Time zones of a calendar file that libical could not work out in bounded
// time: libical expands a zone's rules year by year from their start, so a
// zone whose rule repeats more often than yearly (or that has thousands of
// observances) is taken out, with a problem saying so; its times then count
// as the host's zone of that name, or as floating.

#include <string>
#include <vector>

#include "machine/libical_on_demand.h"

namespace machine {

void remove_unsafe_zones(icalcomponent* calendar, std::vector<std::string>& problems);

}  // namespace machine
