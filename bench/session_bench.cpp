// A menu session in one pseudo-terminal of 80 x 25, the same for every
// program: the harness plays a plain VT220-class terminal (libvterm keeps the
// screen), answers the primary device attributes query and nothing else,
// types the keys once the screen shows the ready text and measures what the
// user sees.
//
// Figures of a run:
// - wall: from just before the fork to the program's end (seen at once
//   through its process descriptor), less the time the harness held keys
//   back (below); the table takes the harness running `true` off as well.
// - the end of the frame that answers a key: the last byte before the
//   output stays quiet for --quiet-ms; only then is the next key typed, and
//   that quiet wait is the time held back. The first key goes as soon as the
//   ready text stands (the harness's reading of that screen is held time
//   too). After the last key: the program's end.
// - bytes: everything the program wrote to the terminal, and per key.
//
// usage: quolex_session_bench [--runs N] [--quiet-ms MS] [--seed N] [--fixed-order] [--realtime] [--dump]
//                             [--verbose] SESSIONS_FILE
//
// SESSIONS_FILE holds blocks of lines, one block a session:
//   session NAME
//   ready TEXT           start typing once TEXT stands on the screen (none: at once)
//   keys Down Down Enter names of libvterm keys: Up Down PgUp PgDn Home End Enter Esc Tab
//   together             all the keys in one write once ready, as a person typing ahead
//                        (no figures per key then)
//   env NAME=VALUE       added to the program's environment
//   status N             the exit status each run must end with
//   check FILE TEXT      after each run FILE must hold TEXT (emptied before each run)
//   answer TEXT          what the program writes after the last key must hold TEXT
//   fd3 FILE             FILE is the program's file descriptor 3
//   arg WORD             the command, one word a line
// The sessions run in rotation, one untimed round and then N rounds, so that
// a change of the machine's load falls on all of them alike. Each round
// takes the sessions in an order of its own, drawn from --seed, in which no
// program starts right after itself (across the rounds' seams too): a
// program started just after another run of itself can find much of what it
// needs still warm, which a user's start does not, and a fixed order would
// hand that, and the places after the long quiet waits, to the same rows
// every round. --fixed-order keeps the file's order. At the normal priority
// a user's programs have, or with --realtime at a real-time priority
// (SCHED_FIFO) that the programs inherit.
// One line of JSON a session goes to standard output: the medians.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <vterm.h>
}

#include "machine/host/utf8.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ROWS = 25;
constexpr int COLUMNS = 80;
// A VT220 (class 62) with ANSI colour (22), as a plain xterm-256color
// terminal without graphics reports itself: no sixel (4), nothing else.
constexpr char DEVICE_ATTRIBUTES_REPLY[] = "\x1b[?62;22c";
constexpr auto READY_WAIT = std::chrono::seconds(10);
constexpr auto FRAME_WAIT = std::chrono::seconds(5);
constexpr auto EXIT_WAIT = std::chrono::seconds(10);

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Session {
    std::string name;
    std::string ready;
    std::vector<std::string> keys;
    bool together = false;
    std::vector<std::string> environment;
    int status = 0;
    std::string check_file;
    std::string check_text;
    std::string answer;
    std::string fd3;
    std::vector<std::string> argv;
};

struct KeyFigures {
    double latency_ms = 0;
    double bytes = 0;
};

struct Run {
    std::string failure;  // empty: the run went as it should
    double wall_ms = 0;
    double held_ms = 0;  // the harness held the next key back after a frame had ended
    double ready_ms = 0;
    double bytes = 0;
    double first_frame_writes = 0;  // reads that brought the output up to the ready screen
    double parse_ms = 0;            // the harness's own work on the output (terminal, queries)
    double cpu_ms = 0;              // the program's own processor time, user and system
    double page_faults = 0;         // minor and major
    std::vector<KeyFigures> keys;
    std::set<std::string> unanswered;
    std::string after_keys;  // what the program wrote after the last key
};

