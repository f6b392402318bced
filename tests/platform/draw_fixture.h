#pragma once
// A test machine with the drawing layer and graphics mode at their start-up
// state (nothing opened yet).

#include <gtest/gtest.h>

#include <utility>

#include "machine/graphics_services.h"
#include "platform/draw_state.h"
#include "platform/fatal_error.h"
#include "platform/graphics_mode.h"
#include "support/test_machine.h"

namespace draw_tests {

inline void reset_drawing_modules() {
    platform::reset_drawing_state();
    platform::reset_graphics_mode_state();
    platform::reset_fatal_error_state();
}

class DrawFixture : public ::testing::Test {
protected:
    explicit DrawFixture(machine::MachineConfig config = {}) : tm(std::move(config)) {
        reset_drawing_modules();
    }
    ~DrawFixture() override { reset_drawing_modules(); }

    machine::GraphicsServices& gfx() { return tm.machine().graphics(); }

    test_support::TestMachine tm;
};

}  // namespace draw_tests
