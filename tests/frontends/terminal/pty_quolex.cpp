/*
 * Runs the quolex program on a pseudo-terminal under a small job-control shell, and keeps the
 * screen it draws in a libvterm emulator that tests can query. The constructor forks the shell,
 * which forks the program and then reports its start, stops, leftover input and end over one pipe,
 * while a second pipe carries the order to continue. Output moves only when the test pumps: bytes
 * read from the master side are kept raw and also fed to the emulator, whose answers go back as
 * terminal input. A test therefore has to pump or settle before it looks at cells, rows or the raw
 * bytes.
 */
#include "frontends/terminal/pty_quolex.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include "machine/code_page_437.h"
#include "support/run_quolex.h"

namespace terminal_test {
namespace {

// Carries on after a partial write and retries when a signal interrupts it. Any other error, or a
// write of 0, ends it with the rest unsent, and the caller is not told.
void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The user pointer is the address of the descriptor rather than its value, so whatever owns it
// must stay at the same address as long as the emulator lives.
void answer_terminal(const char* bytes, std::size_t length, void* user) {
    write_all(*static_cast<int*>(user), bytes, length);
}

int on_property(VTermProp property, VTermValue* value, void* user) {
    if (property == VTERM_PROP_ALTSCREEN) *static_cast<bool*>(user) = value->boolean != 0;
    return 1;
}

std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) machine::append_code_point(out, cp);
    return out;
}

// The job-control shell: never returns.
// Reads what the terminal's input still holds, as a shell's next read would
// (raw, so that a line not ended is read too), for `quiet` after the last byte.
std::string read_left_input(int slave, std::chrono::milliseconds quiet) {
    termios mode{};
    if (::tcgetattr(slave, &mode) == 0) {
        ::cfmakeraw(&mode);
        // With both at 0 a read returns at once with whatever is there, so the waiting is left to
        // poll below.
        mode.c_cc[VMIN] = 0;
        mode.c_cc[VTIME] = 0;
        ::tcsetattr(slave, TCSANOW, &mode);
    }
    std::string left;
    pollfd p{slave, POLLIN, 0};
    // The timeout starts afresh after each chunk, so this ends after one full quiet spell and not
    // at a fixed time after the start.
    while (::poll(&p, 1, static_cast<int>(quiet.count())) > 0) {
        char buffer[256];
        const ssize_t n = ::read(slave, buffer, sizeof buffer);
        if (n <= 0) break;
        left.append(buffer, static_cast<std::size_t>(n));
    }
    return left;
}

