/*
 * Turns findings into lines of text, orders them by place and counts them by severity. Bytes from
 * the file pass through cp437_as_utf8 in quoted and section_text, so a message built with those is
 * already UTF-8 when format_diagnostic joins it to the place.
 */
#include "config/check/diagnostic.h"

#include <algorithm>

#include "config/check/cp437_text.h"

namespace config {
namespace {

std::string place_text(const std::string& file, FilePlace place) {
    return file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": ";
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string quoted(const std::string& bytes) { return "\"" + cp437_as_utf8(bytes) + "\""; }

std::string section_text(const std::string& name) { return "[" + cp437_as_utf8(name) + "]"; }

void sort_by_place(Diagnostics& diagnostics) {
    std::stable_sort(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
        // The column decides only within one line: 3:9 sorts before 4:1.
        if (a.place.line != b.place.line) return a.place.line < b.place.line;
        return a.place.column < b.place.column;
    });
}

std::string format_diagnostic(const std::string& file, const Diagnostic& diagnostic) {
    std::string text = place_text(file, diagnostic.place) +
                       (diagnostic.severity == Severity::error ? "error: " : "warning: ") + diagnostic.message + "\n";
    // The note has a place of its own and may point at another line than the finding, such as the
    // first of two equal entries.
    if (!diagnostic.hint.empty()) text += place_text(file, diagnostic.hint_place) + "note: " + diagnostic.hint + "\n";
    return text;
}

std::string format_summary(const std::string& file, const Diagnostics& diagnostics) {
    const auto errors = static_cast<std::size_t>(std::count_if(
        diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) { return d.severity == Severity::error; }));
    // Severity has two values, so whatever is not an error is a warning.
    const std::size_t warnings = diagnostics.size() - errors;
    if (diagnostics.empty()) return file + ": no problems found\n";
    return file + ": " + counted(errors, "error", "errors") + ", " + counted(warnings, "warning", "warnings") + "\n";
}

bool has_errors(const Diagnostics& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::error; });
}

}  // namespace config
