#pragma once
// A region of a Screen as rows of '#' (set) and '.' (clear), each row ended
// by '\n', for comparing with a picture written out by hand.

#include <string>

#include "machine/screen.h"

namespace test_support {

// Columns x0..x1 and rows y0..y1, inclusive; outside the screen reads '.'.
std::string dump_screen(const machine::Screen& screen, int x0, int y0, int x1, int y1);

}  // namespace test_support
