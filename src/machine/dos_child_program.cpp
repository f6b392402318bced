/*
 * Runs a host executable as a forked child in the folder of the current directory and turns the
 * way it ended into one number.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "machine/dos.h"

namespace machine {

int Dos::run_program(const std::string& path, const std::string& arg0) {
    bool failed = false;
    auto target = locate(path, false, failed);
    if (!target || target->resolved.kind != EntryKind::file) return -1;
    const std::filesystem::path program = target->resolved.host;
    if (access(program.c_str(), X_OK) != 0) return -1;
    auto folder = current_host_folder();
    std::string directory = folder ? folder->string() : std::string();

    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
        char* argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
        execv(program.c_str(), argv);
        // _exit skips the exit handlers and stdio buffers that fork copied, so the parent's
        // pending output is not written twice.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Ended by a signal: signal 9 gives 137.
    return 128 + WTERMSIG(status);
}

}  // namespace machine
