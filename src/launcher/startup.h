#pragma once
// The steps of the launcher's start-up, in the order the program takes them.

namespace launcher {

// Library start, the text-buffer pieces, graphics mode, the timer hook, the
// host mode and the batch file name, the start screen.
void start_program(int argc, char** argv);

}  // namespace launcher
