/*
 * Runs DOS batch files line by line on the machine. A stack of frames holds one entry for the
 * first file and one for each nested CALL; the top frame's next line is read, its parameters and
 * variables are put in, and it is run as a built-in command or a program. The step that comes back
 * tells the loop whether to go on, replace the frame, push a new one or end the batch. Echo state
 * and the line and chain counts are shared by the frames of one run.
 */
#include "machine/command_interpreter.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "machine/dos.h"
#include "machine/dos_paths.h"
#include "machine/dos_program_file.h"
#include "machine/dosbox_run.h"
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
    // The length test refuses a bare ".BAT", which has no name before the extension.
    return name.size() > 4 && upper_ascii(name.substr(name.size() - 4)) == ".BAT";
}

// "ECHO", "ECHO.", "CD\" ...: a built-in word followed by the end, a blank
// or one of `joined` (the characters DOS lets follow it directly).
bool starts_word(const std::string& upper_line, const std::string& word, const char* joined) {
    // Both texts must be in capitals already. With "./" as `joined`, "ECHO.HI" is an ECHO and
    // "ECHOES" is not.
    if (upper_line.compare(0, word.size(), word) != 0) return false;
    if (upper_line.size() == word.size()) return true;
    char next = upper_line[word.size()];
    if (is_blank(next)) return true;
    for (const char* c = joined; *c != '\0'; ++c) {
        if (next == *c) return true;
    }
    return false;
}

std::string join_dos(const std::string& folder, const std::string& name) {
    // An empty folder stands for the current directory, so the name is left as it is.
    if (folder.empty()) return name;
    char last = folder.back();
    // After "A:" no backslash is put in: "A:X" is looked for in that drive's current directory,
    // while "A:\X" would mean its root.
    if (last == '\\' || last == '/' || last == ':') return folder + name;
    return folder + "\\" + name;
}

}  // namespace

CommandInterpreter::CommandInterpreter(Machine& machine) : machine_(machine) {}

BatchEnd CommandInterpreter::run_batch(const std::string& path, const std::vector<std::string>& arguments) {
    // The counts start anew with each batch run, not with each file, so called and chained files
    // draw on the same limits.
    echo_ = true;
    chained_ = 0;
    lines_run_ = 0;
    const std::uint64_t limit = machine_.config().batch_line_limit;
    // Parameter 0 is the file itself, which is what %0 gives.
    std::vector<std::string> parameters{path};
    parameters.insert(parameters.end(), arguments.begin(), arguments.end());
    std::vector<Frame> frames;
    frames.push_back(Frame{path, parameters, 0, false, echo_});

    while (!frames.empty()) {
        // Looked at between lines, before the next one is read, so a break never cuts a line in
        // half here.
        if (break_waiting()) {
            switch (ask_terminate()) {
                case LineEnd::restart: return BatchEnd::restart_program;
                case LineEnd::exhausted: return BatchEnd::input_exhausted;
                case LineEnd::quit: return BatchEnd::quit;
                // The answer was N: the batch goes on with the line it was about to run.
                default: break;
            }
        }
        // This reference dies when the stack grows or shrinks, so nothing below may use the frame
        // after a push or pop.
        Frame& frame = frames.back();
        // The line is asked for by path and offset, so the frame keeps no open file, only the
        // place to go on from.
        Dos::TextLine line = machine_.dos().read_text_line(frame.path, frame.offset, DOS_LINE_LENGTH);
        using Result = Dos::TextLine::Result;
        if (line.result == Result::not_ready || line.result == Result::read_fault) {
            char letter = static_cast<char>('A' + machine_.dos().current_drive());
            // The path's own drive is named in the message; a path without one was meant for the
            // current drive.
            if (auto parsed = parse_dos_path(frame.path); parsed && parsed->drive != 0) letter = parsed->drive;
            print_line(std::string(line.result == Result::not_ready ? "Not ready" : "Read fault") +
                       " error reading drive " + letter);
            return BatchEnd::read_failed;
        }
        // The end of the file or a missing file ends only this frame, and the caller goes on with
        // the line after its CALL.
        if (line.result != Result::line) {
            if (line.result == Result::missing) print_line("Batch file missing");
            // An ECHO OFF in a called file ends with that file. A chained file has no caller to
            // give the setting back to, so it stays.
            if (frame.called) echo_ = frame.echo_before;
            frames.pop_back();
            continue;
        }
        frame.offset = line.next;
        // A limit of 0 means none. The test comes before the line is run, so exactly `limit` lines
        // are run; labels and blank lines count too.
        if (limit != 0 && lines_run_ >= limit) return BatchEnd::line_limit;
        ++lines_run_;

        Step step = run_line(line.text, frame.parameters);
        switch (step.end) {
            case LineEnd::next: break;
            case LineEnd::chain:
                // Stops a batch file that names itself without CALL and would otherwise go round
                // for ever. The count is not reset when a called file ends.
                if (++chained_ > MAX_CHAINED_BATCHES) {
                    print_line("Too many chained batch files");
                    return BatchEnd::finished;
                }
                // Control does not come back: the chained file takes this one's place.
                frame.path = std::move(step.path);
                frame.parameters = std::move(step.parameters);
                // The rest of the frame stays as it was: a file chained from a called one still
                // returns to the caller, with the caller's echo setting.
                frame.offset = 0;
                break;
            case LineEnd::call:
                // The extra 1 is the outermost file, which nobody called. A CALL that goes too
                // deep is skipped, and the batch goes on with its next line.
                if (frames.size() >= static_cast<std::size_t>(MAX_CALL_DEPTH) + 1) {
                    print_line("Batch files nested too deeply");
                    break;
                }
                frames.push_back(Frame{std::move(step.path), std::move(step.parameters), 0, true, echo_});
                break;
            case LineEnd::restart: return BatchEnd::restart_program;
            case LineEnd::exhausted: return BatchEnd::input_exhausted;
            case LineEnd::quit: return BatchEnd::quit;
        }
    }
    return BatchEnd::finished;
}