std::optional<VTermKey> key_named(const std::string& name) {
    static const std::pair<const char*, VTermKey> table[] = {
        {"Up", VTERM_KEY_UP},         {"Down", VTERM_KEY_DOWN},   {"PgUp", VTERM_KEY_PAGEUP},
        {"PgDn", VTERM_KEY_PAGEDOWN}, {"Enter", VTERM_KEY_ENTER}, {"Esc", VTERM_KEY_ESCAPE},
        {"Tab", VTERM_KEY_TAB},       {"Home", VTERM_KEY_HOME},   {"End", VTERM_KEY_END},
    };
    for (const auto& [n, key] : table) {
        if (name == n) return key;
    }
    return std::nullopt;
}

// Finds the queries in what the program writes, across reads: answers the
// primary device attributes query (CSI c, CSI 0 c) and notes every other
// query a terminal could answer, which stays unanswered.
class QueryScanner {
public:
    // Returns how many device attributes queries the bytes completed.
    int feed(const char* bytes, std::size_t length, std::set<std::string>& unanswered) {
        int asked = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const char c = bytes[i];
            switch (state_) {
                case State::ground:
                    if (c == '\x1b') state_ = State::escape;
                    break;
                case State::escape:
                    sequence_.clear();
                    if (c == '[') state_ = State::csi;
                    else if (c == 'P' || c == ']' || c == '_' || c == '^' || c == 'X') {
                        introducer_ = c;
                        state_ = State::string;
                    } else state_ = c == '\x1b' ? State::escape : State::ground;
                    break;
                case State::csi:
                    if (c >= 0x40 && c <= 0x7e) {
                        if (c == 'c' && (sequence_.empty() || sequence_ == "0")) ++asked;
                        else if (is_csi_query(sequence_, c)) unanswered.insert("CSI " + sequence_ + c);
                        state_ = State::ground;
                    } else if (c == '\x1b') state_ = State::escape;
                    else sequence_ += c;
                    break;
                case State::string:
                    if (c == '\x07' || (c == '\\' && !sequence_.empty() && sequence_.back() == '\x1b')) {
                        if (c == '\\') sequence_.pop_back();
                        if (is_string_query(introducer_, sequence_)) {
                            unanswered.insert(std::string(1, introducer_) + " " + sequence_.substr(0, 12));
                        }
                        state_ = State::ground;
                    } else if (sequence_.size() < 64) sequence_ += c;
                    break;
            }
        }
        return asked;
    }

private:
    enum class State { ground, escape, csi, string };

    static bool is_csi_query(const std::string& s, char final) {
        if (final == 'c') return true;                                    // secondary, tertiary attributes
        if (final == 'n') return s == "5" || s == "6" || s == "?6" || s == "?996";  // status, cursor
        if (final == 'u') return s == "?";                                // keyboard protocol flags
        if (final == 'p') return s.find('$') != std::string::npos;        // mode report
        if (final == 't') return s == "14" || s == "16" || s == "18";     // pixel and cell sizes
        if (final == 'S') return !s.empty() && s[0] == '?';               // graphics limits
        if (final == 'q') return s == ">" || s == ">0";                   // terminal version
        return false;
    }

    static bool is_string_query(char introducer, const std::string& s) {
        if (introducer == 'P') return s.rfind("$q", 0) == 0 || s.rfind("+q", 0) == 0;
        if (introducer == ']') return s.find('?') != std::string::npos;
        if (introducer == '_') return s.rfind("G", 0) == 0 && s.find("a=q") != std::string::npos;
        return false;
    }

    State state_ = State::ground;
    std::string sequence_;
    char introducer_ = 0;
};

