#pragma once
// With [Options] Remember set, the place of the entry launched last (the
// top section, then the item text at each level down to the entry) is kept
// in a small file beside the configuration, and the next start opens the
// menu there. The file is a convenience: a missing, stale or corrupt one is
// ignored, and a write that fails is not reported.

#include "toolkit/menu.h"

namespace launcher {

// Where the place is kept for the configuration at `config_path`: the same
// name with the extension "REM". Writes at most PLACE_PATH_SIZE bytes.
inline constexpr int PLACE_PATH_SIZE = 16;
void place_file_path(const char* config_path, char* path);

// Highlights the remembered entry and queues the keys that open the
// sub-menus on the way to it, when the menu still has the whole path.
void restore_place(toolkit::Menu& top_menu);

// Keeps the place of the item whose command number is `command`.
void keep_place(const toolkit::Menu& top_menu, toolkit::MenuResult command);

}  // namespace launcher
