#pragma once
// quolex with its standard error on a pseudo-terminal, as a person at a
// terminal starts it, and standard input and output on /dev/null.

#include <filesystem>
#include <string>
#include <vector>

struct TerminalRun {
    int status = -1;
    std::string err;  // what reached the terminal
};

// XDG_DATA_HOME is `data_home`; XDG_STATE_HOME is `state_home`, or a fresh
// folder when it is empty, so that each run starts as a first one; then
// `environment` ("NAME=VALUE" each) is set over the inherited environment.
TerminalRun run_with_terminal_stderr(const std::vector<std::string>& args, const std::filesystem::path& data_home,
                                     const std::filesystem::path& state_home = {},
                                     const std::vector<std::string>& environment = {});
