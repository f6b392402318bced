#pragma once
// What the machine writes as a DOS console does (ECHO, PAUSE, its messages,
// the program's standard output and error, the closing banner), as a
// terminal on the host shows it: the window's console and the host's own
// terminal take the same text.

#include <string>
#include <string_view>

namespace machine {

// Code page 437 text in UTF-8: carriage return, line feed, backspace and tab
// act as on a DOS console, bell is silent, and every other byte shows its
// glyph (ESC is a left arrow, 9Bh a cent sign), so that nothing a batch file
// or a configuration holds can reach a terminal as an escape sequence.
std::string console_text_as_utf8(std::string_view text);

}  // namespace machine
