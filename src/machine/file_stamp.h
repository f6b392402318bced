#pragma once
// What a host file or folder's status says of its contents: a copy taken
// when the stamp was read is still the contents for as long as the stamp
// stays the same, provided that no change could have fallen into the same
// tick of the clock as the last one and left the stamp as it was.

#include <sys/stat.h>

#include <ctime>

namespace machine {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const;
};

FileStamp file_stamp(const struct stat& info);

// The clock the kernel stamps files with, read before a stamp and what it
// describes (a listing, a file's bytes) are read.
timespec stamp_clock();

// True when a later change would have to give the stamp a newer time: its
// times lie before `read_at` by more than the file system's grain (two
// seconds where both times are whole seconds, as FAT's are).
bool stamp_settled(const FileStamp& stamp, const timespec& read_at);

}  // namespace machine
