/*
 * Opens, checks and replaces host files, turning away whatever is not a regular file. A
 * replacement runs in three stages: a new file is created in the target's folder and noted with
 * unfinished_files, the caller writes through its descriptor, and commit renames it over the
 * target. A replacement that is dropped or fails to commit goes through abandon, which removes the
 * new file.
 */
#include "machine/regular_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "machine/unfinished_files.h"

namespace machine {

int open_regular(const std::filesystem::path& path, int flags, LastLink last_link, struct stat* opened) {
    const int no_follow = last_link == LastLink::refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), flags | no_follow | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat own {};
    struct stat& info = opened != nullptr ? *opened : own;
    // The check is made on the open descriptor, so it describes the file actually opened even if
    // the path has changed since. errno is set after the close, which could overwrite it.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // The descriptor was opened without blocking only so that a FIFO could
    // not hold the open up; on a regular file the flag changes nothing, so
    // clearing it would be two more trips to the kernel for every file.
    return fd;
}

std::string not_regular(const std::filesystem::path& path, LastLink last_link) {
    struct stat info {};
    const int got = last_link == LastLink::refuse ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info);
    // A failed stat also gives the empty answer, so empty does not prove that a file is there.
    if (got != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISLNK(info.st_mode)) return "a symbolic link";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    return "not a regular file";
}

int open_sole_own_file(const std::filesystem::path& path) {
    struct stat info {};
    // Opened without O_TRUNC, so a file refused by the checks below keeps its contents.
    const int fd = open_regular(path, O_WRONLY, LastLink::refuse, &info);
    if (fd < 0) return -1;
    if (info.st_nlink != 1 || info.st_uid != geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

int create_beside(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& made) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = folder / ("." + name + ".quolex-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        // O_EXCL fails on a name that already exists, even a dangling link, and only that failure
        // is worth another number.
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

Status regular_or_absent(const std::filesystem::path& path) {
    const std::string there = not_regular(path, LastLink::refuse);
    if (!there.empty()) return HostError{"it is " + there + ", not a regular file"};
    return Done{};
}

Expected<ReplacingFile> ReplacingFile::create(const std::filesystem::path& target) {
    const Status replaceable = regular_or_absent(target);
    if (!replaceable.ok()) return HostError{replaceable.error()};
    ReplacingFile file;
    file.target_ = target;
    file.fd_ = create_beside(target.parent_path(), target.filename().string(), file.temp_);
    if (file.fd_ < 0) return HostError{std::strerror(errno)};
    file.unfinished_slot_ = unfinished_files::note(file.temp_.c_str());
    return file;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temp_(std::move(other.temp_)),
      target_(std::move(other.target_)),
      unfinished_slot_(std::exchange(other.unfinished_slot_, -1)) {
    // A moved-from path has no guaranteed value; were the name still there, the other object's
    // destructor would unlink the file that now belongs to this one.
    other.temp_.clear();
}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
    if (this != &other) {
        abandon();
        fd_ = std::exchange(other.fd_, -1);
        temp_ = std::move(other.temp_);
        target_ = std::move(other.target_);
        unfinished_slot_ = std::exchange(other.unfinished_slot_, -1);
        other.temp_.clear();
    }
    return *this;
}

ReplacingFile::~ReplacingFile() { abandon(); }

// Each member is reset as it is dealt with, so a second call finds nothing left to close or
// unlink.
void ReplacingFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    unfinished_files::forget(std::exchange(unfinished_slot_, -1));
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

int ReplacingFile::take_descriptor() { return std::exchange(fd_, -1); }

Status ReplacingFile::commit() {
    // Delayed write errors can surface at close, so its result decides whether the target is
    // replaced. The member is cleared first so that abandon does not close the number again, and
    // errno is saved because abandon makes system calls of its own.
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0) {
        const int error = errno;
        abandon();
        return HostError{std::strerror(error)};
    }
    struct stat old {};
    // With no old file, the new one keeps the mode it was created with, 0666 less the umask.
    if (::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::chmod(temp_.c_str(), old.st_mode & 07777);
    // Forgotten before the rename: a signal in between leaves the new file
    // beside the target rather than removing the target.
    unfinished_files::forget(std::exchange(unfinished_slot_, -1));
    // Both names are in one folder, so the rename swaps the file in as a single step: a reader of
    // the target sees the old text or the new, not a mixture.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        abandon();
        return HostError{std::strerror(error)};
    }
    // The temporary name is gone now; clearing it leaves the destructor nothing to unlink.
    temp_.clear();
    return Done{};
}

}  // namespace machine
