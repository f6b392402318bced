#include "machine/file_stamp.h"

#include <cstdint>

namespace machine {
namespace {

constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;
// FAT's grain: times in whole seconds are taken to be of two.
constexpr std::int64_t WHOLE_SECONDS_GRAIN_NS = 2 * NS_PER_SECOND;

// The file system's grain as far as the times show it: the largest power of
// ten that divides both (exFAT's times are 10 ms apart, NTFS's 100 ns; ext4's
// and tmpfs's end in any digit).
std::int64_t grain_ns(const timespec& a, const timespec& b) {
    if (a.tv_nsec == 0 && b.tv_nsec == 0) return WHOLE_SECONDS_GRAIN_NS;
    std::int64_t grain = 1;
    while (grain < NS_PER_SECOND && a.tv_nsec % (grain * 10) == 0 && b.tv_nsec % (grain * 10) == 0) grain *= 10;
    return grain;
}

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
    const std::int64_t limit = nanoseconds(read_at) - grain_ns(stamp.modified, stamp.changed);
    return nanoseconds(stamp.modified) < limit && nanoseconds(stamp.changed) < limit;
}

}  // namespace machine
