/*
 * Checks the queue of key sequences that stands in front of the keyboard. Sequences are pushed
 * whole and read key by key, and typed keys follow once the queue is used up. Typed keys and idle
 * polls are scripted beforehand, and `input_exhausted` tells whether the program asked for more
 * than the script held.
 */
#include <gtest/gtest.h>

#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/key_codes.h"
#include "support/program_fixture.h"
#include "toolkit/key_queue.h"

namespace {

using namespace toolkit;

class KeyQueueTest : public test_support::ProgramFixture {
protected:
    KeyQueueTest() : ProgramFixture({}, test_support::StartScreen::graphics) {}
};

TEST_F(KeyQueueTest, QueuedSequencesComeFirstInOrderThenTypedKeysWhole) {
    tm.type_keys({test_keys::ENTER});
    EXPECT_EQ(push_keys(SEQ_NEXT_PULLDOWN), 1);
    EXPECT_EQ(push_keys(SEQ_DOWN), 1);
    machine::RunResult ran = tm.run([] {
        EXPECT_EQ(get_key(), KEY_ESC);
        EXPECT_EQ(get_key(), KEY_RIGHT);
        EXPECT_EQ(get_key(), KEY_SPACE);
        EXPECT_EQ(get_key(), KEY_DOWN);
        EXPECT_EQ(get_key(), test_keys::ENTER);
        return 0;
    });
    EXPECT_FALSE(ran.input_exhausted);
}

TEST_F(KeyQueueTest, RefusesEmptySequencesAndAnEleventh) {
    static constexpr KeyCode EMPTY[] = {0};
    EXPECT_EQ(push_keys(EMPTY), 0);
    EXPECT_EQ(push_keys(nullptr), 0);
    for (int i = 0; i < KEY_QUEUE_SIZE; ++i) EXPECT_EQ(push_keys(SEQ_ENTER), 1);
    EXPECT_EQ(push_keys(SEQ_UP), 0);
    EXPECT_EQ(get_key(), KEY_ENTER);
    // Taking the first key does not free the slot until the sequence is used up.
    EXPECT_EQ(push_keys(SEQ_UP), 0);
    // This call is needed for more than its result: it drops the used-up first sequence, and only
    // then does the next push find a free slot.
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(push_keys(SEQ_UP), 1);
}

TEST_F(KeyQueueTest, KeyWaitingLooksPastUsedUpSequencesAndThenAtTheKeyboard) {
    push_keys(SEQ_LEFT);
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(get_key(), KEY_LEFT);
    // The idle poll answers the first key_waiting with nothing there; the second call then finds
    // F1.
    tm.idle_polls(1);
    tm.type_keys({test_keys::F1});
    machine::RunResult ran = tm.run([] {
        EXPECT_FALSE(key_waiting());
        EXPECT_TRUE(key_waiting());
        EXPECT_EQ(get_key(), test_keys::F1);
        return 0;
    });
    EXPECT_FALSE(ran.input_exhausted);
}

TEST_F(KeyQueueTest, FlushDiscardsQueuedAndTypedKeys) {
    push_keys(SEQ_PREV_PULLDOWN);
    push_keys(SEQ_ENTER);
    tm.type_keys({test_keys::LOWER_A, test_keys::LOWER_B});
    // One idle poll tells flush_keys that the keyboard is empty, the other answers key_waiting. No
    // step may be left over.
    tm.idle_polls(2);
    machine::RunResult ran = tm.run([] {
        flush_keys();
        EXPECT_FALSE(key_waiting());
        return 0;
    });
    EXPECT_FALSE(ran.input_exhausted);
    EXPECT_EQ(tm.frontend().steps_left(), 0u);
}

}  // namespace
