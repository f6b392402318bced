#pragma once
// The text --help prints, made from the options table and the help sections.

#include <string>

namespace app {

// Usage, every option by group, key scripts, exit statuses, environment and
// files, wrapped to 79 columns.
std::string help_text();

}  // namespace app
