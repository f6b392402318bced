#pragma once
// The machine's small command interpreter, as DOS's own would be: it runs
// a batch file line by line. Built in: "@" (the line is not echoed),
// ECHO ON / OFF / text / ".", PAUSE, REM, labels, "X:", CD / CHDIR, CALL,
// a nested batch file (chained: control does not come back), and M, which
// ends the batch so that the program starts again. Every other line runs a
// program found as DOS finds one, else on the host's PATH ignoring case.
// No shell is ever involved: the words of a line are its argument vector.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace machine {

class Machine;

enum class BatchEnd {
    finished,         // the last line ran (or the file was not there)
    restart_program,  // an M line: start the program again
    input_exhausted,  // a PAUSE found no more input to come
    quit,             // the user closed the display at a PAUSE
};

// How deep CALLs may nest, and how many batch files a run may chain to,
// so that a batch file that calls or chains itself still ends.
inline constexpr int MAX_CALL_DEPTH = 16;
inline constexpr int MAX_CHAINED_BATCHES = 64;

class CommandInterpreter {
public:
    explicit CommandInterpreter(Machine& machine);

    // Runs the batch file at the DOS path `path`; %0 is `path` itself and
    // %1 to %9 are `arguments`. Echo starts on, as DOS starts a batch file.
    BatchEnd run_batch(const std::string& path, const std::vector<std::string>& arguments = {});

    // The exit status of the last program a line ran (-1: it could not run).
    int last_status() const { return last_status_; }

    // What a line's first word names: a batch file or a host executable,
    // with the DOS path it was found at (empty for the host's PATH).
    struct Found {
        bool batch = false;
        std::string dos_path;
        std::filesystem::path host;
    };
    std::optional<Found> find_program(const std::string& word) const;

private:
    enum class LineEnd { next, chain, restart, exhausted, quit };
    struct Chain {
        std::string path;
        std::vector<std::string> parameters;  // %0 first
    };

    BatchEnd run_file(std::string path, std::vector<std::string> parameters, int depth);
    LineEnd run_line(const std::string& raw, const std::vector<std::string>& parameters, int depth, Chain& chain);
    LineEnd run_command(const std::string& line, int depth, Chain& chain, bool called);
    std::string substitute(const std::string& line, const std::vector<std::string>& parameters) const;

    void echo_command(const std::string& text);
    void change_directory(const std::string& argument);
    LineEnd pause();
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
};

// The lines of a DOS text file: carriage returns dropped, Ctrl-Z ends the
// file, a line ends at a line feed.
std::vector<std::string> split_dos_text(const std::string& bytes);

}  // namespace machine
