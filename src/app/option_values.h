/*
 * Declares the functions that the rows of the option table point to, and the helper that words
 * their refusals. They share the TakeOption signature: the caller passes the parse state, the
 * option's row and the value's text, and gets back nothing on success or a message to show. The
 * header needs option_table.h for those types, while option_table.cpp includes this one to fill
 * its rows.
 */
#pragma once
// The functions that take each option's value into the parse, named after
// their options; the table in option_table.cpp says which option uses which.

#include <optional>
#include <string>
#include <string_view>

#include "app/option_table.h"

namespace app {

// "--model: takes 0, 95, 100 or 200 (got \"7\")"
std::string bad_value(const OptionRow& row, std::string_view value);

// The signature has to stay exactly that of TakeOption, or the table's rows no longer compile.
// This one may be called repeatedly, once for each drive letter.
std::optional<std::string> take_drive(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_no_disk(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_device_error(ParseState& state, const OptionRow& row, std::string_view value);
// Expects a value that is_one_of_words has accepted, as do take_model, take_display and
// take_terminal_method; none of them refuses a word for being absent from the row.
std::optional<std::string> take_host(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_model(ParseState& state, const OptionRow& row, std::string_view value);
// A flag keeps the unused `value` parameter so that one pointer type fits every row.
std::optional<std::string> take_no_graphics_services(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_program(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_env(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_clock(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_alarm(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_calendar(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_calendar_starts(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_memory(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_dosbox(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_dosbox_conf(ParseState& state, const OptionRow& row, std::string_view value);
// Adds to the same `drive_space` list as take_disk_free, and neither looks for an earlier entry
// for the drive.
std::optional<std::string> take_disk_full(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_disk_free(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_read_fault(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_display(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_terminal_method(ParseState& state, const OptionRow& row, std::string_view value);
// Shares one slot with take_keys_file, so whichever of the two comes second is refused.
std::optional<std::string> take_keys(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_keys_file(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_screenshot(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_record(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_scale(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_palette(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_lcd_grid(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_screenshot_dir(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_keys_by_position(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_once(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_quiet(ParseState& state, const OptionRow& row, std::string_view value);
// Accepts an empty value, which stands for --check without a file name.
std::optional<std::string> take_check(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_new_drive(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_help(ParseState& state, const OptionRow& row, std::string_view value);
std::optional<std::string> take_version(ParseState& state, const OptionRow& row, std::string_view value);

}  // namespace app
