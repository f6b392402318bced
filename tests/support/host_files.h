#pragma once
// Whole host files read and written in one call, and the state of a host
// process, for tests that drive real processes.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

enum class FileMode { plain, executable };

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// The file holds exactly `bytes` afterwards, its folders made as needed,
// readable by all and executable as `mode` says; throws when it cannot be
// written, so that a test never goes on with a file it did not get.
void write_file(const std::filesystem::path& path, std::string_view bytes, FileMode mode = FileMode::plain);

// Returns once the file or folder's last change lies in an earlier tick of
// the clock than any change to come (machine/file_stamp.h), as for files a
// user made before starting the menu; gives up after ten seconds.
void wait_until_settled(const std::filesystem::path& path);

// True while `pid` runs: false once it is gone or only a zombie that
// nobody has reaped yet (as under a container's init).
bool process_runs(pid_t pid);

// The process number written into `file`, once it is there; 0 after `limit`.
pid_t wait_for_pid_file(const std::filesystem::path& file, std::chrono::milliseconds limit);

}  // namespace test_support
