// Every global state of the program goes back to its start with the one
// reset that the program's start and every fixture call.

#include <gtest/gtest.h>

#include <cstring>

#include "config/text_buffer.h"
#include "launch/arg_table.h"
#include "launch/launch_state.h"
#include "launcher/launcher_state.h"
#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/key_codes.h"
#include "support/program_fixture.h"
#include "toolkit/key_queue.h"

namespace {

struct StateCase {
    const char* name;
    void (*move_away)();  // leaves the state away from its start
    bool (*at_start)();
};

const toolkit::KeyCode QUEUED_KEYS[] = {test_keys::ENTER, 0};
char WORDS[] = "one two three";

const StateCase CASES[] = {
    {"text buffer", [] { std::strcpy(config::text_buffer(), "left over"); },
     [] { return config::text_buffer()[0] == '\0'; }},
    {"drawing state", [] { platform::move_to(17, 23); },
     [] { return platform::draw_state().x == 0 && platform::draw_state().y == 0; }},
    {"drawing depth", [] { platform::begin_drawing(); }, [] { return platform::drawing_depth() == 0; }},
    {"graphics mode", [] { platform::open_graphics(false); }, [] { return platform::recorded_model() == 0; }},
    {"key queue", [] { toolkit::push_keys(QUEUED_KEYS); }, [] { return !toolkit::key_waiting(); }},
    {"launch state", [] { launch::launch_state().pause_mode = 3; },
     [] { return launch::launch_state().pause_mode == 0; }},
    {"launch words", [] { launch::split_words(WORDS); }, [] { return launch::arg_table().count == 0; }},
    {"launcher state", [] { launcher::launcher_state().tick_hook_installed = true; },
     [] { return !launcher::launcher_state().tick_hook_installed; }},
};

class ProgramStateTest : public test_support::ProgramFixture {
protected:
    ProgramStateTest() {
        tm.idle_polls(100);  // the keyboard answers "no key" while the queue is asked
    }
    // Program code runs as the program, where an end of it cannot escape.
    void as_program(void (*body)()) {
        const machine::RunResult result = ProgramFixture::as_program(body);
        EXPECT_EQ(result.status, 0);
    }
};

void move_every_state() {
    for (const StateCase& c : CASES) {
        c.move_away();
        EXPECT_FALSE(c.at_start()) << c.name << " did not move";
    }
}

void expect_every_state_at_start() {
    for (const StateCase& c : CASES) EXPECT_TRUE(c.at_start()) << c.name;
}

TEST_F(ProgramStateTest, ResetPutsEveryStateBackAtItsStart) {
    as_program([] {
        move_every_state();
        platform::reset_program_state();
        expect_every_state_at_start();
    });
}

// Run in one process, in this order (see tests/CMakeLists.txt): what the
// first test leaves behind, the second must not find.
using ProgramStateCarry = ProgramStateTest;

TEST_F(ProgramStateCarry, FirstLeavesEveryStateMoved) { as_program(move_every_state); }

TEST_F(ProgramStateCarry, NextFindsEveryStateAtItsStart) { as_program(expect_every_state_at_start); }

}  // namespace
