/*
 * Reads and writes whole files and polls for the state of files and processes. Failures show in
 * different ways: read_file returns an empty string, write_file throws, wait_for_pid_file returns
 * 0 and wait_until_settled simply returns. The waits use the steady clock, so setting the system
 * time cannot stretch or cut them.
 */
#include "support/host_files.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "machine/file_stamp.h"

namespace test_support {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, std::string_view bytes, FileMode mode) {
    namespace fs = std::filesystem;
    // A bare file name has no parent, and an empty path cannot be created.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows up in the check that follows.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
    const fs::perms all_read =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const fs::perms all_run = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // Replaces the old mode whatever the umask, so rewriting an executable as plain also takes its
    // run bits away.
    fs::permissions(path, mode == FileMode::executable ? all_read | all_run : all_read);
}

bool process_runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The state follows the command name, which is in parentheses.
    const std::size_t close = line.rfind(')');
    // A command name may itself hold ')', hence the last one: in "12 (a) b) S 1" the state S is
    // two characters after it.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

pid_t wait_for_pid_file(const std::filesystem::path& file, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (true) {
        std::ifstream in(file);
        pid_t pid = 0;
        // The file may exist before its number is written; reading then fails and the loop tries
        // again.
        if (in >> pid && pid > 0) return pid;
        // Tested after the read, so even a limit of 0 gets one try.
        if (std::chrono::steady_clock::now() >= give_up) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void wait_until_settled(const std::filesystem::path& path) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        struct stat info {};
        // A path that does not exist has nothing to wait for.
        if (::stat(path.c_str(), &info) != 0) return;
        if (machine::stamp_settled(machine::file_stamp(info), machine::stamp_clock())) return;
        if (std::chrono::steady_clock::now() > give_up) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace test_support