// The terminal: libvterm's screen, its replies thrown away, the keys it
// would send in the modes the program set (cursor keys, keypad).
class Terminal {
public:
    Terminal() : vt_(vterm_new(ROWS, COLUMNS)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        callbacks_.damage = [](VTermRect, void* user) {
            static_cast<Terminal*>(user)->changed_ = true;
            return 1;
        };
        callbacks_.moverect = [](VTermRect, VTermRect, void* user) {
            static_cast<Terminal*>(user)->changed_ = true;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
        vterm_output_set_callback(
            vt_,
            [](const char* bytes, std::size_t length, void* user) {
                Terminal* self = static_cast<Terminal*>(user);
                if (self->typing_) self->typed_.append(bytes, length);
            },
            this);
    }
    ~Terminal() { vterm_free(vt_); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Returns whether the screen changed.
    bool feed(const char* bytes, std::size_t length) {
        changed_ = false;
        const std::string whole = whole_characters_.take({bytes, length});
        vterm_input_write(vt_, whole.data(), whole.size());
        vterm_screen_flush_damage(screen_);
        return changed_;
    }

    std::string key(VTermKey key) {
        typed_.clear();
        typing_ = true;
        vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
        typing_ = false;
        return typed_;
    }

    std::string row_text(int row) const {
        char text[COLUMNS * 4 + 1];
        const VTermRect rect{row, row + 1, 0, COLUMNS};
        const std::size_t n = vterm_screen_get_text(screen_, text, sizeof text - 1, rect);
        return std::string(text, n);
    }

    bool shows(const std::string& wanted) const {
        for (int row = 0; row < ROWS; ++row) {
            if (row_text(row).find(wanted) != std::string::npos) return true;
        }
        return false;
    }

    std::string dump() const {
        std::string all;
        for (int row = 0; row < ROWS; ++row) all += row_text(row) + "\n";
        return all;
    }

private:
    VTerm* vt_;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    bool changed_ = false;
    bool typing_ = false;
    std::string typed_;
    machine::WholeCharacters whole_characters_;
};

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

[[noreturn]] void exec_child(const Session& session) {
    if (!session.fd3.empty()) {
        const int fd = ::open(session.fd3.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 3) < 0) _exit(126);
        if (fd != 3) ::close(fd);
    }
    // The same small environment for everyone: Debian's default PATH and
    // nothing of the caller's terminal, display or multiplexer.
    const char* home = std::getenv("HOME");
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin",
                                    std::string("HOME=") + (home ? home : "/tmp")};
    env.insert(env.end(), session.environment.begin(), session.environment.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = session.argv;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

Run run_once(const Session& session, int quiet_ms, bool dump) {
    Run run;
    // Emptied, not removed: removing it would change its folder just before
    // the start, which a user's drive has not.
    if (!session.check_file.empty()) {
        const int file = ::open(session.check_file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (file >= 0) ::close(file);
    }
    Terminal terminal;
    QueryScanner scanner;
    std::vector<VTermKey> keys;
    for (const std::string& name : session.keys) keys.push_back(*key_named(name));

    const Clock::time_point start = Clock::now();
    winsize size{};
    size.ws_row = ROWS;
    size.ws_col = COLUMNS;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        run.failure = std::string("forkpty: ") + std::strerror(errno);
        return run;
    }
    if (pid == 0) exec_child(session);

    enum class Phase { ready, frame, exit } phase = session.ready.empty() ? Phase::frame : Phase::ready;
    std::size_t next_key = 0;
    Clock::time_point key_sent{}, last_byte{}, frame_end{}, deadline = start + READY_WAIT;
    bool changed_since_key = false;
    double key_bytes = 0;
    int reads = 0;

    auto send_key = [&](Clock::time_point now) {
        key_sent = Clock::now();
        // Held back: after a frame, the quiet wait; for the first key, the
        // harness's own reading of the screen that made it ready.
        run.held_ms += ms(key_sent - (next_key > 0 ? frame_end : now));
        std::string typed = terminal.key(keys[next_key++]);
        while (session.together && next_key < keys.size()) typed += terminal.key(keys[next_key++]);
        if (!write_all(master, typed)) run.failure = "the key could not be typed";
        changed_since_key = false;
        key_bytes = 0;
        if (next_key == keys.size()) {
            phase = Phase::exit;
            deadline = key_sent + EXIT_WAIT;
        } else {
            phase = Phase::frame;
            deadline = key_sent + FRAME_WAIT;
        }
    };
    if (phase == Phase::frame) {
        if (keys.empty()) phase = Phase::exit, deadline = start + EXIT_WAIT;
        else send_key(start);
    }

    // The child's end is seen at once through a process descriptor, not
    // after the harness has caught up with its output.
    const int exit_fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (exit_fd < 0) run.failure = std::string("pidfd_open: ") + std::strerror(errno);
    bool open = true, ended = false;
    Clock::time_point end{};
    auto take_output = [&](Clock::time_point now) {
        char buffer[65536];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            if (n == 0 || errno != EAGAIN) open = false;  // the program's side of the terminal is closed
            return false;
        }
        const std::size_t got = static_cast<std::size_t>(n);
        run.bytes += static_cast<double>(got);
        key_bytes += static_cast<double>(got);
        last_byte = now;
        ++reads;
        for (int asked = scanner.feed(buffer, got, run.unanswered); asked > 0; --asked) {
            write_all(master, DEVICE_ATTRIBUTES_REPLY);
        }
        if (phase == Phase::exit) {
            if (run.after_keys.size() < 65536) run.after_keys.append(buffer, got);
            return true;
        }
        const bool changed = terminal.feed(buffer, got);
        const bool ready_now = phase == Phase::ready && changed && terminal.shows(session.ready);
        run.parse_ms += ms(Clock::now() - now);
        if (ready_now) {
            run.ready_ms = ms(now - start);
            run.first_frame_writes = reads;
            if (dump) std::fprintf(stderr, "-- %s, ready:\n%s", session.name.c_str(), terminal.dump().c_str());
            if (keys.empty()) phase = Phase::exit, deadline = now + EXIT_WAIT;
            else send_key(now);
        } else if (phase == Phase::frame && changed) {
            changed_since_key = true;
        }
        return true;
    };
    while (!ended && run.failure.empty()) {
        Clock::time_point now = Clock::now();
        int wait_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        if (phase == Phase::frame && changed_since_key) {
            wait_ms = std::min(wait_ms, static_cast<int>(quiet_ms - ms(now - last_byte)) + 1);
        }
        pollfd fds[2] = {{exit_fd, POLLIN, 0}, {open ? master : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, std::max(0, wait_ms));
        now = Clock::now();
        if (ready < 0 && errno != EINTR) run.failure = std::string("poll: ") + std::strerror(errno);
        if (ready <= 0) {
            if (phase == Phase::frame && changed_since_key && ms(now - last_byte) >= quiet_ms) {
                // The frame ended with its last byte: quiet since then.
                frame_end = last_byte;
                run.keys.push_back({ms(frame_end - key_sent), key_bytes});
                if (dump) std::fprintf(stderr, "-- %s, after %s:\n%s", session.name.c_str(),
                                       session.keys[next_key - 1].c_str(), terminal.dump().c_str());
                send_key(now);
            } else if (now >= deadline) {
                run.failure = phase == Phase::ready   ? "the ready text never stood on the screen"
                              : phase == Phase::frame ? "no frame answered " + session.keys[next_key - 1]
                                                      : "the program did not end";
            }
            continue;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            end = now;
            ended = true;
        }
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) take_output(now);
    }
    if (!run.failure.empty()) {
        std::fprintf(stderr, "-- %s, the screen when it failed:\n%s", session.name.c_str(), terminal.dump().c_str());
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.cpu_ms = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.page_faults = static_cast<double>(usage.ru_minflt + usage.ru_majflt);
    // What the program wrote before it ended still counts.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    while (open && take_output(Clock::now())) {
    }
    ::close(master);
    if (exit_fd >= 0) ::close(exit_fd);
    run.wall_ms = ms(end - start);
    if (!keys.empty() && !session.together && run.failure.empty()) run.keys.push_back({ms(end - key_sent), key_bytes});
    if (!run.failure.empty()) return run;
    if (phase != Phase::exit) {
        run.failure = "the program ended before its keys were typed";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != session.status) {
        run.failure = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
                      ", not " + std::to_string(session.status);
    } else if (!session.check_file.empty() &&
               read_file(session.check_file).find(session.check_text) == std::string::npos) {
        run.failure = session.check_file + " does not hold " + session.check_text;
    } else if (run.after_keys.find(session.answer) == std::string::npos) {
        run.failure = "what it wrote after the keys does not hold " + session.answer;
    }
    return run;
}

bool realtime = false;
std::string order_drawn;  // how the rounds' orders were chosen, for the report

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else out += c;
    }
    return out + "\"";
}

