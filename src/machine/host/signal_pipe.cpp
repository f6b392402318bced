#include "machine/host/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace machine {
namespace {

// Read by signal handlers: written once, before any handler uses them.
volatile sig_atomic_t g_read_end = -1;
volatile sig_atomic_t g_write_end = -1;
// Set before a byte is written, cleared before the pipe is read: a drain
// with nothing written since the last one need not ask the kernel.
volatile sig_atomic_t g_written = 0;

}  // namespace

int signal_pipe_fd() {
    if (g_read_end < 0) {
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
        g_write_end = fds[1];
        g_read_end = fds[0];
    }
    return g_read_end;
}

void wake_signal_pipe() {
    const int write_end = g_write_end;
    if (write_end < 0) return;
    const int saved_errno = errno;
    const char byte = 's';
    g_written = 1;
    [[maybe_unused]] const ssize_t n = ::write(write_end, &byte, 1);
    errno = saved_errno;
}

void drain_signal_pipe() {
    const int read_end = g_read_end;
    if (read_end < 0 || g_written == 0) return;
    g_written = 0;
    char buffer[64];
    while (::read(read_end, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace machine
