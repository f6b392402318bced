#pragma once
// Whole host files read and written in one call, and the state of a host
// process, for tests that drive real processes.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace test_support {

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

// True while `pid` runs: false once it is gone or only a zombie that
// nobody has reaped yet (as under a container's init).
bool process_runs(pid_t pid);

// The process number written into `file`, once it is there; 0 after `limit`.
pid_t wait_for_pid_file(const std::filesystem::path& file, std::chrono::milliseconds limit);

}  // namespace test_support
