#pragma once
// Runs the built `quolex` command as a child process, for whole-program
// tests: arguments, optional standard input, a time limit, and everything
// it wrote.

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct QuolexRunOptions {
    std::string stdin_text;  // written to its standard input, which is then closed
    std::chrono::milliseconds timeout{30000};
    // Added to (or replacing in) the inherited environment. XDG_DATA_HOME and
    // XDG_STATE_HOME are set to fresh temporary folders unless given here, so
    // that a test never touches the user's own default drive or state, and
    // each run starts as a first one.
    std::vector<std::pair<std::string, std::string>> environment;
    std::filesystem::path working_directory;  // empty: the test's own
};

struct QuolexRun {
    int exit_status = -1;    // -1 when it did not exit normally
    bool timed_out = false;  // killed after the time limit
    int signal = 0;          // the signal that ended it, if any
    std::string out;
    std::string err;
};

QuolexRun run_quolex(const std::vector<std::string>& args, const QuolexRunOptions& options = {});

// The path of the built command.
std::filesystem::path quolex_binary();

}  // namespace test_support
