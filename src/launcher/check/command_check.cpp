/*
 * Predicts what choosing a command would run into and reports it as warnings, without running
 * anything. The value is cut with the launch's own cut_fields, trim_field and
 * parse_display_option, so the checker sees the same fields as the launch. Checks of the text come
 * first; those of the folder and program follow only when an environment is given. A missing
 * command or an unusable folder ends the checks, since the launch would get no further either.
 */
#include "launcher/check/command_check.h"

#include <vector>

#include "config/char_class.h"
#include "launch/command_fields.h"
#include "launcher/check/check_environment.h"

namespace launcher {
namespace {

using config::Severity;

// Takes one optional sign, then at least one digit and nothing else: "+1" passes, "-", "" and "1x"
// do not. parse_display_option stops quietly at the first other character, so it cannot tell "1x"
// from "1".
bool is_plain_digits(const std::string& text) {
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > digits && i == text.size();
}

std::string first_word(const char* command) {
    while (config::is_space(*command)) ++command;
    std::string word;
    for (; *command != '\0' && !config::is_space(*command); ++command) word.push_back(config::upper_char(*command));
    return word;
}

std::string drive_of(const std::string& directory) {
    if (directory.size() >= 2 && directory[1] == ':') return std::string(1, config::upper_char(directory[0])) + ":";
    return "the current drive";
}

}  // namespace

void check_command(const config::ScannedEntry& entry, const std::string& what, const std::string& separators,
                   const CheckEnvironment* environment, config::Diagnostics& out) {
    const std::string value = entry.value();
    // cut_fields writes into its text and needs a final NUL, so it gets a copy. The fields stay
    // pointers into that copy, which must live until the last place_of call.
    std::vector<char> text(value.begin(), value.end());
    text.push_back('\0');
    const launch::CommandFields fields = launch::cut_fields(text.data(), separators.c_str());
    // An entry without a value has no value position, so its warnings point at the name.
    const std::size_t value_begin = entry.has_value() ? entry.line->parsed.value_begin : entry.line->parsed.name_begin;
    auto place_of = [&](const char* field) {
        // A field's distance from the start of the copy equals its distance from the start of the
        // value, as cutting in place moves no characters.
        return entry.line->place_of(value_begin + static_cast<std::size_t>(field - text.data()));
    };
    const config::FilePlace value_place = entry.line->place_of(value_begin);

    if (launch::is_blank(fields.field[0])) {
        out.push_back({Severity::warning, value_place,
                       what + " has no command: choosing it shows \"Missing Command Parameter\"", "", value_place});
        return;
    }
    std::string directory;
    config::FilePlace directory_place = value_place;
    // A field of blanks trims to an empty string and counts as no folder: the folder check is
    // skipped and the program is looked up from the start directory.
    if (fields.field[1] != nullptr) {
        const char* trimmed = launch::trim_field(fields.field[1]);
        directory = trimmed;
        directory_place = place_of(trimmed);
    }
    if (fields.field[1] != nullptr && fields.field[2] != nullptr) {
        const char* option = launch::trim_field(fields.field[2]);
        const std::int16_t mode = *option != '\0' ? launch::parse_display_option(option) : std::int16_t{0};
        // "7" is plain but out of range and acts as 0; "1x" is not plain, yet parses to 1 and acts
        // as 1. Both are warned about, with the effect they really have.
        if (*option != '\0' && (!is_plain_digits(option) || mode < 0 || mode > 2)) {
            const int acts_as = mode == 1 || mode == 2 ? mode : 0;
            out.push_back({Severity::warning, place_of(option),
                           "unknown display option " + config::quoted(option) + " of " + what + ": it acts as " +
                               std::to_string(acts_as),
                           "0: back to the menu at once; 1: pause before and after the command; 2: keep the screen "
                           "in graphics mode",
                           place_of(option)});
        }
    }
    if (environment == nullptr) return;

    if (!directory.empty()) {
        // Each state but present returns: looking up the program from a folder that cannot be
        // entered would only add a misleading second warning.
        switch (environment->folder_state(directory)) {
            case FolderState::present: break;
            case FolderState::missing:
                out.push_back({Severity::warning, directory_place,
                               "working folder " + config::quoted(directory) + " of " + what +
                                   " does not exist: choosing it shows \"Unable to change Directory:\"",
                               "", directory_place});
                return;
            case FolderState::drive_not_mapped:
                out.push_back({Severity::warning, directory_place,
                               "drive " + drive_of(directory) + " of " + what + " is not mapped",
                               "map it with --drive " + drive_of(directory).substr(0, 1) + "=FOLDER", directory_place});
                return;
            case FolderState::drive_unusable:
                out.push_back({Severity::warning, directory_place,
                               "drive " + drive_of(directory) + " of " + what + " has no disk or fails", "",
                               directory_place});
                return;
        }
    }
    // Only the first word names the program; its arguments are not checked.
    const std::string word = first_word(fields.field[0]);
    if (!environment->program_found(word, directory)) {
        const config::FilePlace place = place_of(fields.field[0]);
        out.push_back(
            {Severity::warning, place,
             "command " + config::quoted(word) + " of " + what + " is found neither on the drives nor on the host PATH",
             "running it would say \"Bad command or file name\"", place});
    } else if (environment->dos_program_without_dosbox(word, directory)) {
        const config::FilePlace place = place_of(fields.field[0]);
        out.push_back({Severity::warning, place,
                       "command " + config::quoted(word) + " of " + what +
                           " is a DOS program, and DOSBox, which runs it, is not installed",
                       "install the package dosbox (or name another DOSBox with --dosbox)", place});
    }
}

}  // namespace launcher
