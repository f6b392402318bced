#include "machine/file_stamp.h"

#include <cstdint>

namespace machine {
namespace {

constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;
// Enough for the coarsest grain of a file system with sub-second times
// (exFAT's 10 ms).
constexpr std::int64_t FINE_GRAIN_NS = 20'000'000;
constexpr std::int64_t WHOLE_SECONDS_GRAIN_NS = 2 * NS_PER_SECOND;

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * NS_PER_SECOND + time.tv_nsec;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && mode == other.mode && size == other.size &&
           same_time(modified, other.modified) && same_time(changed, other.changed);
}

FileStamp file_stamp(const struct stat& info) {
    return FileStamp{info.st_dev, info.st_ino, info.st_mode, info.st_size, info.st_mtim, info.st_ctim};
}

timespec stamp_clock() {
    // The coarse clock is the one inode times are taken from: a change
    // after this reading is stamped no earlier than it.
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

bool stamp_settled(const FileStamp& stamp, const timespec& read_at) {
    const bool whole_seconds = stamp.modified.tv_nsec == 0 && stamp.changed.tv_nsec == 0;
    const std::int64_t grain = whole_seconds ? WHOLE_SECONDS_GRAIN_NS : FINE_GRAIN_NS;
    const std::int64_t limit = nanoseconds(read_at) - grain;
    return nanoseconds(stamp.modified) < limit && nanoseconds(stamp.changed) < limit;
}

}  // namespace machine
