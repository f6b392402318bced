#include "machine/command_interpreter.h"

#include <unistd.h>

#include <cstdio>

#include "machine/dos.h"
#include "machine/dos_paths.h"
#include "machine/frontend.h"
#include "machine/host_process.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace machine {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trim(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    std::size_t end = text.size();
    while (end > start && is_blank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at])) ++at;
        std::size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

bool ends_with_bat(const std::string& name) {
    return name.size() > 4 && upper_ascii(name.substr(name.size() - 4)) == ".BAT";
}

// "ECHO", "ECHO.", "CD\" ...: a built-in word followed by the end, a blank
// or one of `joined` (the characters DOS lets follow it directly).
bool starts_word(const std::string& upper_line, const std::string& word, const char* joined) {
    if (upper_line.compare(0, word.size(), word) != 0) return false;
    if (upper_line.size() == word.size()) return true;
    char next = upper_line[word.size()];
    if (is_blank(next)) return true;
    for (const char* c = joined; *c != '\0'; ++c) {
        if (next == *c) return true;
    }
    return false;
}

bool read_host_file(const std::filesystem::path& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool is_executable(const std::filesystem::path& path) { return access(path.c_str(), X_OK) == 0; }

std::string join_dos(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    char last = folder.back();
    if (last == '\\' || last == '/' || last == ':') return folder + name;
    return folder + "\\" + name;
}

}  // namespace

std::vector<std::string> split_dos_text(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (char c : bytes) {
        if (c == '\x1A') break;
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            continue;
        }
        line += c;
        pending = true;
    }
    if (pending) lines.push_back(line);
    return lines;
}

CommandInterpreter::CommandInterpreter(Machine& machine) : machine_(machine) {}

BatchEnd CommandInterpreter::run_batch(const std::string& path, const std::vector<std::string>& arguments) {
    echo_ = true;
    chained_ = 0;
    std::vector<std::string> parameters{path};
    parameters.insert(parameters.end(), arguments.begin(), arguments.end());
    return run_file(path, parameters, 0);
}

BatchEnd CommandInterpreter::run_file(std::string path, std::vector<std::string> parameters, int depth) {
    for (;;) {
        std::optional<std::filesystem::path> host = machine_.dos().host_file(path);
        std::string bytes;
        if (!host || !read_host_file(*host, bytes)) {
            print_line("Batch file missing");
            return BatchEnd::finished;
        }
        Chain chain;
        bool chained = false;
        for (const std::string& line : split_dos_text(bytes)) {
            LineEnd end = run_line(line, parameters, depth, chain);
            if (end == LineEnd::next) continue;
            if (end == LineEnd::chain) {
                chained = true;
                break;
            }
            if (end == LineEnd::restart) return BatchEnd::restart_program;
            if (end == LineEnd::exhausted) return BatchEnd::input_exhausted;
            return BatchEnd::quit;
        }
        if (!chained) return BatchEnd::finished;
        if (++chained_ > MAX_CHAINED_BATCHES) {
            print_line("Too many chained batch files");
            return BatchEnd::finished;
        }
        path = chain.path;
        parameters = chain.parameters;
    }
}

std::string CommandInterpreter::substitute(const std::string& line, const std::vector<std::string>& parameters) const {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c != '%' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        char next = line[i + 1];
        if (next >= '0' && next <= '9') {
            std::size_t n = static_cast<std::size_t>(next - '0');
            if (n < parameters.size()) out += parameters[n];
            ++i;
        } else if (next == '%') {
            out += '%';
            ++i;
        } else {
            // %NAME%: a variable of the machine's environment, empty when unset.
            std::size_t close = line.find('%', i + 1);
            std::string name = close == std::string::npos ? std::string() : line.substr(i + 1, close - i - 1);
            bool plain = !name.empty();
            for (char n : name) plain = plain && !is_blank(n);
            if (!plain) {
                out += c;
                continue;
            }
            if (const char* value = machine_.dos().getenv(name)) out += value;
            i = close;
        }
    }
    return out;
}

CommandInterpreter::LineEnd CommandInterpreter::run_line(const std::string& raw, const std::vector<std::string>& parameters,
                                                         int depth, Chain& chain) {
    std::string line = trim(substitute(raw, parameters));
    bool silent = false;
    while (!line.empty() && line[0] == '@') {
        silent = true;
        line = trim(line.substr(1));
    }
    if (line.empty() || line[0] == ':') return LineEnd::next;
    if (echo_ && !silent) print_line(prompt() + line);
    return run_command(line, depth, chain, false);
}

