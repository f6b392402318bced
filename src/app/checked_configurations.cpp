#include "app/checked_configurations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "app/default_drive.h"

namespace app {
namespace {

constexpr const char* HEADER = "quolex checked configurations 1\n";
constexpr std::size_t KEY_DIGITS = 16;
// A record past this is no record of ours: it is not read.
constexpr std::size_t MAX_FILE_BYTES = 8192;

// The folder itself, never a link in its place; -1 when it cannot be opened.
int open_folder(const std::filesystem::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::vector<std::uint64_t> parse_keys(const std::string& text) {
    std::vector<std::uint64_t> keys;
    if (text.rfind(HEADER, 0) != 0) return keys;
    std::size_t at = std::char_traits<char>::length(HEADER);
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() != KEY_DIGITS || line.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
        keys.push_back(std::stoull(line, nullptr, 16));
    }
    if (keys.size() > CheckedConfigurations::MAX_KEYS) {
        keys.erase(keys.begin(), keys.end() - static_cast<std::ptrdiff_t>(CheckedConfigurations::MAX_KEYS));
    }
    return keys;
}

// The record itself, never a link in its place. Opened by its whole path:
// one call, where opening the folder first would be two more; the folder is
// refused as a link where the record is written.
std::string read_record(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / CheckedConfigurations::FILE_NAME;
    const int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > MAX_FILE_BYTES) {
            text.clear();
            break;
        }
    }
    ::close(file);
    return text;
}

bool write_all(int file, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CheckedConfigurations::CheckedConfigurations(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (!folder_.empty()) keys_ = parse_keys(read_record(folder_));
}

std::filesystem::path CheckedConfigurations::default_folder() { return user_folder("XDG_STATE_HOME", ".local/state"); }

bool CheckedConfigurations::contains(std::uint64_t key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool CheckedConfigurations::add(std::uint64_t key) {
    if (folder_.empty()) return false;
    std::erase(keys_, key);
    keys_.push_back(key);
    if (keys_.size() > MAX_KEYS) keys_.erase(keys_.begin());

    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    const int dir = open_folder(folder_);
    if (dir < 0) return false;
    std::string text = HEADER;
    for (std::uint64_t k : keys_) {
        char line[KEY_DIGITS + 2];
        std::snprintf(line, sizeof line, "%016" PRIx64 "\n", k);
        text += line;
    }
    // A name of this process's own, so that two menus starting at once never
    // write into one file; the rename replaces the record, or a link put in
    // its place, and never follows one.
    const std::string temp = std::string(".") + FILE_NAME + "." + std::to_string(::getpid());
    ::unlinkat(dir, temp.c_str(), 0);
    const int file = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = file >= 0 && write_all(file, text);
    if (file >= 0 && ::close(file) != 0) written = false;
    if (written) written = ::renameat(dir, temp.c_str(), dir, FILE_NAME) == 0;
    if (!written && file >= 0) ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
    return written;
}

}  // namespace app