bool CommandInterpreter::break_waiting() {
    Frontend& frontend = machine_.frontend();
    if (!frontend.virtual_time()) {
        // A front end in real time reads its input only when polled; a look
        // at the status byte is the poll that takes no key and waits for none.
        auto now = std::chrono::steady_clock::now();
        // However fast the lines run, the front end is polled at most once in 20 milliseconds.
        if (now - last_input_check_ >= std::chrono::milliseconds(20)) {
            last_input_check_ = now;
            frontend.on_poll(machine_, PollKind::status_byte);
        }
    }
    std::optional<std::uint16_t> key = machine_.keyboard().peek();
    // Only the oldest key is looked at. Another key stays in the buffer for the program that may
    // want it, and a break behind it waits until that key is taken.
    if (!key || (*key != KEY_CTRL_BREAK && (*key & 0xFF) != 0x03)) return false;
    machine_.keyboard().pop();
    return true;
}

CommandInterpreter::LineEnd CommandInterpreter::ask_terminate() {
    print("^C\r\n");
    // Other keys bring the question again; only Y, N or the end of the input leads out.
    for (;;) {
        print("Terminate batch job (Y/N)? ");
        LineEnd end = LineEnd::next;
        std::optional<std::uint16_t> key = wait_key(end);
        if (!key) {
            print("\r\n");
            return end;
        }
        char c = static_cast<char>(*key & 0xFF);
        if (c == 'y' || c == 'Y') {
            print_line(std::string(1, c));
            // Y hands control back to the restarted program, as the line "M" does in run_command.
            return LineEnd::restart;
        }
        if (c == 'n' || c == 'N') {
            print_line(std::string(1, c));
            return LineEnd::next;
        }
        print("\r\n");
    }
}

// Takes a key from the buffer, polling the front end for as long as it is empty. `end` is written
// only when no key can come any more, so callers set it to `next` beforehand.
std::optional<std::uint16_t> CommandInterpreter::wait_key(LineEnd& end) {
    for (;;) {
        if (std::optional<std::uint16_t> key = machine_.keyboard().pop()) return key;
        PollAnswer answer = machine_.frontend().on_poll(machine_, PollKind::key);
        if (answer == PollAnswer::input_exhausted) {
            end = LineEnd::exhausted;
            return std::nullopt;
        }
        if (answer == PollAnswer::quit) {
            end = LineEnd::quit;
            return std::nullopt;
        }
    }
}

