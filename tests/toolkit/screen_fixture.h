#pragma once
// A booted test machine in graphics mode with the program's drawing, key
// and graphics-mode state at their start-up values.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/graphics_services.h"
#include "platform/draw_state.h"
#include "platform/fatal_error.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/test_machine.h"
#include "toolkit/key_queue.h"

namespace toolkit_tests {

class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(machine::MachineConfig config = {}) : tm(std::move(config)) {}

    void SetUp() override {
        platform::reset_program_state();
        ASSERT_EQ(platform::open_graphics(true), 1);
    }
    void TearDown() override { platform::reset_program_state(); }

    machine::Screen& screen() { return tm.machine().graphics().screen(); }

    // A picture with no large runs, so that a misplaced restore shows.
    void scatter_pixels() {
        for (int y = 0; y < machine::Screen::HEIGHT; ++y) {
            for (int x = 0; x < machine::Screen::WIDTH; ++x) {
                screen().set_pixel(x, y, (x * 7 + y * 13 + (x / 5) * (y / 3)) % 5 < 2);
            }
        }
    }
    void fill_screen(bool on) {
        for (int y = 0; y < machine::Screen::HEIGHT; ++y) {
            for (int x = 0; x < machine::Screen::WIDTH; ++x) screen().set_pixel(x, y, on);
        }
    }
    // Number of set pixels in the inclusive rectangle.
    int count_set(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) n += tm.pixel(x, y) ? 1 : 0;
        }
        return n;
    }
    int area(int x0, int y0, int x1, int y1) { return (x1 - x0 + 1) * (y1 - y0 + 1); }

    test_support::TestMachine tm;
};

}  // namespace toolkit_tests
