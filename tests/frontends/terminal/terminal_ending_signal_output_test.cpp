// An ending signal in the terminal leaves no half-written output behind: the
// recording being written beside its path goes, and a file that stood at
// the path keeps what it held.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontends/terminal/pty_quolex.h"
#include "support/temp_folder.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

// The directory's order is unspecified, which does no harm while at most one name is expected.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TerminalEndingSignal, TheRecordingBeingWrittenGoesAndTheOldFileStays) {
    // Six runs, three signals each with and without an older file, and each with a fresh drive and
    // output folder so no run sees another's leftovers.
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        for (const bool file_was_there : {false, true}) {
            TestDrive drive("[MSDOS]\n&Files=ls\n&Greeting=echo hello\n");
            test_support::TempFolder out("quolex-signal-out");
            const fs::path gif = out / "run.gif";
            // The temporary stream closes at the end of this statement, so the old content is in
            // the file before the program starts.
            if (file_was_there) std::ofstream(gif, std::ios::binary) << "an older recording";
            PtyQuolex pty(80, 25,
                          {"--once", "--display", "terminal", "--terminal-method", "text", "--record", gif.string(),
                           "--drive", "c=" + drive.folder.string()});
            // Wait for the menu, so that the signal meets a running session and not a program
            // still starting up.
            ASSERT_TRUE(pty.read_until([&] { return pty.shows("Greeting"); })) << pty.screen();
            pty.signal(signal_number);
            // -1 means the signal itself ended the program; a handler that cleaned up and then
            // exited normally would fail here.
            EXPECT_EQ(pty.wait_exit(), -1) << "signal " << signal_number;
            // Comparing the folder's whole listing catches a leftover under any name, not just
            // run.gif.
            const std::vector<std::string> expected =
                file_was_there ? std::vector<std::string>{"run.gif"} : std::vector<std::string>{};
            EXPECT_EQ(names_in(out), expected) << "signal " << signal_number;
            if (file_was_there) {
                // The name alone would not show whether the old recording had been overwritten.
                EXPECT_EQ(contents(gif), "an older recording");
            }
        }
    }
}

}  // namespace
}  // namespace terminal_test
