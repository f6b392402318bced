#pragma once

namespace app {

// The text --help prints: usage, every option, key scripts, exit statuses.
const char* help_text();

}  // namespace app
