/*
 * Checks that wake_signal_pipe, called from a signal handler or directly, makes the process's one
 * pipe readable, and that drain_signal_pipe empties it however many wake-ups came before.
 */
#include "machine/host/signal_pipe.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

namespace {

// The zero timeout makes poll answer at once, so an empty pipe gives false instead of blocking the
// test.
bool readable(int fd) {
    pollfd wait{fd, POLLIN, 0};
    return ::poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0;
}

void wake_from_handler(int) { machine::wake_signal_pipe(); }

TEST(SignalPipeTest, AHandlerWakesThePipeAndDrainingEmptiesIt) {
    const int fd = machine::signal_pipe_fd();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(machine::signal_pipe_fd(), fd) << "one pipe for the whole process";
    // Drained first, so that the test starts from an empty pipe.
    machine::drain_signal_pipe();
    EXPECT_FALSE(readable(fd));

    struct sigaction action {};
    action.sa_handler = wake_from_handler;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    // raise returns only after the handler has run, so both wake-ups are in before the pipe is
    // looked at.
    std::raise(SIGUSR1);
    std::raise(SIGUSR1);
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_TRUE(readable(fd));
    machine::drain_signal_pipe();
    EXPECT_FALSE(readable(fd)) << "both wake-ups drained at once";

    // Every later wake-up is drained in its turn, and a drain with none
    // since the last leaves the pipe as it is.
    for (int round = 0; round < 3; ++round) {
        machine::drain_signal_pipe();
        EXPECT_FALSE(readable(fd)) << round;
        machine::wake_signal_pipe();
        EXPECT_TRUE(readable(fd)) << round;
        machine::drain_signal_pipe();
        EXPECT_FALSE(readable(fd)) << round;
    }
}

}  // namespace
