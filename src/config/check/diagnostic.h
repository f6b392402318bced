#pragma once
// One finding of the configuration checker, in the form editors and CI
// read: FILE:LINE:COL: error|warning: message, and an optional note.

#include <cstdint>
#include <string>
#include <vector>

#include "config/check/ini_scan.h"

namespace config {

enum class Severity : std::uint8_t { error, warning };

struct Diagnostic {
    Severity severity = Severity::warning;
    FilePlace place;
    std::string message;
    std::string hint;      // empty: none
    FilePlace hint_place;  // where the hint points (often the same place)
};

using Diagnostics = std::vector<Diagnostic>;

// A text quoted as the menu shows it.
std::string quoted(const std::string& bytes);
// "[name]", as the menu shows it.
std::string section_text(const std::string& name);

// Sorted by place; the order of findings at one place is kept.
void sort_by_place(Diagnostics& diagnostics);

// FILE:LINE:COL: KIND: MESSAGE, and a note line for the hint.
std::string format_diagnostic(const std::string& file, const Diagnostic& diagnostic);
// "FILE: 1 error, 2 warnings", or "FILE: no problems found".
std::string format_summary(const std::string& file, const Diagnostics& diagnostics);
bool has_errors(const Diagnostics& diagnostics);

}  // namespace config