std::string CommandInterpreter::substitute(const std::string& line, const std::vector<std::string>& parameters) const {
    // What substitution makes is a command line too: DOS_LINE_LENGTH at most.
    std::string out;
    auto add = [&out](const std::string& text) {
        // The loop runs only while `out` is shorter than the limit, so the subtraction cannot go
        // below zero; a longer text is cut to the room left.
        out.append(text, 0, std::min(text.size(), DOS_LINE_LENGTH - out.size()));
    };
    for (std::size_t i = 0; i < line.size() && out.size() < DOS_LINE_LENGTH; ++i) {
        char c = line[i];
        // A "%" as the last character has nothing to introduce and stays.
        if (c != '%' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        char next = line[i + 1];
        if (next >= '0' && next <= '9') {
            // One digit only: "%10" is parameter 1 followed by "0". A parameter that was not given
            // leaves nothing behind.
            std::size_t n = static_cast<std::size_t>(next - '0');
            if (n < parameters.size()) add(parameters[n]);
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
            // Text between two signs that holds a blank is no variable: "100% of 50%" comes out
            // unchanged. Only the sign is copied here, and the text after it is then read as
            // usual.
            if (!plain) {
                out += c;
                continue;
            }
            // The value goes in as it stands and is not searched for further "%" signs.
            if (const char* value = machine_.dos().getenv(name)) add(value);
            i = close;
        }
    }
    return out;
}

CommandInterpreter::Step CommandInterpreter::run_line(const std::string& raw,
                                                      const std::vector<std::string>& parameters) {
    // Substitution comes first, so a parameter can supply the command itself, an "@" or a label's
    // colon.
    std::string line = substitute(raw, parameters);
    // Blanks and "@" signs before the command, all in one pass.
    std::size_t start = 0;
    bool silent = false;
    while (start < line.size() && (is_blank(line[start]) || line[start] == '@')) {
        silent = silent || line[start] == '@';
        ++start;
    }
    line = trim(line.substr(start));
    // A label is a mark and no command, so it is neither shown nor run.
    if (line.empty() || line[0] == ':') return Step{};
    // Shown after substitution, with the parameters' values and without the leading blanks. An "@"
    // hides this one line and leaves echo_ alone.
    if (echo_ && !silent) print_line(prompt() + line);
    return run_command(line, false);
}

// Carries out one line that has been trimmed and filled in. Built-in words are tried before files,
// so a program named like one of them is not reached by that bare name.
CommandInterpreter::Step CommandInterpreter::run_command(const std::string& whole, bool called) {
    // "CALL CALL X" is "CALL X": every CALL before the command, in one pass.
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < whole.size() && !is_blank(whole[end])) ++end;
        // The word must be CALL and no more, so "CALLER" is left for the program search.
        if (end - start != 4 || !equal_ignoring_case(std::string_view(whole).substr(start, 4), "CALL")) break;
        called = true;
        start = end;
        while (start < whole.size() && is_blank(whole[start])) ++start;
    }
    // A CALL with nothing after it does nothing.
    if (start >= whole.size()) return Step{};
    const std::string line = whole.substr(start);

    std::string upper = upper_ascii(line);
    if (line.size() == 2 && line[1] == ':' && upper[0] >= 'A' && upper[0] <= 'Z') {
        if (drive_usable(upper[0])) machine_.dos().select_drive(static_cast<std::uint8_t>(upper[0] - 'A'));
        else print_line("Invalid drive");
        return Step{};
    }
    std::vector<std::string> words = split_words(line);
    // There is a first word, because the line is not empty and starts with a character that is not
    // blank.
    std::string first = upper_ascii(words[0]);
    if (first == "REM") return Step{};
    if (first == "M") return Step{LineEnd::restart, {}, {}};
    if (first == "PAUSE") return Step{pause(), {}, {}};
    if (starts_word(upper, "ECHO", "./")) {
        // The text is passed with its leading blank or joining character, which echo_command needs
        // to tell "ECHO." from "ECHO".
        echo_command(line.substr(4));
        return Step{};
    }
    if (starts_word(upper, "CHDIR", ".\\")) {
        change_directory(trim(line.substr(5)));
        return Step{};
    }
    if (starts_word(upper, "CD", ".\\")) {
        change_directory(trim(line.substr(2)));
        return Step{};
    }

    std::optional<Found> found = find_program(words[0]);
    if (!found) {
        print_line("Bad command or file name");
        return Step{};
    }
    // A program returns here whether it was called or not; CALL makes a difference for batch files
    // only.
    if (!found->batch) return Step{run_program(*found, words) ? LineEnd::next : LineEnd::quit, {}, {}};
    std::string path = found->dos_path;
    // The words as typed become the new file's parameters, so its %0 is the name in the line and
    // not the path found.
    return Step{called ? LineEnd::call : LineEnd::chain, std::move(path), std::move(words)};
}

