/*
 * Turns the given paths into a list of calendar files and reads such a file into memory. Listing
 * never gives up on the whole list: a path that fails adds a problem and the next one is tried.
 * Reading returns either the full text or one error, and it checks kind and size itself, since a
 * listed file may have changed by then.
 */
#include "machine/calendar_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "machine/regular_files.h"

namespace machine {
namespace {

bool has_calendar_extension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The cast is needed because tolower is undefined for negative char values. Lowering the case
    // lets EVENT.ICS count as well.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".ics";
}

std::string quoted(const std::filesystem::path& path) { return path.string(); }

void list_folder(const std::filesystem::path& folder, CalendarFileList& list) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        list.problems.push_back(quoted(folder) + ": " + error.message());
        return;
    }
    std::vector<std::filesystem::path> found;
    // A failed increment moves the iterator to the end, so the loop can finish with the error set.
    // It is reported after the loop, and the entries found before it are kept.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) break;
        // Kept apart from `error`, so an entry whose kind cannot be determined is merely skipped.
        std::error_code kind_error;
        if (has_calendar_extension(entries->path()) && entries->is_regular_file(kind_error))
            found.push_back(entries->path());
    }
    if (error) list.problems.push_back(quoted(folder) + ": " + error.message());
    // Directory order is unspecified; sorting gives the same order of files and messages on each
    // run.
    std::sort(found.begin(), found.end());
    list.files.insert(list.files.end(), found.begin(), found.end());
}

}  // namespace

CalendarFileList list_calendar_files(const std::vector<std::filesystem::path>& given) {
    CalendarFileList list;
    for (const std::filesystem::path& path : given) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (error || !std::filesystem::exists(status)) {
            list.problems.push_back(quoted(path) + ": " + (error ? error.message() : "no such file or folder"));
        } else if (std::filesystem::is_directory(status)) {
            list_folder(path, list);
        } else {
            // A path given directly is taken whatever its extension; its kind is checked when it
            // is opened.
            list.files.push_back(path);
        }
    }
    return list;
}

Expected<std::string> read_calendar_file(const std::filesystem::path& file) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // A FIFO or a device would keep the menu waiting before it starts, or for ever.
    const int fd = open_regular(file, O_RDONLY, LastLink::follow);
    if (fd < 0 && errno == EINVAL) {
        return HostError{quoted(file) + ": it is " + not_regular(file, LastLink::follow) + ", not a regular file"};
    }
    if (fd < 0) return HostError{quoted(file) + ": " + std::strerror(errno)};
    std::unique_ptr<std::FILE, Closer> stream(fdopen(fd, "rb"));
    if (!stream) {
        // errno is saved because close may change it. The descriptor is closed by hand here, since
        // a failed fdopen does not take it over.
        const int error = errno;
        ::close(fd);
        return HostError{quoted(file) + ": " + std::strerror(error)};
    }
    std::string text;
    char buffer[1 << 14];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream.get());
        text.append(buffer, got);
        // Checked after each block of 16384 bytes, so the text can pass the limit by less than one
        // block before it is refused.
        if (text.size() > MAX_CALENDAR_FILE_BYTES)
            return HostError{quoted(file) + ": larger than " + std::to_string(MAX_CALENDAR_FILE_BYTES >> 20U) +
                             " MiB; not read"};
        if (got < sizeof buffer) break;
    }
    // A short read ends the loop at the end of the file and on an error alike; ferror tells them
    // apart.
    if (std::ferror(stream.get()) != 0) return HostError{quoted(file) + ": " + std::strerror(errno)};
    return text;
}

}  // namespace machine
