// The window's console on any output of a program: the filter in front of
// libvterm gives the same bytes however the output is cut into reads, and
// libvterm, given them, ends every write (a hang is libFuzzer's time-out)
// with the cursor on the screen.
//
// Input: a byte choosing the read lengths, then the program's output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/console/console_input_filter.h"
#include "frontends/console/vterm_console.h"
#include "fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = static_cast<std::size_t>(data[0] % 13) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    frontends::ConsoleInputFilter whole;
    std::string whole_out;
    whole.filter(bytes, whole_out);
    frontends::ConsoleInputFilter pieces;
    std::string pieces_out;
    for (std::size_t at = 0; at < bytes.size(); at += step) pieces.filter(bytes.substr(at, step), pieces_out);
    if (whole_out != pieces_out) fuzz::bound_broken("the filter's bytes depend on how the output was cut");

    frontends::VtermConsole console;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        const std::string_view piece = bytes.substr(at, step);
        console.write_terminal(piece.data(), piece.size());
        if (console.cursor_column() < 0 || console.cursor_column() >= frontends::VtermConsole::COLUMNS ||
            console.cursor_row() < 0 || console.cursor_row() >= frontends::VtermConsole::ROWS) {
            fuzz::bound_broken("the cursor off the screen");
        }
    }
    console.screen();
    return 0;
}
