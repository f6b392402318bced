// The launch lock in a drive folder that two users share: the lock file is
// the first one's, made with its permissions, and the second may only read it.

#include "machine/host/launch_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "support/host_files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using machine::LaunchLock;

constexpr uid_t OTHER_USER = 65534;  // nobody

int outcome_code(LaunchLock::Outcome outcome) { return static_cast<int>(outcome); }

// The outcome of taking the folder's lock without waiting, as another user
// would: in a child that gives up root, or, for a user who is not root, in
// this process into `lock`, where a lock file that refuses writing stands
// for another user's (its permissions bind its owner too).
LaunchLock::Outcome take_as_other_user(const fs::path& folder, LaunchLock& lock) {
    if (geteuid() != 0) {
        std::string error;
        return lock.take(
            folder, std::chrono::milliseconds(0), [] {}, error);
    }
    const pid_t child = fork();
    if (child == 0) {
        // The folder is entered first: the folders above it need not let the other user in.
        if (chdir(folder.c_str()) != 0 || setgid(OTHER_USER) != 0 || setuid(OTHER_USER) != 0) _exit(100);
        std::string error;
        const LaunchLock::Outcome outcome = lock.take(
            ".", std::chrono::milliseconds(0), [] {}, error);
        if (!error.empty()) fprintf(stderr, "%s\n", error.c_str());
        _exit(outcome_code(outcome));
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 100) << "the child could not become another user";
    return static_cast<LaunchLock::Outcome>(WEXITSTATUS(status));
}

TEST(LaunchLockFile, ALockFileThatRefusesWritingIsStillTakenAndStillExcludes) {
    const test_support::TempFolder folder("quolex-shared-drive");
    fs::permissions(folder.path(), fs::perms::all);
    const fs::path file = folder / machine::LAUNCH_LOCK_NAME;
    {
        // The first user's lock file, as its umask left it; for this user it
        // must refuse writing.
        LaunchLock first;
        std::string error;
        ASSERT_EQ(first.take(
                      folder.path(), std::chrono::milliseconds(0), [] {}, error),
                  LaunchLock::Outcome::taken)
            << error;
    }
    ASSERT_EQ(chmod(file.c_str(), geteuid() == 0 ? 0644 : 0444), 0);

    LaunchLock other;
    EXPECT_EQ(take_as_other_user(folder.path(), other), LaunchLock::Outcome::taken);

    // Read-only, the lock still keeps a second launch out while it is held:
    // the other user's while it holds it (here), or this one's against the
    // other user (in a child).
    LaunchLock mine;
    std::string error;
    if (geteuid() == 0) {
        ASSERT_EQ(mine.take(
                      folder.path(), std::chrono::milliseconds(0), [] {}, error),
                  LaunchLock::Outcome::taken);
        EXPECT_EQ(take_as_other_user(folder.path(), other), LaunchLock::Outcome::busy);
    } else {
        EXPECT_EQ(mine.take(
                      folder.path(), std::chrono::milliseconds(0), [] {}, error),
                  LaunchLock::Outcome::busy);
    }
}

}  // namespace
