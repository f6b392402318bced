#pragma once
// The words of --help and of the manual page besides the options: what the
// command does, key scripts, exit statuses, environment and files.

#include <span>
#include <string_view>

namespace app {

// A term and what it means; an empty term makes a paragraph of its own.
struct HelpEntry {
    std::string_view term;
    std::string_view text;
};

struct HelpSection {
    std::string_view title;  // "Key scripts"
    std::span<const HelpEntry> entries;
};

inline constexpr std::string_view USAGE = "quolex [OPTIONS] [-- PROGRAM ARGUMENTS]";

// One line: what the command is.
inline constexpr std::string_view SUMMARY = "menu shell for a simulated DOS palmtop";

// Paragraphs before the options.
std::span<const HelpEntry> help_description();

// The sections after the options, in order.
std::span<const HelpSection> help_sections();

}  // namespace app
