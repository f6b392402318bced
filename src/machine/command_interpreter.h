#pragma once
// The machine's small command interpreter, as DOS's own would be: it runs
// a batch file line by line, at most 127 characters of each. Built in: "@"
// (the line is not echoed), ECHO ON / OFF / text / ".", PAUSE, REM, labels,
// "X:", CD / CHDIR, CALL, a nested batch file (chained: control does not come back), and M, which
// ends the batch so that the program starts again. Every other line runs a
// program found as DOS finds one, else on the host's PATH ignoring case:
// a host executable on the host, a DOS program in DOSBox (dosbox_run.h).
// No shell is ever involved: the words of a line are its argument vector.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace machine {

class Machine;

enum class BatchEnd {
    finished,         // the last line ran (or the file was not there)
    restart_program,  // an M line, or "Y" to "Terminate batch job": start the program again
    input_exhausted,  // a PAUSE or the terminate question found no more input to come
    quit,             // the user closed the display (or Quolex was told to end)
    read_failed,      // a batch file could not be read; said on standard output
    line_limit,       // MachineConfig::batch_line_limit lines ran
};

// How deep CALLs may nest, and how many batch files a run may chain to,
// so that a batch file that calls or chains itself cannot exhaust memory.
// (The work it does is bounded only by Ctrl-C, or by a line limit.)
inline constexpr int MAX_CALL_DEPTH = 16;
inline constexpr int MAX_CHAINED_BATCHES = 64;

// DOS's command line holds 127 characters: the rest of a longer batch line
// is ignored, and so is what parameter substitution makes past that.
inline constexpr std::size_t DOS_LINE_LENGTH = 127;

// The key codes that ask to stop a batch file: Ctrl-C, and Ctrl-Break as
// the BIOS stores it.
inline constexpr std::uint16_t KEY_CTRL_C = 0x2E03;
inline constexpr std::uint16_t KEY_CTRL_BREAK = 0x0000;

class CommandInterpreter {
public:
    explicit CommandInterpreter(Machine& machine);

    // Runs the batch file at the DOS path `path`; %0 is `path` itself and
    // %1 to %9 are `arguments`. Echo starts on, as DOS starts a batch file.
    // Nested batch files are kept on a stack, never by recursion; the file
    // is read a line at a time, as DOS does. Before each line a Ctrl-C (or
    // Ctrl-Break) waiting in the keyboard buffer asks "Terminate batch job
    // (Y/N)?". Looking for it takes no key and lets no virtual time pass.
    BatchEnd run_batch(const std::string& path, const std::vector<std::string>& arguments = {});

    // The exit status of the last program a line ran (-1: it could not run).
    int last_status() const { return last_status_; }
    // Lines read by the last run_batch, labels and blank ones included.
    std::uint64_t lines_run() const { return lines_run_; }

    // What a line's first word names: a batch file, a host executable or a
    // DOS program (which DOSBox runs), with the DOS path it was found at
    // (empty for the host's PATH).
    struct Found {
        bool batch = false;
        std::string dos_path;
        std::filesystem::path host;
        bool dos = false;
    };
    std::optional<Found> find_program(const std::string& word) const;

private:
    enum class LineEnd { next, chain, call, restart, exhausted, quit };
    struct Step {
        LineEnd end = LineEnd::next;
        std::string path;                     // chain, call: the batch file
        std::vector<std::string> parameters;  // %0 first
    };
    struct Frame {
        std::string path;
        std::vector<std::string> parameters;
        std::uint64_t offset = 0;  // where the next line starts
        bool called = false;       // CALLed: echo comes back as it was
        bool echo_before = true;
    };

    Step run_line(const std::string& raw, const std::vector<std::string>& parameters);
    Step run_command(const std::string& line, bool called);
    std::string substitute(const std::string& line, const std::vector<std::string>& parameters) const;

    // A Ctrl-C or Ctrl-Break waiting (taken from the buffer); a front end in
    // real time is given a moment to read its input first, now and then.
    bool break_waiting();
    // "Terminate batch job (Y/N)?": next (N), restart (Y), exhausted or quit.
    LineEnd ask_terminate();

    void echo_command(const std::string& text);
    void change_directory(const std::string& argument);
    LineEnd pause();
    // The key a prompt waits for; nullopt when no input will come (`end` says why).
    std::optional<std::uint16_t> wait_key(LineEnd& end);
    // False when Quolex was told to end while the program ran.
    bool run_program(const Found& found, const std::vector<std::string>& words);

    bool drive_usable(char letter) const;
    std::string prompt() const;
    void print(const std::string& text);
    void print_line(const std::string& text);

    Machine& machine_;
    bool echo_ = true;
    int last_status_ = 0;
    int chained_ = 0;
    std::uint64_t lines_run_ = 0;
    std::chrono::steady_clock::time_point last_input_check_{};
};

}  // namespace machine