// Acts as session leader with the slave as its controlling terminal, which job control needs.
// SIGTTOU is ignored because the shell calls tcsetpgrp while it is itself in the background, and
// that would otherwise stop it. Each report starts with a letter: P and the process id, S for a
// stop, L with a length and bytes, E with an exit status, K for death by a signal.
[[noreturn]] void run_shell(int slave, int reports, int commands, const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& environment, bool read_what_is_left,
                            const std::string& state_home) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::signal(SIGTTOU, SIG_IGN);
    // Parent and child both set the process group and hand it the terminal, so it does not matter
    // which of them runs first. The child puts SIGTTOU back to its default, since an ignored
    // signal would stay ignored across exec.
    const pid_t program = ::fork();
    if (program == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(slave, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        ::unsetenv("COLUMNS");
        ::unsetenv("LINES");
        ::unsetenv("TMUX");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::setenv("XDG_STATE_HOME", state_home.c_str(), 1);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        // The strings must all be in place before their pointers are taken: a push_back that
        // reallocates would leave argv pointing at freed or moved text.
        std::vector<std::string> argv_text;
        argv_text.push_back(test_support::quolex_binary().string());
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        argv.reserve(argv_text.size() + 1);
        for (std::string& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::setpgid(program, program);
    ::tcsetpgrp(slave, program);
    // The letter and the raw process id go out in one write, as the constructor takes them with a
    // single read and accepts only the full length.
    char started[1 + sizeof(pid_t)] = {'P'};
    std::memcpy(started + 1, &program, sizeof(pid_t));
    write_all(reports, started, sizeof started);
    for (;;) {
        int status = 0;
        // WUNTRACED makes this return for a stop as well as for an end, which is how a suspended
        // program is noticed.
        if (::waitpid(program, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            ::_exit(1);
        }
        if (WIFSTOPPED(status)) {
            ::tcsetpgrp(slave, ::getpgrp());
            write_all(reports, "S", 1);
            char command = 0;
            // Blocks until the test sends a byte. End of file means the test has closed its end of
            // the pipe, so the whole group is killed and the loop goes round once more to reap the
            // program.
            if (::read(commands, &command, 1) != 1) {
                ::kill(-program, SIGKILL);
                ::kill(-program, SIGCONT);
                continue;
            }
            ::tcsetpgrp(slave, program);
            ::kill(-program, SIGCONT);
            continue;
        }
        // Sent before the end report, so that once the test sees an exit status the leftover input
        // has already been stored.
        if (read_what_is_left) {
            ::tcsetpgrp(slave, ::getpgrp());
            const std::string left = read_left_input(slave, std::chrono::milliseconds(300));
            const auto length = static_cast<std::uint32_t>(left.size());
            char header[1 + sizeof length] = {'L'};
            std::memcpy(header + 1, &length, sizeof length);
            write_all(reports, header, sizeof header);
            write_all(reports, left.data(), left.size());
        }
        if (WIFEXITED(status)) {
            // The status is a single byte: an exit with 3 sends E followed by the byte 3.
            const char ended[2] = {'E', static_cast<char>(WEXITSTATUS(status))};
            write_all(reports, ended, 2);
        } else {
            write_all(reports, "K", 1);
        }
        ::_exit(0);
    }
}

}  // namespace

std::filesystem::path quolex_binary() { return test_support::quolex_binary(); }

// Returns the width and height of the first picture whose header matches exactly, as text, or an
// empty string when there is none.
std::string sixel_size(const std::string& bytes) {
    const std::size_t at = bytes.find("\x1bP0;1;0q\"1;1;");
    if (at == std::string::npos) return "";
    // The header searched for is 13 bytes long, counting the escape as one. If 320;100# follows
    // it, the scan stops at the # and the result is 320;100.
    const std::size_t start = at + 13;
    std::size_t end = start;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
    return bytes.substr(start, end - start);
}

PtyQuolex::PtyQuolex(int columns, int rows, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& environment, const PtyOptions& options)
    : options_(options) {
    int slave = -1;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_xpixel = static_cast<unsigned short>(options.width_px);
    size.ws_ypixel = static_cast<unsigned short>(options.height_px);
    if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
    int report_pipe[2] = {-1, -1};
    int command_pipe[2] = {-1, -1};
    if (::pipe2(report_pipe, O_CLOEXEC) != 0 || ::pipe2(command_pipe, O_CLOEXEC) != 0) return;
    shell_ = ::fork();
    if (shell_ == 0) {
        ::close(master_);
        ::close(report_pipe[0]);
        ::close(command_pipe[1]);
        // The shell's copy of the command pipe's write end has to be closed by now, or closing the
        // test's end would never give the shell its end of file. As run_shell does not return, the
        // child never goes on into the test's own code.
        run_shell(slave, report_pipe[1], command_pipe[0], args, environment, options.read_what_is_left,
                  state_home_.string());
    }
    ::close(slave);
    ::close(report_pipe[1]);
    ::close(command_pipe[0]);
    reports_ = report_pipe[0];
    commands_ = command_pipe[1];
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    // The pty was given the sizes as they came, even 0, but the emulator needs a real grid: 0 x 0
    // becomes 80 columns by 24 rows here.
    rows_ = rows > 0 ? rows : 24;
    columns_ = columns > 0 ? columns : 80;
    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    // When silent, the emulator's replies to queries go nowhere, like a terminal that does not
    // answer.
    if (!options_.silent) vterm_output_set_callback(vterm_, answer_terminal, &master_);
    vscreen_ = vterm_obtain_screen(vterm_);
    // Static because libvterm keeps the pointer and not a copy of the struct, so it must outlive
    // this constructor.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = on_property;
    vterm_screen_set_callbacks(vscreen_, &callbacks, &alternate_);
    vterm_screen_enable_altscreen(vscreen_, 1);
    vterm_screen_reset(vscreen_, 1);

    // The program's process group, as the shell reports it.
    pollfd p{reports_, POLLIN, 0};
    // The report pipe is still blocking here and turns non-blocking only afterwards, when
    // read_reports relies on that. If no complete report comes within 5 seconds, program_ is not
    // set from one.
    if (::poll(&p, 1, 5000) > 0) {
        char started[1 + sizeof(pid_t)] = {};
        if (::read(reports_, started, sizeof started) == static_cast<ssize_t>(sizeof started) && started[0] == 'P') {
            std::memcpy(&program_, started + 1, sizeof(pid_t));
        }
    }
    ::fcntl(reports_, F_SETFL, ::fcntl(reports_, F_GETFL) | O_NONBLOCK);
}

// The order matters: the program's group is killed first, then the command pipe is closed to
// release a shell waiting on a stopped program, and only then is the shell reaped.
PtyQuolex::~PtyQuolex() {
    if (program_ > 0 && !exit_status_) {
        ::kill(-program_, SIGKILL);
        ::kill(-program_, SIGCONT);
    }
    if (commands_ >= 0) ::close(commands_);
    if (shell_ > 0) {
        int status = 0;
        // Up to 500 tries 10 ms apart, about 5 seconds, and on the last one the shell is killed
        // and waited for without a limit.
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(shell_, &status, WNOHANG) == shell_) break;
            if (i == 499) {
                ::kill(shell_, SIGKILL);
                ::waitpid(shell_, &status, 0);
            }
            ::usleep(10000);
        }
    }
    if (reports_ >= 0) ::close(reports_);
    if (master_ >= 0) ::close(master_);
    if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtyQuolex::type(const std::string& bytes) { write_all(master_, bytes.data(), bytes.size()); }

// Handles every report waiting in the pipe and returns when a read gives nothing, which the
// non-blocking mode makes immediate. The letter decides how many more bytes belong to the report,
// so both sides must agree on the layout.
void PtyQuolex::read_reports() {
    char report[2];
    for (;;) {
        const ssize_t n = ::read(reports_, report, 1);
        if (n != 1) return;
        if (report[0] == 'S') stopped_ = true;
        if (report[0] == 'K') exit_status_ = -1;
        if (report[0] == 'L') {
            std::uint32_t length = 0;
            // A long report can arrive in pieces, so this waits up to a second for each. It never
            // asks for more than is still due, which would swallow the start of the next report,
            // and it returns short if the pipe goes quiet or closes.
            const auto read_exactly = [&](std::size_t count) {
                std::string got;
                while (got.size() < count) {
                    pollfd p{reports_, POLLIN, 0};
                    if (::poll(&p, 1, 1000) <= 0) break;
                    char buffer[256];
                    const ssize_t got_now = ::read(reports_, buffer, std::min(sizeof buffer, count - got.size()));
                    if (got_now <= 0) break;
                    got.append(buffer, static_cast<std::size_t>(got_now));
                }
                return got;
            };
            const std::string header = read_exactly(sizeof length);
            if (header.size() == sizeof length) std::memcpy(&length, header.data(), sizeof length);
            left_for_shell_ = read_exactly(length);
        }
        if (report[0] == 'E') {
            pollfd p{reports_, POLLIN, 0};
            ::poll(&p, 1, 1000);
            // Through unsigned char, so that a status of 200 stays 200 where char is signed; -1 is
            // thus left free to mean death by a signal.
            if (::read(reports_, report + 1, 1) == 1) exit_status_ = static_cast<unsigned char>(report[1]);
        }
    }
}

// Waits at most the given time for output or a report, then empties the master side before it
// reads the reports.
void PtyQuolex::pump(std::chrono::milliseconds wait) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {reports_, POLLIN, 0}};
    ::poll(fds, 2, static_cast<int>(wait.count()));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes_.append(buffer, static_cast<std::size_t>(n));
        // Before libvterm answers the device attributes query that follows it.
        if (options_.kitty_keyboard && !keyboard_answered_ &&
            std::string_view(buffer, static_cast<std::size_t>(n)).find("\x1b[?u") != std::string_view::npos) {
            keyboard_answered_ = true;
            write_all(master_, "\x1b[?0u", 6);
        }
        if (!options_.sent_at_pop.empty() && !pop_seen_ &&
            std::string_view(buffer, static_cast<std::size_t>(n)).find("\x1b[<u") != std::string_view::npos) {
            pop_seen_ = true;
            // They come over a link of some length, later than the pop went,
            // and before the answers to whatever followed it.
            ::usleep(30000);
            write_all(master_, options_.sent_at_pop.data(), options_.sent_at_pop.size());
        }
        const std::string whole = whole_characters_.take({buffer, static_cast<std::size_t>(n)});
        vterm_input_write(vterm_, whole.data(), whole.size());
    }
    read_reports();
}

