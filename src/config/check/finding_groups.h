#pragma once
// A file can hold a finding many thousand times over (a generated menu of
// missing sub-menus): past a bound, the rest of one kind is written as one
// line, so that the report stays something a person reads.

#include <cstddef>
#include <string>

#include "config/check/diagnostic.h"

namespace config {

// How many findings of one kind are written one by one.
inline constexpr std::size_t FINDINGS_OF_A_KIND_SHOWN = 1000;

// Two findings are of one kind when their severity and message agree but for
// the texts they quote ("...", [...]) and the numbers in them.
std::string finding_kind(const Diagnostic& diagnostic);

// Every finding as format_diagnostic writes it, in their order, but for
// each kind past the first FINDINGS_OF_A_KIND_SHOWN one line at the first
// left out: "and 39000 more like the one on line 1000, up to line 40012".
std::string format_diagnostics(const std::string& file, const Diagnostics& diagnostics);

}  // namespace config
