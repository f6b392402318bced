#pragma once
// How a run of the program ends from deep inside it: DOS function 4Ch, an
// abort chosen at a critical error, or a key script that ran out. Thrown by
// Machine::terminate_program and caught only by Machine::run_program.

namespace machine {

struct ProgramEnd {
    int status = 0;
    bool input_exhausted = false;
    bool quit = false;  // the user closed the display
};

// The status of a run that ran out of scripted input while it waited.
inline constexpr int INPUT_EXHAUSTED_STATUS = 124;

// The status of a run ended by closing the display: the user's own way out,
// as choosing the program's exit would be.
inline constexpr int QUIT_STATUS = 0;

// The status of a program ended by "abort" at a critical error. DOS itself
// leaves 0 in the return code there, which would read as success to the
// wrapper; a status of its own keeps the abort visible.
inline constexpr int CRITICAL_ABORT_STATUS = 255;

}  // namespace machine
