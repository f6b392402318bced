#pragma once
// Finding the host programs that the machine's command interpreter runs:
// on the host's PATH regardless of case. (host_child.h runs them, with a
// plain argument vector: no shell ever sees the words.)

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

}  // namespace machine