// Looks for a command in the current directory, then along PATH, and last on the host. The order
// of folders weighs more than that of extensions: X.BAT in the current directory comes before
// X.COM in a PATH folder.
std::optional<CommandInterpreter::Found> CommandInterpreter::find_program(const std::string& word) const {
    // A pattern could match several files, so it names no program.
    if (word.find_first_of("*?") != std::string::npos) return std::nullopt;
    Dos& dos = machine_.dos();
    bool located = word.find_first_of(":\\/") != std::string::npos;

    std::vector<std::string> folders{""};
    // A word with a drive or folder says where the file is, so PATH is not read for it.
    if (!located) {
        const char* path = dos.getenv("PATH");
        std::string entries = path != nullptr ? path : "";
        std::size_t start = 0;
        // The loop runs once more when `start` equals the length, which takes care of an empty
        // PATH or one that ends in ";". Blank entries are dropped.
        while (start <= entries.size()) {
            std::size_t end = entries.find(';', start);
            if (end == std::string::npos) end = entries.size();
            std::string folder = trim(entries.substr(start, end - start));
            if (!folder.empty()) folders.push_back(folder);
            start = end + 1;
        }
    }
    for (const std::string& folder : folders) {
        // The name as typed goes first, so "X.COM" is found at once; "X" tries X, X.COM, X.EXE and
        // X.BAT in turn.
        for (const char* extension : {"", ".COM", ".EXE", ".BAT"}) {
            std::string dos_path = join_dos(folder, word + extension);
            std::optional<std::filesystem::path> host = dos.host_file(dos_path);
            if (!host) continue;
            // Batch files are told by their name alone, before the contents of the file are
            // classed.
            if (ends_with_bat(dos_path)) return Found{true, dos_path, *host};
            switch (classify_program_file(*host, dos_path)) {
                case ProgramFile::host: return Found{false, dos_path, *host};
                case ProgramFile::dos: return Found{false, dos_path, *host, true};
                // This kind ends the whole search as not found, while `other` lets it go on with
                // the next extension or folder.
                case ProgramFile::not_dos_exe: return std::nullopt;
                case ProgramFile::other: break;
            }
        }
    }
    if (located) return std::nullopt;
    // A program found this way has no DOS path; the empty string tells run_program to use the
    // host's file name.
    if (auto host = find_on_host_path(word, host_search_path())) return Found{false, std::string(), *host};
    return std::nullopt;
}

// Runs a program and waits for its result. The value is false only when the run asks to quit; an
// unusable current drive prints a message and lets the batch go on.
bool CommandInterpreter::run_program(const Found& found, const std::vector<std::string>& words) {
    char letter = static_cast<char>('A' + machine_.dos().current_drive());
    // The host program needs a real folder to start in, the one behind the current DOS directory.
    std::optional<std::filesystem::path> folder = machine_.dos().current_host_folder(letter);
    if (!drive_usable(letter) || !folder) {
        print_line("Invalid drive");
        return true;
    }
    std::vector<std::string> argv = words;
    // The program sees itself under its DOS path, or under its plain file name when it came from
    // the host's search path.
    argv[0] = found.dos_path.empty() ? found.host.filename().string() : found.dos_path;
    HostRun run = found.dos ? run_in_dosbox(machine_, found.dos_path, words)
                            : machine_.frontend().run_host_program(machine_, HostCommand{found.host, argv, *folder});
    last_status_ = run.status;
    return !run.quit;
}

void CommandInterpreter::echo_command(const std::string& text) {
    // Blanks alone ask for the setting. "ECHO." is not blank, so it falls to the next case and
    // prints an empty line.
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
    // The whole text must be ON or OFF: "ECHO on the way" is printed.
    if (word == "ON") echo_ = true;
    else if (word == "OFF") echo_ = false;
    else print_line(said);
}

void CommandInterpreter::change_directory(const std::string& argument) {
    Dos& dos = machine_.dos();
    char letter = static_cast<char>('A' + dos.current_drive());
    // A drive in the argument is the one tested and shown; without it the current drive counts.
    if (argument.size() >= 2 && argument[1] == ':') letter = upper_ascii(argument.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z' || !drive_usable(letter)) {
        print_line("Invalid drive");
        return;
    }
    // No folder was named, so the directory is only shown: "CD A:" changes neither drive nor
    // directory.
    if (argument.empty() || (argument.size() == 2 && argument[1] == ':')) {
        print_line(std::string(1, letter) + ":" + dos.current_directory(letter));
        return;
    }
    if (!dos.change_directory(argument)) print_line("Invalid directory");
}

CommandInterpreter::LineEnd CommandInterpreter::pause() {
    print("Press any key to continue . . .");
    LineEnd end = LineEnd::next;
    // The key itself is dropped, and a Ctrl-C ends the pause like another key. If the input runs
    // out or the user quits, `end` carries that up to run_batch.
    wait_key(end);
    print("\r\n");
    return end;
}

// A drive must be mapped and stand in neither list of the configuration, the one for missing disks
// and the one for device errors.
bool CommandInterpreter::drive_usable(char letter) const {
    const MachineConfig& config = machine_.config();
    return machine_.dos().is_mapped(letter) && config.no_disk_drives.find(letter) == std::string::npos &&
           config.device_error_drives.find(letter) == std::string::npos;
}

// The form is fixed, such as "C:\DOS>".
std::string CommandInterpreter::prompt() const {
    char letter = static_cast<char>('A' + machine_.dos().current_drive());
    return std::string(1, letter) + ":" + machine_.dos().current_directory(letter) + ">";
}

// The interpreter's messages and echoed lines pass through here, and so share DOS standard output
// with the programs it runs.
void CommandInterpreter::print(const std::string& text) { machine_.dos().write_stdout(text.data(), text.size()); }

void CommandInterpreter::print_line(const std::string& text) { print(text + "\r\n"); }

}  // namespace machine
