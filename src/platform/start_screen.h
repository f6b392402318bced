#pragma once
// The start screen shown while the configuration file is searched: the
// settings file's picture at the top left and its three lines of text.

namespace platform {

inline constexpr int START_TEXT_CENTRE_X = 320;
inline constexpr int START_TEXT_MIDDLE_Y = 95;

void draw_start_screen();

}  // namespace platform
