#pragma once
// A booted test machine with the program's own state (drawing, keys,
// settings, clock, graphics mode) at its start-up values before each test
// and again after it, so that no test sees what another left behind.
// Program code can be called directly; code that may end the program
// belongs inside as_program().

#include <gtest/gtest.h>

#include <functional>

#include "machine/graphics_services.h"
#include "machine/machine_config.h"
#include "machine/screen.h"
#include "support/test_machine.h"

namespace test_support {

// How the screen stands when a test begins: as the machine booted, or with
// the program's graphics mode opened.
enum class StartScreen { as_booted, graphics };

class ProgramFixture : public ::testing::Test {
protected:
    explicit ProgramFixture(machine::MachineConfig config = {}, StartScreen start = StartScreen::as_booted);
    ~ProgramFixture() override;

    machine::GraphicsServices& gfx() { return tm.machine().graphics(); }
    machine::Screen& screen() { return gfx().screen(); }

    // Runs `body` as the program, where a way out of it (dos_exit, a
    // critical error, the keys running out) ends only the run.
    machine::RunResult as_program(const std::function<void()>& body);

    TestMachine tm;
};

}  // namespace test_support
