// Batch expansion of any batch file with any command words, directly and
// through the whole launch of a command line.
//
// Input: a control byte, the command line up to the first line feed, then
// the bytes of C:\B.BAT.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "config/text_buffer.h"
#include "fuzz/fuzz_machine.h"
#include "launch/arg_table.h"
#include "launch/batch_expander.h"
#include "launch/launch_command.h"
#include "launch/launch_state.h"
#include "platform/dos_text_file.h"

namespace {

// A file that cannot be opened reads as an empty string. Binary mode keeps CR and LF as they were
// written, which the check below depends on.
std::string read_host_file(const char* name) {
    std::ifstream in(fuzz::drive_folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the program writes is text: lines end in CR LF and hold no NUL.
void check_written(const char* name) {
    // A missing file gives no bytes and so passes: an input that makes the program write nothing
    // is not an error.
    const std::string bytes = read_host_file(name);
    if (bytes.find('\0') != std::string::npos) fuzz::bound_broken("a NUL byte written to a batch file");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The i == 0 test catches a file that starts with a line feed and keeps bytes[i - 1] in
        // range. "a\r\nb\n" fails at its second line feed; a CR on its own passes.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) fuzz::bound_broken("a bare line feed written");
    }
}

// Puts the line in the shared text buffer. Zeroing it first removes the line before and ends the
// new one with a NUL; a longer line is cut to TEXT_BUFFER_SIZE - 1 bytes to keep that NUL.
void place_command(const char* line, std::size_t length) {
    char* text = config::text_buffer();
    std::memset(text, 0, config::TEXT_BUFFER_SIZE);
    const std::size_t kept = length < config::TEXT_BUFFER_SIZE - 1 ? length : config::TEXT_BUFFER_SIZE - 1;
    std::memcpy(text, line, kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const std::size_t rest_size = size - 1;
    const void* feed = std::memchr(rest, '\n', rest_size);
    const std::size_t line_length = feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - rest) : rest_size;
    // Skips the line feed itself: for "AB\nCD" the line length is 2 and the batch bytes start at
    // 3. With no line feed, all of it is the command line and B.BAT is empty.
    const std::size_t batch_start = feed != nullptr ? line_length + 1 : rest_size;
    fuzz::write_drive_file("B.BAT", data + 1 + batch_start, rest_size - batch_start);
    // Output left by an earlier input would otherwise be checked again as if this one had written
    // it. A file that is not there makes remove fail, which does no harm.
    std::remove((fuzz::drive_folder() / "OUT.BAT").c_str());
    std::remove((fuzz::drive_folder() / "-1.BAT").c_str());
    std::remove((fuzz::drive_folder() / "-2.BAT").c_str());

    fuzz::run_program([&] {
        launch::LaunchState& state = launch::launch_state();
        // The remainder uses the whole byte, so it overlaps the flag in bit 2: a control byte of 4
        // gives mode 1 and also sets the key code below.
        state.host_mode = static_cast<launch::HostMode>(control % 3);
        state.batch_file_name[4] = state.host_mode == launch::HOST_PLAIN_DOS ? '1' : '2';
        state.program_path = "C:\\QUOLEX.EXE";
        if ((control & 4) != 0) std::memcpy(state.app_key_code, "A1", 2);

        place_command(rest, line_length);
        // The expansion works with the words of the command line, so they are split before
        // expand_batch runs.
        launch::split_words(config::text_buffer());
        {
            platform::TextWriter output;
            if (output.create("C:\\OUT.BAT")) {
                launch::expand_batch("C:\\B.BAT", output);
                output.close();
            }
        }
        // The launch must start afresh: the module state is reset and the line placed again,
        // because split_words has already worked on the buffer.
        launch::reset_launch_module_state();
        place_command(rest, line_length);
        launch::launch_command();
    });
    // The files are read from the host side, after the program run has ended.
    check_written("OUT.BAT");
    check_written("-1.BAT");
    check_written("-2.BAT");
    return 0;
}
