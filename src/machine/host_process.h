#pragma once
// Host programs that the machine's command interpreter runs: found on the
// host's PATH regardless of case, started with a plain argument vector (no
// shell ever sees the words) in a given folder, and waited for.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

// The executable regular file named `name` in one of the folders of
// `search_path` (":"-separated; relative folders are skipped, so the
// current folder never counts). In each folder an exact match wins, then
// the lower-case name, then any name equal ignoring case.
std::optional<std::filesystem::path> find_on_host_path(std::string_view name, std::string_view search_path);

// The host's own PATH, or empty.
std::string host_search_path();

// Runs `program` with `argv` (argv[0] included) in `folder` and waits for
// it. Its exit status, 128 + the signal that ended it, or -1 when it could
// not be started. While it runs, the interrupt and quit keys reach it
// alone, as they would under a shell.
int run_host_process(const std::filesystem::path& program, const std::vector<std::string>& argv,
                     const std::filesystem::path& folder);

}  // namespace machine