void report(const Session& session, const std::vector<Run>& runs) {
    auto pick = [&](auto field) {
        std::vector<double> values;
        for (const Run& run : runs) values.push_back(field(run));
        return median(values);
    };
    std::printf("{\"session\":%s,\"runs\":%zu,\"realtime\":%s,\"order\":%s", json_text(session.name).c_str(),
                runs.size(), realtime ? "true" : "false", json_text(order_drawn).c_str());
    std::printf(",\"wall_ms\":%.3f", pick([](const Run& r) { return r.wall_ms; }));
    std::printf(",\"wall_unheld_ms\":%.3f", pick([](const Run& r) { return r.wall_ms - r.held_ms; }));
    std::printf(",\"ready_ms\":%.3f", pick([](const Run& r) { return r.ready_ms; }));
    std::printf(",\"bytes\":%.0f", pick([](const Run& r) { return r.bytes; }));
    std::printf(",\"first_frame_writes\":%.0f", pick([](const Run& r) { return r.first_frame_writes; }));
    std::printf(",\"parse_ms\":%.3f", pick([](const Run& r) { return r.parse_ms; }));
    std::printf(",\"cpu_ms\":%.3f", pick([](const Run& r) { return r.cpu_ms; }));
    std::printf(",\"page_faults\":%.0f", pick([](const Run& r) { return r.page_faults; }));
    std::printf(",\"keys\":[");
    for (std::size_t k = 0; !session.together && k < session.keys.size(); ++k) {
        std::printf("%s{\"key\":%s,\"latency_ms\":%.3f,\"bytes\":%.0f}", k ? "," : "",
                    json_text(session.keys[k]).c_str(), pick([&](const Run& r) { return r.keys[k].latency_ms; }),
                    pick([&](const Run& r) { return r.keys[k].bytes; }));
    }
    std::printf("],\"unanswered\":[");
    bool first = true;
    for (const std::string& query : runs.front().unanswered) {
        std::printf("%s%s", first ? "" : ",", json_text(query).c_str());
        first = false;
    }
    std::printf("]}\n");
    std::fflush(stdout);
}

