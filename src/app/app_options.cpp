/*
 * Turns the command's arguments into an AppOptions in one pass from left to right. Each option's
 * table row says whether it takes a value, and its take function stores that value in the shared
 * ParseState. The first refusal ends the parse. Drives without a disk are settled after the loop,
 * as they depend on all the drive options, in whatever order they came.
 */
#include "app/app_options.h"

#include <string_view>

#include "app/option_table.h"
#include "app/option_values.h"

namespace app {
namespace {

// A: has no disk unless it is mapped or given with --device-error (whose
// error would otherwise never show); letters given with --no-disk join it.
void finish_drives(ParseState& state) {
    machine::MachineConfig& config = state.options.machine;
    std::string no_disk;
    bool a_given = config.device_error_drives.find('A') != std::string::npos;
    for (const auto& drive : config.drives) a_given = a_given || drive.letter == 'A';
    if (!a_given) no_disk = "A";
    // Each letter is added once: with A: not given and the letters B, A, B, the result is "AB".
    for (char letter : state.no_disk_letters) {
        if (no_disk.find(letter) == std::string::npos) no_disk += letter;
    }
    config.no_disk_drives = no_disk;
}

machine::HostError refused(std::string message) { return machine::HostError{std::move(message)}; }

}  // namespace

machine::Expected<AppOptions> parse_options(const std::vector<std::string>& args) {
    ParseState state;
    std::size_t at = 0;
    while (at < args.size()) {
        std::string_view arg = args[at++];
        if (arg == "--") {
            state.options.program_arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
            break;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inline_value;
        // Only the first "=" splits, so "--name=a=b" gives the value "a=b". Arguments with a
        // single dash are not split.
        if (auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            inline_value = arg.substr(equals + 1);
        }
        const OptionRow* row = find_option(name);
        if (row == nullptr) {
            if (arg.starts_with("-")) return refused(std::string(name) + ": unknown option (see --help)");
            return refused("unexpected argument \"" + std::string(arg) + "\": the program's own arguments go after --");
        }
        std::string_view value;
        if (row->kind == ValueKind::none) {
            if (inline_value) return refused(std::string(name) + ": takes no value");
        } else if (inline_value) {
            value = *inline_value;
        } else if (row->kind == ValueKind::optional_file) {
            // A following argument that starts with "-" is left as the next option and the value
            // stays empty; such a file name needs the "=" form. A required value, below, takes the
            // next argument whatever it starts with.
            if (at < args.size() && !args[at].starts_with("-")) value = args[at++];
        } else if (at < args.size()) {
            value = args[at++];
        } else {
            return refused(std::string(name) + ": needs a value: " + value_takes(*row));
        }
        if (row->kind == ValueKind::word && !is_one_of_words(*row, value)) return refused(bad_value(*row, value));
        if (std::optional<std::string> error = row->take(state, *row, value)) return refused(std::move(*error));
    }
    finish_drives(state);
    return std::move(state.options);
}

}  // namespace app
