#pragma once
// A test machine with the drawing layer and graphics mode at their start-up
// state (nothing opened yet).

#include <gtest/gtest.h>

#include <utility>

#include "machine/graphics_services.h"
#include "platform/draw_state.h"
#include "platform/fatal_error.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/test_machine.h"

namespace draw_tests {

class DrawFixture : public ::testing::Test {
protected:
    explicit DrawFixture(machine::MachineConfig config = {}) : tm(std::move(config)) {
        platform::reset_program_state();
    }
    ~DrawFixture() override { platform::reset_program_state(); }

    machine::GraphicsServices& gfx() { return tm.machine().graphics(); }

    test_support::TestMachine tm;
};

}  // namespace draw_tests
