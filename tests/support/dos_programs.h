#pragma once
// The DOS programs assembled with nasm for the tests, and whether DOSBox
// is here to run them.

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// The built program ("ARGS.COM", "READ.EXE"); empty when nasm was missing.
std::filesystem::path dos_test_program(std::string_view name);

// Why DOS programs cannot be run here ("" when they can): no nasm at build
// time, or no dosbox on PATH.
std::string dos_programs_unavailable();

}  // namespace test_support
