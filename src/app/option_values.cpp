/*
 * Turns the text of option values into settings in the ParseState. Small parsers at the top return
 * nullopt for text they cannot read, and the take functions turn that into a message built from
 * the option's row. A take function returns nullopt when the value was accepted, and it checks
 * before it stores, so a refusal leaves the state as it was. Repeating an option has no single
 * meaning: some append to a list, some overwrite, and a second mapping of a drive or a second key
 * script is refused.
 */
#include "app/option_values.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <filesystem>

#include "frontends/kit/key_script.h"
#include "machine/regular_files.h"

namespace app {
namespace {

using Taken = std::optional<std::string>;

// Accepts exactly one letter and returns it in upper case, so that "c" and "C" count as the same
// drive in the comparisons made later. "C:" is refused because it has two characters.
std::optional<char> drive_letter(std::string_view text) {
    // The cast is needed because std::isalpha is undefined for negative values, which bytes above
    // 0x7F have where char is signed.
    if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// Reads one to nine characters as a decimal number. The limit of nine keeps every accepted value,
// at most 999999999, within a 32-bit int; leading zeros count towards it.
std::optional<int> whole_number(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character that is no digit, so the test on
    // `end` is what refuses "12kb". It does read a minus sign, hence the test for negative values.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, since it indexes the array unchecked. February 2024 gives 29
// and February 2023 gives 28.
int days_in_month(int year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : DAYS[month - 1];
}

// "YYYY-MM-DD HH:MM" with ":SS" when `with_seconds`; DOS dates run 1980..2099.
std::optional<machine::CalendarTime> calendar_time(std::string_view text, bool with_seconds) {
    // In the pattern a 'd' stands for a digit and any other character for itself.
    std::string_view pattern = with_seconds ? "dddd-dd-dd dd:dd:dd" : "dddd-dd-dd dd:dd";
    // Equal lengths let the loop index both texts with the same `i`.
    if (text.size() != pattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return std::nullopt;
    }
    // Dereferencing without a test is sound here: the loop has shown that these positions hold
    // digits, and no field is longer than four of them.
    auto field = [&](std::size_t at, std::size_t length) { return *whole_number(text.substr(at, length)); };
    machine::CalendarTime time;
    time.year = field(0, 4);
    time.month = field(5, 2);
    time.day = field(8, 2);
    time.hour = field(11, 2);
    time.minute = field(14, 2);
    time.second = with_seconds ? field(17, 2) : 0;
    // The month has to be checked before the next line passes it to days_in_month.
    if (time.year < 1980 || time.year > 2099 || time.month < 1 || time.month > 12) return std::nullopt;
    if (time.day < 1 || time.day > days_in_month(time.year, time.month)) return std::nullopt;
    // No lower bounds are needed, as two digits cannot make a negative number. Hour 24 and second
    // 60 are refused.
    if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
    return time;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Judges the name alone and touches no file. The extension may be in either case but needs a
// character other than a slash before it: "out/a.GIF" passes, ".gif" and "out/.gif" do not.
bool is_gif_file_name(std::string_view name) {
    // Also keeps size() - 4 and size() - 5 below from wrapping round.
    if (name.size() <= 4) return false;
    std::string extension = upper(name.substr(name.size() - 4));
    return extension == ".GIF" && name[name.size() - 5] != '/';
}

bool has_control_character(std::string_view text) {
    for (char c : text) {
        // Without the cast, bytes above 0x7F would be negative where char is signed, and UTF-8
        // text would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Uses the string as a set of upper-case letters: giving "c" and then "C" leaves one 'C', and the
// repeat is no error.
Taken add_letter(std::string& letters, const OptionRow& row, std::string_view value) {
    auto letter = drive_letter(value);
    if (!letter) return bad_value(row, value);
    if (letters.find(*letter) == std::string::npos) letters += *letter;
    return std::nullopt;
}

// X=NUMBER as a letter and a count of bytes.
std::optional<std::pair<char, std::uint64_t>> drive_and_bytes(std::string_view value) {
    // Each step runs only if the one before it succeeded, so `equals + 1` is never computed from
    // npos. "c=1000" gives 'C' and 1000; "=1000" and "C=" are refused.
    std::size_t equals = value.find('=');
    auto letter = equals == std::string_view::npos ? std::nullopt : drive_letter(value.substr(0, equals));
    auto bytes = letter ? whole_number(value.substr(equals + 1)) : std::nullopt;
    if (!bytes) return std::nullopt;
    return std::pair{*letter, static_cast<std::uint64_t>(*bytes)};
}

Taken take_time(std::optional<machine::CalendarTime>& slot, bool with_seconds, const OptionRow& row,
                std::string_view value) {
    auto time = calendar_time(value, with_seconds);
    if (!time) return bad_value(row, value);
    slot = *time;
    return std::nullopt;
}

// `key_source` doubles as the mark that a script was given, so --keys and --keys-file exclude each
// other and themselves, even if the first script was empty.
Taken take_key_source(AppOptions& options, KeySource source, const OptionRow& row, std::string_view value) {
    if (options.key_source != KeySource::none)
        return std::string(row.name) + ": only one key script may be given (--keys or --keys-file, once)";
    options.key_source = source;
    options.keys = std::string(value);
    return std::nullopt;
}

}  // namespace

// For --memory 2000 the result is: --memory: takes a whole number of kilobytes from 0 to 1024 (got
// "2000").
std::string bad_value(const OptionRow& row, std::string_view value) {
    std::string message(row.name);
    message += ": takes ";
    message += value_takes(row);
    message += " (got \"";
    message.append(value);
    message += "\")";
    return message;
}

Taken take_drive(ParseState& state, const OptionRow& row, std::string_view value) {
    std::size_t equals = value.find('=');
    // One test covers a missing '=', an empty letter and a longer name, and it guarantees the two
    // characters that substr(2) needs.
    if (equals != 1) return bad_value(row, value);
    auto letter = drive_letter(value.substr(0, 1));
    std::filesystem::path folder(value.substr(2));
    std::error_code error;
    // The overload with an error code returns false for a folder that cannot be examined, where
    // the other would throw.
    if (!letter || folder.empty() || !std::filesystem::is_directory(folder, error)) return bad_value(row, value);
    auto& drives = state.options.machine.drives;
    for (const auto& drive : drives) {
        if (drive.letter == *letter)
            return std::string(row.name) + ": drive " + std::string(1, *letter) + ": is given more than once";
    }
    // Stored as an absolute path, so that the mapping no longer depends on the current folder.
    drives.push_back(machine::DriveMapping{*letter, std::filesystem::absolute(folder, error)});
    // Makes add_default_drive leave out the demo drive, which would otherwise be put in as C:.
    if (*letter == 'C') state.options.drive_c_given = true;
    return std::nullopt;
}

// The letters wait in the parse state, outside the options, because a --drive for the same letter
// may still follow.
Taken take_no_disk(ParseState& state, const OptionRow& row, std::string_view value) {
    return add_letter(state.no_disk_letters, row, value);
}

Taken take_device_error(ParseState& state, const OptionRow& row, std::string_view value) {
    return add_letter(state.options.machine.device_error_drives, row, value);
}

Taken take_host(ParseState& state, const OptionRow&, std::string_view value) {
    machine::HostPicture& host = state.options.machine.host;
    // Compares only the first two words; anything else becomes maxdos, so the value must have been
    // checked against the row's words before.
    if (value == "dos") host = machine::HostPicture::dos;
    else if (value == "sysmgr") host = machine::HostPicture::sysmgr;
    else host = machine::HostPicture::maxdos;
    return std::nullopt;
}

// Converts the number but does not compare it with the row's words: a 7 would be stored if it got
// this far.
Taken take_model(ParseState& state, const OptionRow& row, std::string_view value) {
    auto model = whole_number(value);
    if (!model) return bad_value(row, value);
    state.options.machine.model = *model;
    return std::nullopt;
}

Taken take_no_graphics_services(ParseState& state, const OptionRow&, std::string_view) {
    state.options.machine.graphics_services = false;
    return std::nullopt;
}

Taken take_program(ParseState& state, const OptionRow& row, std::string_view value) {
    // Up to 127 characters pass. Whether the program exists is not looked at; run_quolex_command
    // passes this path on as the first program argument.
    if (value.empty() || value.size() > 127 || has_control_character(value) ||
        value.find(' ') != std::string_view::npos)
        return bad_value(row, value);
    state.options.machine.program_path = std::string(value);
    return std::nullopt;
}

Taken take_env(ParseState& state, const OptionRow& row, std::string_view value) {
    std::size_t equals = value.find('=');
    // Only the first '=' separates, so "A=b=c" sets A to "b=c", and "A=" sets it to an empty
    // value.
    if (equals == 0 || equals == std::string_view::npos || has_control_character(value)) return bad_value(row, value);
    std::string name = upper(value.substr(0, equals));
    std::string setting(value.substr(equals + 1));
    // A given name replaces the default of the same name; the others stay.
    auto& environment = state.options.machine.environment;
    // The binding is by reference, so the assignment changes the list itself. The name was put in
    // upper case above, so "path=C:\\X" replaces PATH.
    for (auto& [existing, existing_value] : environment) {
        if (existing == name) {
            existing_value = setting;
            return std::nullopt;
        }
    }
    environment.emplace_back(name, setting);
    return std::nullopt;
}

// Seconds are required here and refused by --alarm: "1995-01-01 12:00" suits only the latter.
Taken take_clock(ParseState& state, const OptionRow& row, std::string_view value) {
    return take_time(state.options.machine.clock_start, true, row, value);
}

Taken take_alarm(ParseState& state, const OptionRow& row, std::string_view value) {
    return take_time(state.options.machine.alarm, false, row, value);
}

// Each use adds one more path; the file or folder itself is not opened here.
Taken take_calendar(ParseState& state, const OptionRow& row, std::string_view value) {
    if (value.empty()) return bad_value(row, value);
    state.options.machine.calendars.emplace_back(value);
    return std::nullopt;
}

Taken take_calendar_starts(ParseState& state, const OptionRow&, std::string_view) {
    state.options.machine.calendar_starts = true;
    return std::nullopt;
}

Taken take_memory(ParseState& state, const OptionRow& row, std::string_view value) {
    auto kb = whole_number(value);
    if (!kb || *kb > 1024) return bad_value(row, value);
    state.options.machine.memory_kb = static_cast<std::uint32_t>(*kb);
    return std::nullopt;
}

Taken take_dosbox(ParseState& state, const OptionRow& row, std::string_view value) {
    if (value.empty() || has_control_character(value)) return bad_value(row, value);
    // DOSBox runs in a folder of its own: a path given from here is made whole.
    const bool path = value.find('/') != std::string_view::npos;
    // Only a value with a slash counts as a path: "./dosbox" is made absolute, while plain
    // "dosbox" is stored unchanged.
    state.options.machine.dosbox_program = path ? std::filesystem::absolute(value).string() : std::string(value);
    return std::nullopt;
}

Taken take_dosbox_conf(ParseState& state, const OptionRow& row, std::string_view value) {
    // DOSBox would wait on a FIFO for ever, before it runs anything.
    const std::string file(value);
    // Being readable is not enough, since a folder or a FIFO can be readable too; a non-empty
    // answer from not_regular refuses those.
    if (value.empty() || access(file.c_str(), R_OK) != 0 ||
        !machine::not_regular(file, machine::LastLink::follow).empty())
        return bad_value(row, value);
    state.options.machine.dosbox_conf = std::filesystem::absolute(value);
    return std::nullopt;
}

Taken take_disk_full(ParseState& state, const OptionRow& row, std::string_view value) {
    auto letter = drive_letter(value);
    if (!letter) return bad_value(row, value);
    // A full disk is stored as a drive with 0 bytes free, just as --disk-free X=0 would be.
    state.options.machine.drive_space.push_back({*letter, 0});
    return std::nullopt;
}

Taken take_disk_free(ParseState& state, const OptionRow& row, std::string_view value) {
    auto drive = drive_and_bytes(value);
    if (!drive) return bad_value(row, value);
    state.options.machine.drive_space.push_back({drive->first, drive->second});
    return std::nullopt;
}

Taken take_read_fault(ParseState& state, const OptionRow& row, std::string_view value) {
    auto drive = drive_and_bytes(value);
    if (!drive) return bad_value(row, value);
    state.options.machine.read_faults.push_back({drive->first, drive->second});
    return std::nullopt;
}

// As in take_host, the last branch catches every other value, so the word must have been checked
// before.
Taken take_display(ParseState& state, const OptionRow&, std::string_view value) {
    DisplayKind& display = state.options.display;
    if (value == "auto") display = DisplayKind::auto_choice;
    else if (value == "window") display = DisplayKind::window;
    else if (value == "terminal") display = DisplayKind::terminal;
    else display = DisplayKind::none;
    return std::nullopt;
}

Taken take_terminal_method(ParseState& state, const OptionRow&, std::string_view value) {
    state.options.terminal_method = std::string(value);
    return std::nullopt;
}

// An empty script is accepted and still counts as given, which also turns off the findings at
// startup in run_quolex_command.
Taken take_keys(ParseState& state, const OptionRow& row, std::string_view value) {
    return take_key_source(state.options, KeySource::text, row, value);
}

Taken take_keys_file(ParseState& state, const OptionRow& row, std::string_view value) {
    // An empty name is reported only if no script was given before; otherwise the message about a
    // second script takes precedence.
    if (state.options.key_source == KeySource::none && value.empty()) return bad_value(row, value);
    // The file is opened later, by key_script_text, so a missing one is not noticed here.
    return take_key_source(state.options, value == "-" ? KeySource::standard_input : KeySource::file, row, value);
}

Taken take_screenshot(ParseState& state, const OptionRow& row, std::string_view value) {
    if (!frontends::is_screenshot_file_name(value)) return bad_value(row, value);
    state.options.screenshot_file = std::string(value);
    return std::nullopt;
}

Taken take_record(ParseState& state, const OptionRow& row, std::string_view value) {
    if (!is_gif_file_name(value)) return bad_value(row, value);
    state.options.record_file = std::string(value);
    return std::nullopt;
}

Taken take_once(ParseState& state, const OptionRow&, std::string_view) {
    state.options.once = true;
    return std::nullopt;
}

Taken take_quiet(ParseState& state, const OptionRow&, std::string_view) {
    state.options.quiet = true;
    return std::nullopt;
}

// The flag is separate from the file name because --check may come without one, and then
// `check_file` is empty.
Taken take_check(ParseState& state, const OptionRow&, std::string_view value) {
    state.options.check = true;
    state.options.check_file = std::string(value);
    return std::nullopt;
}

Taken take_new_drive(ParseState& state, const OptionRow& row, std::string_view value) {
    // run_quolex_command takes an empty `new_drive` to mean that the option was not given, so an
    // empty name cannot be let through.
    if (value.empty()) return bad_value(row, value);
    state.options.new_drive = std::string(value);
    return std::nullopt;
}

Taken take_help(ParseState& state, const OptionRow&, std::string_view) {
    state.options.help = true;
    return std::nullopt;
}

Taken take_version(ParseState& state, const OptionRow&, std::string_view) {
    state.options.version = true;
    return std::nullopt;
}

}  // namespace app
