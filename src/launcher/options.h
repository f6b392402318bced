#pragma once
// The keys of the configuration's Options section, with their defaults.

#include <cstdint>

namespace launcher {

// A decimal number: leading blanks and a sign allowed, reading stops at
// the first other character, only the low 16 bits kept.
std::int16_t parse_decimal(const char* text);

// separator, SysMgr, Remember, and the alarm key of the host mode.
void read_options();

}  // namespace launcher
