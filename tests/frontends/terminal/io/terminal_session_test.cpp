/*
 * Checks that a terminal session gives the terminal back when a signal ends its process, and how a
 * usable terminal size is picked. A forked child opens a session on the slave side of a
 * pseudo-terminal; the parent reads the master side, sends the signal or lets the child raise it,
 * and compares the terminal's state before and after. The size test runs a table of reported sizes
 * and column and line strings through usable_size.
 */
#include "frontends/terminal/io/terminal_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace frontends {
namespace {

// A non-empty stop ends the reading at the first 100 ms without data after that text was seen. An
// empty one is found at once, so five quiet rounds are needed instead, counted in total and not in
// a row. 100 rounds bound the wait.
std::string read_until_quiet(int fd, const std::string& stop) {
    std::string got;
    int quiet_rounds = 0;
    for (int round = 0; round < 100; ++round) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            ++quiet_rounds;
            if (got.find(stop) != std::string::npos && (!stop.empty() || quiet_rounds >= 5)) break;
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// The child takes the terminal, says so, and waits to be killed (or crashes).
void run_child(int slave, int signal_number, bool raise_itself) {
    std::string error;
    std::unique_ptr<TerminalSession> session = TerminalSession::open(slave, error);
    if (!session) ::_exit(3);
    session->enter_raw();
    session->enter_alternate_screen();
    session->write_all("ready\n");
    if (raise_itself) ::raise(signal_number);
    // 100 sleeps of 50 ms, so a signal that does not end the child leads to a normal exit after
    // about 5 s, not to a waitpid that hangs.
    for (int i = 0; i < 100; ++i) ::usleep(50000);
    ::_exit(4);
}

TEST(TerminalSession, ASignalPutsTheTerminalBackAndStillEndsTheProcess) {
    for (auto [signal_number, raise_itself] :
         {std::pair{SIGTERM, false}, std::pair{SIGHUP, false}, std::pair{SIGINT, false}, std::pair{SIGABRT, true},
          std::pair{SIGSEGV, true}}) {
        int master = -1;
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios before{};
        ASSERT_EQ(tcgetattr(slave, &before), 0);
        ASSERT_NE(before.c_lflag & ICANON, 0u);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(master);
            run_child(slave, signal_number, raise_itself);
        }
        std::string shown = read_until_quiet(master, "ready");
        ASSERT_NE(shown.find("ready"), std::string::npos) << signal_number;
        // A child that raises the signal itself may already have put the terminal back, so raw
        // mode can be observed only while the child waits.
        if (!raise_itself) {
            termios during{};
            ASSERT_EQ(tcgetattr(slave, &during), 0);
            EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u) << signal_number;
        }

        if (!raise_itself) ::kill(child, signal_number);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A handler that restored the terminal and then called exit would fail here: the signal
        // itself has to end the process.
        EXPECT_TRUE(WIFSIGNALED(status)) << signal_number;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal_number);
        }

        // Appended, because a child that raises its own signal may have sent the restoring
        // sequences during the first read.
        shown += read_until_quiet(master, "");
        EXPECT_NE(shown.find("\x1b[?1049l"), std::string::npos) << signal_number;
        EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos) << signal_number;
        termios after{};
        ASSERT_EQ(tcgetattr(slave, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag) << signal_number;
        EXPECT_EQ(after.c_iflag, before.c_iflag) << signal_number;
        ::close(master);
        ::close(slave);
    }
}

}  // namespace
}  // namespace frontends

namespace frontends {
namespace {

TEST(TerminalSize, ASizeNotReportedIsColumnsAndLinesElse80x24) {
    struct Case {
        TerminalSize reported;
        const char* columns;
        const char* lines;
        int expected_columns;
        int expected_rows;
    };
    // The fallback is all or nothing: "100" without lines gives 80x24, not 100x24, and a reported
    // 80x0 gives way to 90x30 as a pair.
    const Case cases[] = {
        {{120, 40, 960, 640}, "10", "10", 120, 40}, {{0, 0, 0, 0}, "100", "30", 100, 30},
        {{0, 0, 0, 0}, nullptr, nullptr, 80, 24},   {{0, 0, 0, 0}, "100", nullptr, 80, 24},
        {{0, 0, 0, 0}, "wide", "30", 80, 24},       {{0, 0, 0, 0}, "-5", "30", 80, 24},
        {{80, 0, 0, 0}, "90", "30", 90, 30},
    };
    for (const Case& c : cases) {
        const TerminalSize got = usable_size(c.reported, c.columns, c.lines);
        EXPECT_EQ(got.columns, c.expected_columns) << c.reported.columns << "x" << c.reported.rows;
        EXPECT_EQ(got.rows, c.expected_rows) << c.reported.columns << "x" << c.reported.rows;
    }
}

}  // namespace
}  // namespace frontends
