#pragma once
// `quolex --new-drive DIR`: a drive of one's own, copied from the starter
// drive that comes with the program (a QUOLEX.INI with a few working
// entries, the palmtop's settings file and its start picture).

#include <filesystem>

namespace app {

// The starter drive beside the demo drive in the data folder.
std::filesystem::path bundled_starter_drive();

// Makes `folder` (created with its parents when missing, refused when not
// empty) a copy of the starter drive and says how to use it; the command's
// exit status.
int make_new_drive(const std::filesystem::path& folder);

}  // namespace app
