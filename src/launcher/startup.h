#pragma once
// The steps of the launcher's start-up, in the order the program takes them.

namespace launcher {

// Every module's state back to the program's own start-up state.
void reset_program_state();

// Library start, the text-buffer pieces, graphics mode, the timer hook, the
// host mode and the batch file name, the start screen.
void start_program(int argc, char** argv);

}  // namespace launcher