std::optional<std::vector<Session>> read_sessions(const char* path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = std::string("cannot read ") + path;
        return std::nullopt;
    }
    std::vector<Session> sessions;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "session") {
            sessions.push_back({});
            sessions.back().name = rest;
            continue;
        }
        if (sessions.empty()) {
            error = std::string(path) + ":" + std::to_string(number) + ": a session first";
            return std::nullopt;
        }
        Session& s = sessions.back();
        if (word == "ready") s.ready = rest;
        else if (word == "status") s.status = std::atoi(rest.c_str());
        else if (word == "fd3") s.fd3 = rest;
        else if (word == "together") s.together = true;
        else if (word == "answer") s.answer = rest;
        else if (word == "env") s.environment.push_back(rest);
        else if (word == "arg") s.argv.push_back(rest);
        else if (word == "check") {
            const std::size_t gap = rest.find(' ');
            s.check_file = rest.substr(0, gap);
            s.check_text = gap == std::string::npos ? "" : rest.substr(gap + 1);
        } else if (word == "keys") {
            std::istringstream names(rest);
            for (std::string name; names >> name;) {
                if (!key_named(name)) {
                    error = std::string(path) + ":" + std::to_string(number) + ": no key named " + name;
                    return std::nullopt;
                }
                s.keys.push_back(name);
            }
        } else {
            error = std::string(path) + ":" + std::to_string(number) + ": unknown line " + word;
            return std::nullopt;
        }
    }
    for (const Session& s : sessions) {
        if (s.argv.empty()) {
            error = "session " + s.name + " has no command";
            return std::nullopt;
        }
    }
    return sessions;
}

