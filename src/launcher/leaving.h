#pragma once
// Every way out of the launcher puts the timer-tick vector back first.

namespace launcher {

inline constexpr const char* BANNER_LINE = "Quolex 0.1 - menu shell for the palmtop";
inline constexpr const char* CREDIT_LINE = "Screen toolkit: windows, menus and message boxes";

// Status 0: back to text mode with the banner and credit lines in plain DOS
// mode; the screen stays in graphics under the two hosts.
int leave_with_status_zero();

// After a written launch batch file: text mode unless the command's display
// option keeps graphics.
int leave_after_launch(int status);

// The configuration could not be had: text mode, the given status.
int leave_in_text_mode(int status);

}  // namespace launcher
