// The task that waits for the person to have the menu in front of them.

#include <gtest/gtest.h>

#include <chrono>

#include "app/idle_task_frontend.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Answers each key poll after `wait` on its own clock, with `key` pushed
// when it is not 0: the waits are exact whatever the machine's load.
class WaitingFrontend : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind) override {
        now += wait;
        if (key != 0) machine.keyboard().push(key);
        return machine::PollAnswer::go_on;
    }
    bool virtual_time() const override { return false; }

    std::chrono::steady_clock::time_point now{};
    std::chrono::milliseconds wait{0};
    std::uint16_t key = 0;
};

class IdleTaskTest : public ::testing::Test {
protected:
    machine::MachineConfig config() const {
        machine::MachineConfig c;
        c.drives.push_back({'C', drive_.path()});
        return c;
    }

    test_support::TempFolder drive_{"quolex-idle"};
    WaitingFrontend inner_;
    int runs_ = 0;
    app::IdleTaskFrontend idle_{inner_, [this](machine::Machine&, machine::Frontend&) { ++runs_; },
                                [this] { return inner_.now; }};
    machine::Machine machine_{config(), idle_};
};

TEST_F(IdleTaskTest, RunsOnceAfterTheFirstWaitThatEndsWithoutAKey) {
    // A poll answered at once (a late terminal reply) is no pause.
    idle_.on_poll(machine_, machine::PollKind::key);
    EXPECT_EQ(runs_, 0);
    // Nor is a wait that a key ended.
    inner_.wait = app::IdleTaskFrontend::PAUSE + 5ms;
    inner_.key = 0x1C0D;
    idle_.on_poll(machine_, machine::PollKind::key);
    EXPECT_EQ(runs_, 0);
    machine_.keyboard().pop();
    // Nor a look at the status byte.
    inner_.key = 0;
    idle_.on_poll(machine_, machine::PollKind::status_byte);
    EXPECT_EQ(runs_, 0);

    idle_.on_poll(machine_, machine::PollKind::key);
    EXPECT_EQ(runs_, 1);
    idle_.on_poll(machine_, machine::PollKind::key);
    idle_.finish(machine_);
    EXPECT_EQ(runs_, 1);
}

TEST_F(IdleTaskTest, ShortWaitsAddUpAndAKeyStartsThemAgain) {
    inner_.wait = app::IdleTaskFrontend::PAUSE / 2 + 2ms;
    idle_.on_poll(machine_, machine::PollKind::key);
    inner_.key = 0x1C0D;
    idle_.on_poll(machine_, machine::PollKind::key);  // a key: the wait starts again
    machine_.keyboard().pop();
    inner_.key = 0;
    idle_.on_poll(machine_, machine::PollKind::key);
    EXPECT_EQ(runs_, 0);
    idle_.on_poll(machine_, machine::PollKind::key);
    EXPECT_EQ(runs_, 1);
}

TEST_F(IdleTaskTest, FinishRunsATaskThatFoundNoPause) {
    idle_.on_poll(machine_, machine::PollKind::key);
    idle_.finish(machine_);
    EXPECT_EQ(runs_, 1);
    idle_.finish(machine_);
    EXPECT_EQ(runs_, 1);
}

}  // namespace
