/*
 * Turns a rectangle of pixels into text; if x1 < x0, each row is a bare newline.
 */
#include "support/screen_dump.h"

namespace test_support {

std::string dump_screen(const machine::Screen& screen, int x0, int y0, int x1, int y1) {
    std::string out;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) out += screen.pixel(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

}  // namespace test_support
