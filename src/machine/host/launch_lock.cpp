#include "machine/host/launch_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace machine {

LaunchLock::~LaunchLock() { release(); }

LaunchLock::Outcome LaunchLock::take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                     const std::function<void()>& on_wait, std::string& error) {
    if (held() && folder_ == folder) return Outcome::taken;
    release();
    const std::filesystem::path file = folder / LAUNCH_LOCK_NAME;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // In a drive folder that two users share, the lock file is the first
    // one's and may refuse the second writing: flock takes a descriptor
    // open for reading as well. (Without O_CREAT, which a sticky folder
    // refuses on another user's file.)
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        error = "cannot open the lock " + file.string() + ": " + std::strerror(errno);
        return Outcome::failed;
    }
    const auto give_up = std::chrono::steady_clock::now() + wait;
    bool told = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            error = "cannot lock " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return Outcome::failed;
        }
        if (std::chrono::steady_clock::now() >= give_up) {
            ::close(fd);
            return Outcome::busy;
        }
        if (!told) {
            told = true;
            on_wait();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    fd_ = fd;
    folder_ = folder;
    return Outcome::taken;
}

void LaunchLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor lets the flock go
    fd_ = -1;
    folder_.clear();
}

}  // namespace machine
