/*
 * Opens a pseudo-terminal pair, owns its two descriptors and feeds input to the program on the
 * other side. A descriptor of -1 means there is none, and closing and writing both test for it.
 * The caller hands the slave to the program and then calls close_slave.
 */
#include "frontends/window/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace frontends {

namespace {

// Input the program does not read is dropped after this, rather than freezing the window.
constexpr int WRITE_WAIT_MS = 100;

}  // namespace

PseudoTerminal PseudoTerminal::open(int columns, int rows, std::string& error) {
    PseudoTerminal pty;
    // O_NONBLOCK lets write_all see a full buffer as EAGAIN instead of hanging; O_CLOEXEC keeps
    // the master out of programs started later.
    pty.master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (pty.master_ < 0 || grantpt(pty.master_) != 0 || unlockpt(pty.master_) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return pty;
    }
    char name[128];
    if (ptsname_r(pty.master_, name, sizeof name) != 0 ||
        (pty.slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        ::close(pty.master_);
        pty.master_ = -1;
        return pty;
    }
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(pty.master_, TIOCSWINSZ, &size);
    return pty;
}

// The source gives up its descriptors, or its destructor would close the ones now held here.
PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept : master_(other.master_), slave_(other.slave_) {
    other.master_ = -1;
    other.slave_ = -1;
}

PseudoTerminal::~PseudoTerminal() {
    close_slave();
    if (master_ >= 0) ::close(master_);
}

void PseudoTerminal::close_slave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
}

void PseudoTerminal::write_all(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size() && master_ >= 0) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            // A write may take only part: if 6 of 10 bytes went, the next one starts at byte 6.
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{master_, POLLOUT, 0};
            // The limit is for one wait, not the whole text, so a slow reader that keeps taking
            // bytes still gets the rest.
            if (poll(&out, 1, WRITE_WAIT_MS) <= 0) return;
        } else {
            return;
        }
    }
}

}  // namespace frontends
