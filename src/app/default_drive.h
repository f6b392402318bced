#pragma once
// The default C: drive: a per-user copy of the bundled demo drive, made on
// first use, so the bundled files are never written.

#include <filesystem>
#include <string>

namespace app {

// The program's data folder: bin/../share/quolex when installed (the build
// tree keeps the same layout), found from the executable's own place.
std::filesystem::path bundled_data_folder();

// The demo drive that comes with the program: demo/ in the data folder. The
// path looked at, whether or not it exists.
std::filesystem::path bundled_demo_drive();

// VARIABLE/quolex (an XDG base folder such as XDG_STATE_HOME), else
// ~/UNDER_HOME/quolex; empty when neither gives an absolute folder.
std::filesystem::path user_folder(const char* variable, const std::filesystem::path& under_home);

// $XDG_DATA_HOME/quolex/drive-c, else ~/.local/share/quolex/drive-c; empty
// when neither variable gives an absolute folder.
std::filesystem::path default_drive_folder();

// Makes `target` a copy of `bundled` unless it already exists. The copy is
// made beside it and renamed into place, so a half-made copy is never taken
// for the drive. False with `error` set when that fails.
bool ensure_drive_copy(const std::filesystem::path& bundled, const std::filesystem::path& target, std::string& error);

// What a reader of the default C: drive looks at without making anything
// (a check of the configuration): the copy where it exists (`target` may be
// empty: none), else the bundled drive it would be made from.
std::filesystem::path drive_to_read(const std::filesystem::path& bundled, const std::filesystem::path& target);

// Gives the owner read and write on a copied folder and all it holds: the
// bundled files may be read-only.
void make_user_writable(const std::filesystem::path& folder, std::error_code& error);

}  // namespace app
