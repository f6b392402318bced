/*
 * Resets the program's global state on both sides of a test, opens graphics mode on request, and
 * wraps void bodies as program runs that return 0.
 */
#include "support/program_fixture.h"

#include <utility>

#include "platform/graphics_mode.h"
#include "platform/program_state.h"

namespace test_support {

ProgramFixture::ProgramFixture(machine::MachineConfig config, StartScreen start) : tm(std::move(config)) {
    platform::reset_program_state();
    if (start == StartScreen::graphics) {
        EXPECT_EQ(platform::open_graphics(true), 1);
    }
}

// Members are destroyed after this body, so the machine still exists during the reset.
ProgramFixture::~ProgramFixture() { platform::reset_program_state(); }

machine::RunResult ProgramFixture::as_program(const std::function<void()>& body) {
    return tm.run([&body] {
        body();
        return 0;
    });
}

}  // namespace test_support