// The program a session starts, as the file names it.
std::string program_of(const Session& session) {
    const std::string& command = session.argv.front();
    return command.substr(command.rfind('/') + 1);
}

// An order of the sessions in which no program follows itself, the last of
// the round before included; the file's order where none is drawn in a
// bounded number of tries (one program in more than half the sessions).
std::vector<std::size_t> round_order(const std::vector<Session>& sessions, std::mt19937& random,
                                     std::optional<std::size_t> before) {
    std::vector<std::size_t> order(sessions.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::map<std::string, std::size_t> runs_of;
    for (const Session& session : sessions) ++runs_of[program_of(session)];
    for (const auto& [program, count] : runs_of) {
        if (2 * count > sessions.size() + 1) return order;
    }
    std::vector<std::size_t> drawn = order;
    for (int attempt = 0; attempt < 100000; ++attempt) {
        std::shuffle(drawn.begin(), drawn.end(), random);
        bool apart = true;
        std::optional<std::size_t> last = before;
        for (const std::size_t s : drawn) {
            if (last && program_of(sessions[*last]) == program_of(sessions[s])) {
                apart = false;
                break;
            }
            last = s;
        }
        if (apart) return drawn;
    }
    return order;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    int quiet_ms = 100;
    bool dump = false;
    bool verbose = false;
    bool want_realtime = false;
    bool fixed_order = false;
    unsigned seed = 1;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--quiet-ms" && i + 1 < argc) quiet_ms = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--fixed-order") fixed_order = true;
        else if (a == "--dump") dump = true;
        else if (a == "--realtime") want_realtime = true;
        else if (a == "--verbose") verbose = true;
        else file = argv[i];
    }
    if (file == nullptr) {
        std::fprintf(stderr, "usage: quolex_session_bench [--runs N] [--quiet-ms MS] [--seed N] [--fixed-order] "
                             "[--realtime] [--dump] [--verbose] SESSIONS_FILE\n");
        return 2;
    }
    std::string error;
    const std::optional<std::vector<Session>> sessions = read_sessions(file, error);
    if (!sessions) {
        std::fprintf(stderr, "quolex_session_bench: %s\n", error.c_str());
        return 2;
    }
    // Each session is short (milliseconds) and waits in poll(): a real-time
    // priority takes the processor from nobody for long.
    if (want_realtime) {
        sched_param priority{};
        priority.sched_priority = 10;
        realtime = ::sched_setscheduler(0, SCHED_FIFO, &priority) == 0;
        if (!realtime) std::fprintf(stderr, "quolex_session_bench: no real-time priority (%s)\n", std::strerror(errno));
    }
    std::vector<std::vector<Run>> results(sessions->size());
    order_drawn = fixed_order ? "fixed" : "drawn from seed " + std::to_string(seed);
    std::mt19937 random(seed);
    std::optional<std::size_t> last;
    for (int round = 0; round <= runs; ++round) {
        std::vector<std::size_t> order(sessions->size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        if (!fixed_order) order = round_order(*sessions, random, last);
        last = order.back();
        for (const std::size_t s : order) {
            const Session& session = (*sessions)[s];
            Run run = run_once(session, quiet_ms, dump && round == 0);
            if (!run.failure.empty()) {
                std::fprintf(stderr, "quolex_session_bench: %s: %s\n", session.name.c_str(), run.failure.c_str());
                return 1;
            }
            if (verbose) {
                std::fprintf(stderr, "%s round %d: wall %.3f held %.3f ready %.3f bytes %.0f cpu %.3f faults %.0f\n",
                             session.name.c_str(), round, run.wall_ms, run.held_ms, run.ready_ms, run.bytes,
                             run.cpu_ms, run.page_faults);
            }
            if (round > 0) results[s].push_back(std::move(run));  // round 0 warms the caches up
        }
    }
    for (std::size_t s = 0; s < sessions->size(); ++s) report((*sessions)[s], results[s]);
    return 0;
}
