#pragma once
// One booted machine per fuzzing process, on a temporary C: drive: inputs
// are written to files on it and the program code runs on them, each run
// from the program's own start-up state.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace fuzz {

// The host folder of drive C: (created on first use, removed at exit).
const std::filesystem::path& drive_folder();

// Writes `size` bytes exactly as given to `relative` below C:'s folder.
void write_drive_file(const std::string& relative, const std::uint8_t* data, std::size_t size);

// Runs `body` as the program: every module reset, the library started and
// graphics open. Error boxes are answered with Enter a few times; after
// that the run ends as if the keys ran out.
machine::RunResult run_program(const std::function<void()>& body);

// Runs the whole program (its main, with `args`), typing `keys` one a key
// poll; when they run out the run ends (status 124).
machine::RunResult run_main(const std::vector<std::uint16_t>& keys, const std::vector<std::string>& args);

// Stops the process loudly: one of the program's own bounds was broken.
[[noreturn]] void bound_broken(const char* what);

}  // namespace fuzz