// Returns once no new output has come for the quiet time, counted from the last growth of the raw
// bytes. A program that keeps writing is given up on after 10 seconds, and the caller is not told
// which of the two happened.
void PtyQuolex::settle(std::chrono::milliseconds quiet) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::size_t seen = bytes_.size();
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < give_up) {
        pump(std::chrono::milliseconds(20));
        if (bytes_.size() != seen) {
            seen = bytes_.size();
            quiet_since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - quiet_since >= quiet) {
            return;
        }
    }
}

// Leaves the store empty, so the next call gives only what was pumped since this one.
std::string PtyQuolex::take_bytes() { return std::exchange(bytes_, {}); }

CellAt PtyQuolex::cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(vscreen_, VTermPos{row, column}, &c);
    CellAt at;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) at.text += static_cast<char32_t>(c.chars[i]);
    // An empty cell counts as a space, which keeps the text after it in its column when a row is
    // put together.
    if (at.text.empty()) at.text = U" ";
    at.reverse = c.attrs.reverse != 0;
    at.underline = c.attrs.underline != 0;
    return at;
}

std::string PtyQuolex::row(int index) const {
    std::u32string text;
    for (int column = 0; column < columns_; ++column) text += cell(index, column).text;
    while (!text.empty() && text.back() == U' ') text.pop_back();
    return utf8(text);
}