CommandInterpreter::LineEnd CommandInterpreter::run_command(const std::string& line, int depth, Chain& chain, bool called) {
    std::string upper = upper_ascii(line);
    if (line.size() == 2 && line[1] == ':' && upper[0] >= 'A' && upper[0] <= 'Z') {
        if (drive_usable(upper[0])) machine_.dos().select_drive(static_cast<std::uint8_t>(upper[0] - 'A'));
        else print_line("Invalid drive");
        return LineEnd::next;
    }
    std::vector<std::string> words = split_words(line);
    std::string first = upper_ascii(words[0]);
    if (first == "REM") return LineEnd::next;
    if (first == "M") return LineEnd::restart;
    if (first == "PAUSE") return pause();
    if (starts_word(upper, "ECHO", "./")) {
        echo_command(line.substr(4));
        return LineEnd::next;
    }
    if (starts_word(upper, "CHDIR", ".\\")) {
        change_directory(trim(line.substr(5)));
        return LineEnd::next;
    }
    if (starts_word(upper, "CD", ".\\")) {
        change_directory(trim(line.substr(2)));
        return LineEnd::next;
    }
    if (first == "CALL") {
        std::string rest = trim(line.substr(4));
        if (rest.empty()) return LineEnd::next;
        return run_command(rest, depth, chain, true);
    }

    std::optional<Found> found = find_program(words[0]);
    if (!found) {
        print_line("Bad command or file name");
        return LineEnd::next;
    }
    if (!found->batch) return run_program(*found, words) ? LineEnd::next : LineEnd::quit;
    if (!called) {
        chain = Chain{found->dos_path, words};
        return LineEnd::chain;
    }
    if (depth + 1 > MAX_CALL_DEPTH) {
        print_line("Batch files nested too deeply");
        return LineEnd::next;
    }
    bool echo = echo_;
    BatchEnd end = run_file(found->dos_path, words, depth + 1);
    echo_ = echo;
    switch (end) {
        case BatchEnd::finished:
            return LineEnd::next;
        case BatchEnd::restart_program:
            return LineEnd::restart;
        case BatchEnd::input_exhausted:
            return LineEnd::exhausted;
        case BatchEnd::quit:
            return LineEnd::quit;
    }
    return LineEnd::next;
}

std::optional<CommandInterpreter::Found> CommandInterpreter::find_program(const std::string& word) const {
    if (word.find_first_of("*?") != std::string::npos) return std::nullopt;
    Dos& dos = machine_.dos();
    bool located = word.find_first_of(":\\/") != std::string::npos;

    std::vector<std::string> folders{""};
    if (!located) {
        const char* path = dos.getenv("PATH");
        std::string entries = path != nullptr ? path : "";
        std::size_t start = 0;
        while (start <= entries.size()) {
            std::size_t end = entries.find(';', start);
            if (end == std::string::npos) end = entries.size();
            std::string folder = trim(entries.substr(start, end - start));
            if (!folder.empty()) folders.push_back(folder);
            start = end + 1;
        }
    }
    for (const std::string& folder : folders) {
        for (const char* extension : {"", ".COM", ".EXE", ".BAT"}) {
            std::string dos_path = join_dos(folder, word + extension);
            std::optional<std::filesystem::path> host = dos.host_file(dos_path);
            if (!host) continue;
            if (ends_with_bat(dos_path)) return Found{true, dos_path, *host};
            if (is_executable(*host)) return Found{false, dos_path, *host};
        }
    }
    if (located) return std::nullopt;
    if (auto host = find_on_host_path(word, host_search_path())) return Found{false, std::string(), *host};
    return std::nullopt;
}

bool CommandInterpreter::run_program(const Found& found, const std::vector<std::string>& words) {
    char letter = static_cast<char>('A' + machine_.dos().current_drive());
    std::optional<std::filesystem::path> folder = machine_.dos().current_host_folder(letter);
    if (!drive_usable(letter) || !folder) {
        print_line("Invalid drive");
        return true;
    }
    std::vector<std::string> argv = words;
    argv[0] = found.dos_path.empty() ? found.host.filename().string() : found.dos_path;
    HostRun run = machine_.frontend().run_host_program(machine_, HostCommand{found.host, argv, *folder});
    last_status_ = run.status;
    return !run.quit;
}

void CommandInterpreter::echo_command(const std::string& text) {
    if (trim(text).empty()) {
        print_line(echo_ ? "ECHO is on" : "ECHO is off");
        return;
    }
    if (text[0] == '.' || text[0] == '/') {
        print_line(text.substr(1));
        return;
    }
    std::string said = trim(text);
    std::string word = upper_ascii(said);
    if (word == "ON") echo_ = true;
    else if (word == "OFF") echo_ = false;
    else print_line(said);
}

void CommandInterpreter::change_directory(const std::string& argument) {
    Dos& dos = machine_.dos();
    char letter = static_cast<char>('A' + dos.current_drive());
    if (argument.size() >= 2 && argument[1] == ':') letter = upper_ascii(argument.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z' || !drive_usable(letter)) {
        print_line("Invalid drive");
        return;
    }
    if (argument.empty() || (argument.size() == 2 && argument[1] == ':')) {
        print_line(std::string(1, letter) + ":" + dos.current_directory(letter));
        return;
    }
    if (!dos.change_directory(argument)) print_line("Invalid directory");
}

CommandInterpreter::LineEnd CommandInterpreter::pause() {
    print("Press any key to continue . . .");
    for (;;) {
        if (machine_.keyboard().pop()) break;
        PollAnswer answer = machine_.frontend().on_poll(machine_, PollKind::key);
        if (answer == PollAnswer::input_exhausted) {
            print("\r\n");
            return LineEnd::exhausted;
        }
        if (answer == PollAnswer::quit) {
            print("\r\n");
            return LineEnd::quit;
        }
    }
    print("\r\n");
    return LineEnd::next;
}

bool CommandInterpreter::drive_usable(char letter) const {
    const MachineConfig& config = machine_.config();
    return machine_.dos().is_mapped(letter) && config.no_disk_drives.find(letter) == std::string::npos &&
           config.device_error_drives.find(letter) == std::string::npos;
}

std::string CommandInterpreter::prompt() const {
    char letter = static_cast<char>('A' + machine_.dos().current_drive());
    return std::string(1, letter) + ":" + machine_.dos().current_directory(letter) + ">";
}

void CommandInterpreter::print(const std::string& text) { machine_.dos().write_stdout(text.data(), text.size()); }

void CommandInterpreter::print_line(const std::string& text) { print(text + "\r\n"); }

}  // namespace machine
