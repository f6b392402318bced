#pragma once
// The iCalendar files that `--calendar` names: a file, or a folder whose
// .ics files count (one level deep, as calendar folders keep one file per
// event), and the reading of one of them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/expected.h"

namespace machine {

struct CalendarFileList {
    std::vector<std::filesystem::path> files;  // in the order given; a folder's sorted by name
    std::vector<std::string> problems;         // "PATH: why", for paths that give no file
};

CalendarFileList list_calendar_files(const std::vector<std::filesystem::path>& given);

// The file's text; a file larger than any calendar a person keeps is refused
// rather than read into memory.
Expected<std::string> read_calendar_file(const std::filesystem::path& file);

inline constexpr std::uintmax_t MAX_CALENDAR_FILE_BYTES = 16U << 20U;

}  // namespace machine
