#pragma once
// The program's entry point, as DOS calls main().

namespace launcher {

// Runs the launcher from its own start-up state; returns its exit status
// (or ends earlier through the DOS exit service).
int program_main(int argc, char** argv);

}  // namespace launcher
