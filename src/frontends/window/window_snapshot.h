#pragma once
// F12's screenshots: the 640 x 200 picture the window shows, in its
// colours, as a PNG named quolex-YYYYMMDD-HHMMSS.png (local time), with
// -2, -3 ... added when that name is taken.

#include <ctime>
#include <filesystem>
#include <string>

#include "frontends/window/window_settings.h"
#include "machine/screen.h"

namespace frontends {

// The file name for a screenshot taken at `local`; `counter` above 1 adds "-counter".
std::string snapshot_file_name(const std::tm& local, int counter);

struct SnapshotResult {
    bool ok = false;
    std::filesystem::path path;  // the file written
    std::string error;           // why none was
};

// Writes `screen` into `folder` (empty: the current folder) under the first
// free name for `now`; never replaces a file.
SnapshotResult save_snapshot(const machine::Screen& screen, const WindowPalette& palette,
                             const std::filesystem::path& folder, std::time_t now);

}  // namespace frontends
