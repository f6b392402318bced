/*
 * Plays key scripts through the headless frontend on a real machine and checks what a waiting
 * program would see: the keys, the held-key bits of the status byte, the ticks that passed and the
 * screenshots asked for. Nothing runs by itself: a test acts as the program, and its polls move
 * the script on, which puts keys into the machine's keyboard buffer or lets the clock tick. A poll
 * for a key and a poll of the status byte are told apart, since the second may take from the
 * script only while a key is held. An answer of input_exhausted means that the script can bring no
 * more.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontends/headless/headless_frontend.h"
#include "frontends/kit/key_script.h"
#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "support/drive_folder.h"
#include "support/key_codes.h"
#include "support/run_quolex.h"

namespace frontends {
namespace {

using machine::PollAnswer;
using machine::PollKind;

// The check is an EXPECT because gtest's ASSERT macros work only in functions that return void.
KeyScript script_of(const char* text) {
    machine::Expected<KeyScript> parse = parse_key_script(text);
    EXPECT_TRUE(parse.ok()) << parse.error();
    return parse.value();
}

// A machine on an empty C: drive with the headless player of `script`;
// screenshots are only recorded.
class HeadlessPlayer : public ::testing::Test {
protected:
    void start(const char* script) {
        machine::MachineConfig config;
        config.drives.push_back(machine::DriveMapping{'C', folder_});
        frontend_ =
            std::make_unique<HeadlessFrontend>(script_of(script), [this](machine::Machine& m, const std::string& file) {
                // Each shot is noted with the tick it was taken at, so "two.png@2" shows both its
                // place in the script and its time. Done is the success answer.
                shots_.push_back(file + "@" + std::to_string(m.clock().elapsed_ticks()));
                return machine::Status{machine::Done{}};
            });
        // The machine is built on the frontend, so the frontend has to exist first.
        machine_ = std::make_unique<machine::Machine>(config, *frontend_);
    }
    void TearDown() override { machine_.reset(); }

    PollAnswer poll(PollKind kind = PollKind::key) { return frontend_->on_poll(*machine_, kind); }
    std::uint64_t ticks() { return machine_->clock().elapsed_ticks(); }
    // Polls as a program waiting for a key does, until a key arrives; the
    // key, or 0 when the script ran out.
    std::uint16_t wait_for_key() {
        // The bound turns a script that neither brings a key nor ends into a failed test instead
        // of a hang.
        for (int guard = 0; guard < 100000; ++guard) {
            // The buffer is looked at before polling, so a key that an earlier poll left there is
            // returned without moving the script.
            if (auto key = machine_->keyboard().pop()) return *key;
            if (poll() == PollAnswer::input_exhausted) return 0;
        }
        ADD_FAILURE() << "no key and no end";
        return 0;
    }
    std::uint8_t status() { return machine_->keyboard().status(); }

    // Members are destroyed in reverse order, so the folder outlasts the machine that maps it as
    // C:, and the list of shots outlasts the frontend whose callback writes to it.
    test_support::DriveFolder folder_{"quolex-headless"};
    std::vector<std::string> shots_;
    std::unique_ptr<HeadlessFrontend> frontend_;
    std::unique_ptr<machine::Machine> machine_;
};

TEST_F(HeadlessPlayer, KeysArriveInOrderWithoutTimePassing) {
    start("a Enter 0xB300");
    EXPECT_EQ(wait_for_key(), test_keys::LOWER_A);
    EXPECT_EQ(wait_for_key(), test_keys::ENTER);
    EXPECT_EQ(wait_for_key(), 0xB300);
    EXPECT_EQ(ticks(), 0u);
    EXPECT_EQ(poll(), PollAnswer::input_exhausted);
}

TEST_F(HeadlessPlayer, AnEmptyScriptEndsTheFirstWait) {
    start("");
    EXPECT_EQ(poll(), PollAnswer::input_exhausted);
    EXPECT_EQ(ticks(), 0u);
}

TEST_F(HeadlessPlayer, WaitLetsTicksPassOneAPollUntilTheTimeIsUp) {
    // One second is 18.2065 ticks: the key comes on the poll after the 19th empty one.
    start("wait:1 Esc");
    int empty_polls = 0;
    // The poll that brings Esc also answers go_on, but it leaves the buffer filled and isn't
    // counted: nineteen empty polls of one tick each, then the key on the twentieth.
    while (machine_->keyboard().empty()) {
        ASSERT_EQ(poll(), PollAnswer::go_on);
        if (machine_->keyboard().empty()) ++empty_polls;
        ASSERT_LT(empty_polls, 1000);
    }
    EXPECT_EQ(empty_polls, 19);
    EXPECT_EQ(ticks(), 19u);
    EXPECT_EQ(machine_->keyboard().pop(), std::optional<std::uint16_t>(test_keys::ESC));
}

// With 18.2065 ticks a second, 0.5 s is 9.10 ticks and becomes 10, and 10 s is 182.07 and becomes
// 183. A time of exactly one tick must stay 1 and not be pushed to 2 by the rounding up.
TEST_F(HeadlessPlayer, TicksForSecondsRoundsUpToWholeTicks) {
    EXPECT_EQ(ticks_for_seconds(0), 0u);
    EXPECT_EQ(ticks_for_seconds(0.01), 1u);
    EXPECT_EQ(ticks_for_seconds(1.0 / 18.2065), 1u);
    EXPECT_EQ(ticks_for_seconds(0.5), 10u);
    EXPECT_EQ(ticks_for_seconds(10), 183u);
}

TEST_F(HeadlessPlayer, ShotsAndHoldsActAtOnceBetweenKeys) {
    start("shot:one.pbm hold:ctrl x wait:0.1 shot:two.png hold:alt release y");
    // A held Ctrl shows in the status byte but does not change the key's code: 0x78 is a plain x.
    EXPECT_EQ(wait_for_key(), 0x2D78);
    EXPECT_EQ(shots_, (std::vector<std::string>{"one.pbm@0"}));
    // 0x0C takes the Ctrl bit (0x04) and the Alt bit (0x08) out of the status byte.
    EXPECT_EQ(status() & 0x0C, 0x04);
    EXPECT_EQ(wait_for_key(), 0x1579);
    // wait:0.1 is two ticks; the second shot comes after them.
    EXPECT_EQ(shots_, (std::vector<std::string>{"one.pbm@0", "two.png@2"}));
    EXPECT_EQ(status() & 0x0C, 0);
}

// A program may read the status byte without waiting for anything. If such a poll took Enter from
// the script, the key would come before the program asked for one.
TEST_F(HeadlessPlayer, AStatusPollTakesNothingWhileNoKeyIsHeld) {
    start("Enter");
    EXPECT_EQ(poll(PollKind::status_byte), PollAnswer::go_on);
    EXPECT_TRUE(machine_->keyboard().empty());
    EXPECT_EQ(frontend_->tokens_left(), 1u);
    EXPECT_EQ(ticks(), 0u);
}

TEST_F(HeadlessPlayer, AWaitForReleaseIsServedByTheScript) {
    start("hold:ctrl Enter wait:0.2 release");
    EXPECT_EQ(wait_for_key(), test_keys::ENTER);
    int polls = 0;
    // Acts as a program that spins until Ctrl and Alt are up. Its status polls have to run the
    // wait as well as the release: 0.2 s is 3.64 ticks, rounded up to 4.
    while (status() & 0x0C) {
        ASSERT_EQ(poll(PollKind::status_byte), PollAnswer::go_on);
        ASSERT_LT(++polls, 100);
    }
    EXPECT_EQ(ticks(), 4u);
    EXPECT_EQ(frontend_->tokens_left(), 0u);
}

TEST_F(HeadlessPlayer, AHeldKeyThatNothingReleasesEndsTheRun) {
    start("hold:alt Enter");
    EXPECT_EQ(wait_for_key(), test_keys::ENTER);
    // Alt is still down and the script is empty, so no later poll could clear the bit; answering
    // go_on would keep the program spinning forever.
    EXPECT_EQ(poll(PollKind::status_byte), PollAnswer::input_exhausted);
}

TEST_F(HeadlessPlayer, KeysTypedWhileAKeyIsHeldWaitInTheBuffer) {
    start("hold:ctrl Enter a release");
    EXPECT_EQ(wait_for_key(), test_keys::ENTER);
    EXPECT_EQ(poll(PollKind::status_byte), PollAnswer::go_on);
    // The status poll has typed "a" though no key was asked for, since it stands before the
    // release in the script. It stays in the buffer until the last wait takes it.
    EXPECT_EQ(machine_->keyboard().size(), 1u);
    EXPECT_EQ(poll(PollKind::status_byte), PollAnswer::go_on);
    EXPECT_EQ(status() & 0x0C, 0);
    EXPECT_EQ(wait_for_key(), test_keys::LOWER_A);
}

}  // namespace
}  // namespace frontends
