#pragma once
// The program's icon: a palmtop whose screen shows a Quolex menu, drawn with
// the simulated palmtop's own graphics services and font, as a PNG.

#include <filesystem>
#include <string>

namespace pages {

inline constexpr int ICON_SIZE_PX = 64;  // the drawing; written at whole multiples

// Writes the icon `ICON_SIZE_PX * scale` pixels square; the error, or empty.
std::string write_icon(const std::filesystem::path& file, int scale);

}  // namespace pages
