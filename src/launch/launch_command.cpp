#include "launch/launch_command.h"

#include <cstring>

#include "config/text_buffer.h"
#include "launch/arg_table.h"
#include "launch/batch_expander.h"
#include "launch/command_fields.h"
#include "launch/launch_state.h"
#include "launch/path_pieces.h"
#include "launch/text_chars.h"
#include "machine/host/launch_protocol.h"
#include "platform/dos_services.h"
#include "platform/dos_text_file.h"
#include "platform/palmtop_bios.h"
#include "toolkit/error_box.h"

namespace launch {

namespace {

constexpr std::uint8_t CTRL_OR_ALT_HELD = 0x0C;

// Selects the drive and directory of field 2; false after showing why not.
bool enter_directory(char* field) {
    char* path = field;
    if (field[0] != '\0' && field[1] == ':') {
        const int drive = to_upper_ascii(field[0]) - 'A';
        // A letter below the count that names no drive leaves the current
        // drive as it was: the path would then be taken on the wrong drive.
        const bool legal = drive >= 0 && drive < platform::dos_select_drive(static_cast<std::uint8_t>(drive)) &&
                           platform::dos_current_drive() == drive;
        if (!legal) {
            toolkit::show_error("Illegal Drive Parameter:", field);
            return false;
        }
        path = field + 2;
    }
    if (*path != '\0' && !platform::dos_change_directory(path)) {
        toolkit::show_error("Unable to change Directory:", path);
        return false;
    }
    return true;
}

bool names_batch_file(const char* word) {
    const std::size_t length = std::strlen(word);
    return length > 4 && std::strcmp(word + length - 4, ".BAT") == 0;
}

// Line 3 of the launch batch file: the command, or the copied batch file.
bool write_command(platform::TextWriter& batch) {
    const ArgTable& args = arg_table();
    char* word = args.entries[0];
    for (char* p = word; *p != '\0'; ++p) *p = to_upper_ascii(*p);
    if (names_batch_file(word)) return expand_batch(word, batch) != 0;
    for (int i = 0; i < args.count; ++i) {
        if (i > 0) batch.write(" ", 1);
        batch.write(args.entries[i]);
    }
    batch.write("\n", 1);
    return true;
}

// The lines that bring the wrapper back to the launcher's own place and
// start the menu again.
void write_return_lines(platform::TextWriter& batch, const char* program_path) {
    char* buffer = config::text_buffer();
    const PathPieceBuffers pieces{buffer + config::DRIVE_PIECE_OFFSET, buffer + config::DIR_PIECE_OFFSET,
                                  buffer + config::NAME_PIECE_OFFSET};
    const PathPiecesFound found = split_path(program_path, pieces);
    if (found.drive) {
        batch.write(pieces.drive);
        batch.write("\n", 1);
    }
    if (found.dir) {
        std::size_t length = std::strlen(pieces.dir);
        if (length > 1 && is_path_separator(pieces.dir[length - 1])) --length;
        batch.write("cd ", 3);
        batch.write(pieces.dir, length);
        batch.write("\n", 1);
    }
    batch.write("m\n", 2);
}

void wait_for_ctrl_and_alt_release() {
    while ((platform::bios_keyboard_status() & CTRL_OR_ALT_HELD) != 0) {
    }
}

}  // namespace

std::int16_t launch_command() {
    LaunchState& state = launch_state();
    char* text = config::text_buffer();
    text[config::TEXT_BUFFER_SIZE - 1] = '\0';

    const CommandFields fields = cut_fields(text, state.field_separators);
    char* command = fields.field[0];
    if (is_blank(command)) {
        toolkit::show_error("Missing Command Parameter", nullptr);
        return 0;
    }
    if (fields.field[1] != nullptr) {
        char* directory = trim_field(fields.field[1]);
        if (*directory != '\0' && !enter_directory(directory)) return 0;
    }
    state.pause_mode = 0;
    if (fields.field[1] != nullptr && fields.field[2] != nullptr) {
        const char* option = trim_field(fields.field[2]);
        if (*option != '\0') state.pause_mode = parse_display_option(option);
    }
    split_words(command);

    platform::TextWriter batch;
    if (!batch.create(state.batch_file_name)) {
        toolkit::show_error("Unable to create the batch file", state.batch_file_name);
        return 0;
    }
    const bool echo_and_pause = state.pause_mode == 1;
    batch.write(echo_and_pause ? "ECHO ON\nPAUSE\n" : "@ECHO OFF\n");
    if (!write_command(batch)) {
        batch.close();
        return 0;
    }
    if (echo_and_pause) batch.write("PAUSE\n");
    if (state.host_mode != HOST_SYSMGR) write_return_lines(batch, state.program_path);
    // A full disk must not pass for a launch: the wrapper would run half a file.
    if (!batch.close()) {
        toolkit::show_error("Unable to create the batch file", state.batch_file_name);
        return 0;
    }

    wait_for_ctrl_and_alt_release();
    return static_cast<std::int16_t>(machine::launch_status(static_cast<int>(state.host_mode)));
}

}  // namespace launch
