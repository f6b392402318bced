#pragma once
// The two screens of one highlight move on the 12-item menu of the scripted
// session (title bar, the menu open, item 1 highlighted; then after one
// Down), drawn by the program itself. The terminal tests and benchmarks
// measure what sending the move costs against sending the whole screen.

#include <array>
#include <cstdint>

#include "machine/screen.h"

namespace test_support {

using ScreenBits = std::array<std::uint8_t, machine::Screen::SIZE_BYTES>;

struct MenuMoveFrames {
    ScreenBits before{};
    ScreenBits after{};
};

MenuMoveFrames draw_menu_move_frames();

}  // namespace test_support
