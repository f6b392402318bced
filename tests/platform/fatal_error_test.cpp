/*
 * Runs fatal_error inside the machine and checks what is left afterwards: the exit status, the
 * error text, the keys still unread and the video mode. SetUp opens graphics first, so finding
 * text mode at the end proves that the error path switched back.
 */
#include "platform/fatal_error.h"

#include <gtest/gtest.h>

#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "support/key_codes.h"
#include "support/program_fixture.h"

namespace draw_tests {
namespace {

using namespace platform;

class FatalErrorTest : public test_support::ProgramFixture {
protected:
    void SetUp() override { ASSERT_EQ(open_graphics(true), 1); }
};

TEST_F(FatalErrorTest, WithoutKeyWaitWritesAndExitsAtOnce) {
    tm.type_keys({test_keys::ENTER});
    // The lambda names its return type because its body has no return statement; fatal_error ends
    // the run instead.
    const machine::RunResult result = tm.run([]() -> int { fatal_error("Disk on fire", 7, false); });
    EXPECT_EQ(result.status, 7);
    EXPECT_FALSE(result.input_exhausted);
    EXPECT_EQ(tm.program_stderr(), "Fatal Error: Disk on fire\n");
    EXPECT_EQ(tm.program_stdout(), "");
    EXPECT_EQ(tm.frontend().steps_left(), 1u);  // no key read
    EXPECT_EQ(gfx().mode(), machine::GFX_MODE_TEXT);
}

TEST_F(FatalErrorTest, WithKeyWaitAsksAndReadsOneKey) {
    // Two keys are queued, so one left over shows that exactly one was read.
    tm.type_keys({test_keys::ENTER, test_keys::ESC});
    const machine::RunResult result = tm.run([]() -> int { fatal_error("Out of memory", 1, true); });
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.input_exhausted);
    EXPECT_EQ(tm.program_stderr(), "Fatal Error: Out of memory\nPress Any Key\n");
    EXPECT_EQ(tm.frontend().steps_left(), 1u);
    EXPECT_EQ(gfx().mode(), machine::GFX_MODE_TEXT);
}

int reader_calls = 0;
KeyCode counting_reader() {
    ++reader_calls;
    return test_keys::ENTER;
}

TEST_F(FatalErrorTest, KeyComesThroughTheInstalledReader) {
    reader_calls = 0;
    set_fatal_key_reader(counting_reader);
    const machine::RunResult result = tm.run([]() -> int { fatal_error("x", 3, true); });
    EXPECT_EQ(result.status, 3);
    EXPECT_FALSE(result.input_exhausted);  // the keyboard was never asked
    EXPECT_EQ(reader_calls, 1);

    // Null brings back the default reader. No keys are scripted, so the run ends while it waits,
    // before the newline that follows a key press.
    set_fatal_key_reader(nullptr);
    tm.clear_output();
    const machine::RunResult waited = tm.run([]() -> int { fatal_error("x", 3, true); });
    EXPECT_TRUE(waited.input_exhausted);  // the default reads the keyboard
    EXPECT_EQ(reader_calls, 1);
    EXPECT_EQ(tm.program_stderr(), "Fatal Error: x\nPress Any Key");
}

}  // namespace
}  // namespace draw_tests
