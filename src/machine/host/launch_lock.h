#pragma once
// One launch at a time per drive folder: an flock on a file beside the
// launch batch file, taken when the program creates that file and held
// until its batch has run, so that two Quolex on one drive never run each
// other's launch file. The kernel lets it go when the process ends, however
// it ends, so a dead instance leaves no lock behind.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace machine {

// The lock file's name, in the folder of the launch batch file.
inline constexpr const char* LAUNCH_LOCK_NAME = "QUOLEX.LCK";

class LaunchLock {
public:
    LaunchLock() = default;
    ~LaunchLock();
    LaunchLock(const LaunchLock&) = delete;
    LaunchLock& operator=(const LaunchLock&) = delete;

    enum class Outcome { taken, busy, failed };

    // Takes the lock of `folder`, waiting up to `wait` while another process
    // holds it (`on_wait` is called once when it has to wait). Taking it
    // again for the folder already held does nothing; `error` says why it
    // failed.
    Outcome take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                 const std::function<void()>& on_wait, std::string& error);

    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::filesystem::path folder_;
};

}  // namespace machine
