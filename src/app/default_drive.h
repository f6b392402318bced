#pragma once
// The default C: drive: a per-user copy of the bundled demo drive, made on
// first use, so the bundled files are never written.

#include <filesystem>
#include <string>

namespace app {

// $XDG_DATA_HOME/quolex/drive-c, else ~/.local/share/quolex/drive-c; empty
// when neither variable gives an absolute folder.
std::filesystem::path default_drive_folder();

// Makes `target` a copy of `bundled` unless it already exists. The copy is
// made beside it and renamed into place, so a half-made copy is never taken
// for the drive. False with `error` set when that fails.
bool ensure_drive_copy(const std::filesystem::path& bundled, const std::filesystem::path& target, std::string& error);

}  // namespace app
