#pragma once
// The program fixture in graphics mode, with pictures to draw over and set
// pixels to count.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/graphics_services.h"
#include "platform/draw_state.h"
#include "platform/fatal_error.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/program_fixture.h"
#include "support/screen_drawing.h"
#include "toolkit/key_queue.h"

namespace toolkit_tests {

class ScreenTest : public test_support::ProgramFixture {
protected:
    explicit ScreenTest(machine::MachineConfig config = {})
        : ProgramFixture(std::move(config), test_support::StartScreen::graphics) {}

    // A picture with no large runs, so that a misplaced restore shows.
    void scatter_pixels() {
        for (int y = 0; y < machine::Screen::HEIGHT; ++y) {
            for (int x = 0; x < machine::Screen::WIDTH; ++x) {
                screen().set_pixel(x, y, (x * 7 + y * 13 + (x / 5) * (y / 3)) % 5 < 2);
            }
        }
    }
    void fill_screen(bool on) { test_support::fill_screen(screen(), on); }
    // Number of set pixels in the inclusive rectangle.
    int count_set(int x0, int y0, int x1, int y1) { return test_support::count_set(screen(), x0, y0, x1, y1); }
    int area(int x0, int y0, int x1, int y1) { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

}  // namespace toolkit_tests
