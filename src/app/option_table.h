#pragma once
// The `quolex` command's options, one row each. Parsing, --help, the manual
// page and the shell completions all read this table; a new option is a new
// row here (and, when it takes a value, the function that takes it).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/app_options.h"

namespace app {

// What an option's value is, so that the parser, the completions and the
// messages can treat alike the options that take alike values.
enum class ValueKind : std::uint8_t {
    none,           // a flag: no value
    word,           // one of the row's `words`, exactly
    drive,          // a drive letter A to Z
    drive_folder,   // X=DIR: a drive letter and a host folder
    drive_number,   // X=NUMBER: a drive letter and a whole number
    number,         // a whole number
    text,           // anything; the row's function says what it accepts
    file,           // a host file name
    folder,         // a host folder
    optional_file,  // a host file name, or none: the next argument is taken
                    // only when it does not start with '-'
};

// The headings --help and the manual page list the options under, in this order.
enum class OptionGroup : std::uint8_t { machine, faults, display, information };
inline constexpr OptionGroup OPTION_GROUPS[] = {OptionGroup::machine, OptionGroup::faults, OptionGroup::display,
                                                OptionGroup::information};

// Values seen so far that only make sense once every option is read.
struct ParseState {
    AppOptions options;
    std::string no_disk_letters;  // given with --no-disk, upper case
};

struct OptionRow;

// Takes an option's value into `state` (the value is empty for a flag);
// the message when the value cannot be used.
using TakeOption = std::optional<std::string> (*)(ParseState& state, const OptionRow& row, std::string_view value);

struct OptionRow {
    std::string_view name;        // "--drive"
    std::string_view short_name;  // "-h", or empty
    ValueKind kind = ValueKind::none;
    std::string_view value_name;     // "X=DIR" as shown; for a word, empty: the words
    std::string_view takes;          // what the value must be; for a word, empty: the words
    std::string_view help;           // what it does, one paragraph
    std::string_view default_value;  // empty: nothing to show
    std::string_view words;          // for a word: the accepted values, separated by spaces; for
                                     // another kind: values the completions offer
    OptionGroup group = OptionGroup::machine;
    TakeOption take = nullptr;
};

std::span<const OptionRow> option_table();

// The row named `name` (long or short name), if any.
const OptionRow* find_option(std::string_view name);

// What the value is shown as in --help and the manual: "X=DIR", "dos|sysmgr|maxdos".
std::string shown_value_name(const OptionRow& row);

// What the value must be, for messages: "dos, sysmgr or maxdos".
std::string value_takes(const OptionRow& row);

// True when `value` is one of a word row's words.
bool is_one_of_words(const OptionRow& row, std::string_view value);

// The heading a group is listed under.
std::string_view group_title(OptionGroup group);

}  // namespace app
