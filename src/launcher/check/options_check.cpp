/*
 * Checks the [Options] section against a table of the options the program reads. An exact key has
 * its value checked according to its kind, a key that differs only by case gets the right
 * spelling, and any other key is reported as unknown. Sections whose names come near [Options] are
 * reported first, whether or not the real one exists. The separators found here also serve the
 * menu checks, which cut their commands with them.
 */
#include <array>
#include <cstring>

#include "config/char_class.h"
#include "config/string_object.h"
#include "launcher/check/command_check.h"
#include "launcher/check/menu_check.h"
#include "launcher/check/near_names.h"
#include "launcher/launcher_state.h"
#include "launcher/options.h"

namespace launcher {
namespace {

using config::Diagnostic;
using config::Severity;

constexpr const char* OPTIONS_SECTION = "Options";

enum class OptionKind : std::uint8_t { separator, command, number };

// A key as the program spells it. The kind picks the check that check_value() makes of its value.
struct KnownOption {
    const char* key = "";
    OptionKind kind = OptionKind::number;
};

constexpr std::array<KnownOption, 5> KNOWN_OPTIONS = {{
    {"separator", OptionKind::separator},
    {"SysMgr", OptionKind::command},
    {"DosAlarms", OptionKind::number},
    {"MaxDosAlarms", OptionKind::number},
    {"Remember", OptionKind::number},
}};

constexpr const char* KNOWN_LIST = "separator, SysMgr, DosAlarms, MaxDosAlarms and Remember";

// The lengths are compared first, so the loop cannot run past the end of either text.
bool same_ignoring_case(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (config::upper_char(a[i]) != config::upper_char(b[i])) return false;
    }
    return true;
}

// Blanks, an optional sign and at least one digit, and nothing after them.
bool is_plain_number(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && config::is_space(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Remembers where the digits begin, so that a lone sign or an empty text fails: " +1" passes,
    // while "-", "" and "1 " do not.
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > digits && i == text.size();
}

// Without "=" there is no value to point at, so the place is that of the key.
config::FilePlace value_place(const config::ScannedEntry& entry) {
    return entry.line->place_of(entry.has_value() ? entry.line->parsed.value_begin : entry.line->parsed.name_begin);
}

void check_value(const config::ScannedEntry& entry, const KnownOption& option, const CheckSettings& settings,
                 const std::string& separators, config::Diagnostics& out) {
    const std::string value = entry.value();
    const config::FilePlace place = value_place(entry);
    // This comes before the kinds are told apart: with no "=" there is no written value to judge,
    // and one finding is enough.
    if (!entry.has_value()) {
        out.push_back(
            {Severity::warning, place,
             "option " + config::quoted(option.key) + " has no \"=\": the program takes the key itself as its value",
             "write " + std::string(option.key) + "=VALUE", place});
        return;
    }
    switch (option.kind) {
        case OptionKind::separator:
            if (value == config::EMPTY_VALUE) {
                out.push_back({Severity::warning, place,
                               "an empty separator is a space: commands are cut into fields at every space",
                               "give the character that separates command, directory and display option, such as |",
                               place});
            }
            break;
        case OptionKind::number:
            if (!is_plain_number(value)) {
                // The text goes through parse_decimal(), so the message can tell what the value
                // reads as: zero is shown as off, any other number as on.
                const int reads = parse_decimal(value.c_str());
                out.push_back({Severity::warning, place,
                               "unknown value " + config::quoted(value) + " of " + option.key + ": it reads as " +
                                   std::to_string(reads) + (reads == 0 ? " (off)" : " (on)"),
                               "write 0 for off or 1 for on", place});
            }
            break;
        case OptionKind::command:
            // The value is a command like that of a menu entry, so it gets the same check with the
            // same separators.
            check_command(entry, "the SysMgr option", separators, settings.environment, out);
            break;
    }
}

}  // namespace

// The first entry with the key "separator" in exact case decides, and later ones are not looked
// at. Without such an entry, or without the section, the default applies.
std::string field_separators_of(const config::IniScan& scan) {
    const config::ScannedSection* options = scan.find_section(OPTIONS_SECTION);
    if (options != nullptr) {
        for (const config::ScannedEntry& entry : options->entries) {
            if (entry.key() == "separator") return entry.value();
        }
    }
    return DEFAULT_SEPARATOR;
}

void check_options(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out) {
    for (const NearName& near : NearNames(scan).of(OPTIONS_SECTION)) {
        const config::FilePlace place = near.section->header->place;
        out.push_back({Severity::warning, place,
                       "section " + config::section_text(near.section->name) +
                           " is not read: the program reads [Options], case included",
                       "write [Options]", place});
    }
    const config::ScannedSection* options = scan.find_section(OPTIONS_SECTION);
    if (options == nullptr) return;
    // Fetched before the loop because SysMgr may stand above separator in the file, and its
    // command needs the separators already.
    const std::string separators = field_separators_of(scan);
    for (const config::ScannedEntry& entry : options->entries) {
        const std::string key = entry.key();
        const config::FilePlace place = entry.line->place_of(entry.line->parsed.name_begin);
        // An exact key matches both tests, so both pointers are set and known has to be asked
        // first. For "remember" only other_case is set, and it gives the spelling "Remember" for
        // the message.
        const KnownOption* known = nullptr;
        const KnownOption* other_case = nullptr;
        for (const KnownOption& option : KNOWN_OPTIONS) {
            if (key == option.key) known = &option;
            if (same_ignoring_case(key, option.key)) other_case = &option;
        }
        if (known != nullptr) {
            check_value(entry, *known, settings, separators, out);
        } else if (other_case != nullptr) {
            out.push_back({Severity::warning, place,
                           "option " + config::quoted(key) + " is not read: the program reads " +
                               config::quoted(other_case->key) + ", case included",
                           "write " + std::string(other_case->key), place});
        } else {
            out.push_back({Severity::warning, place, "unknown option " + config::quoted(key),
                           std::string("the options are ") + KNOWN_LIST, place});
        }
    }
}

}  // namespace launcher