// Rows are joined without their trailing spaces and each ends in a newline, so a text looked for
// with shows() must not count on blanks at the end of a row.
std::string PtyQuolex::screen() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) out += row(r) + "\n";
    return out;
}

bool PtyQuolex::shows(const std::string& text) const { return screen().find(text) != std::string::npos; }

void PtyQuolex::resize(int columns, int rows) {
    // Zeroed, so a plain resize also sets the pixel sizes to 0, even if the constructor had given
    // some.
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the foreground group
}

void PtyQuolex::resize_pixels(int columns, int rows, int width_px, int height_px) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_xpixel = static_cast<unsigned short>(width_px);
    size.ws_ypixel = static_cast<unsigned short>(height_px);
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyQuolex::signal(int number) {
    // The negative number reaches the whole process group. Without the check, a program_ of 0
    // would signal the test's own group.
    if (program_ > 0) ::kill(-program_, number);
}

bool PtyQuolex::stopped() {
    read_reports();
    return stopped_;
}

// Meant for a program seen as stopped: a byte sent earlier would wait in the pipe and continue the
// next stop at once. The shell looks only at whether a byte came, not at its value.
void PtyQuolex::continue_program() {
    stopped_ = false;
    write_all(commands_, "C", 1);
}

// The result is empty if no end was reported, -1 if a signal ended the program, and otherwise its
// exit status.
std::optional<int> PtyQuolex::wait_exit(std::chrono::milliseconds limit) {
    read_until([&] { return exit_status_.has_value(); }, limit);
    return exit_status_;
}

// Binary mode keeps the line ends as the test wrote them. The stream is a temporary, so the file
// is flushed and closed before the constructor returns.
TestDrive::TestDrive(const std::string& ini) { std::ofstream(folder / "QUOLEX.INI", std::ios::binary) << ini; }

// Works on a copy of the demo folder, so whatever is written to the drive leaves the source tree
// as it was.
TestDrive::TestDrive(Demo) {
    std::filesystem::copy(std::filesystem::path(QUOLEX_SOURCE_DIR) / "demo", folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace terminal_test
