/*
 * Reads and writes whole files through binary streams, and watches other processes through /proc
 * and through the number they leave in a file.
 */
#include "support/host_files.h"

#include <fstream>
#include <iterator>
#include <thread>

namespace test_support {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool process_runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // A process that is gone has no stat entry, so the read fails.
    if (!std::getline(stat, line)) return false;
    // The state follows the command name, which is in parentheses.
    const std::size_t close = line.rfind(')');
    // In "12 (a) b) S 1" the name itself holds a parenthesis, hence the search for the last one;
    // the state letter stands two places after it.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

pid_t wait_for_pid_file(const std::filesystem::path& file, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (true) {
        std::ifstream in(file);
        pid_t pid = 0;
        if (in >> pid && pid > 0) return pid;
        // Tested after the read, so the file is tried once even with a limit of 0.
        if (std::chrono::steady_clock::now() >= give_up) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace test_support
