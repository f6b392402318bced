#pragma once
// Library start, the error reporter, and the storage every library object
// and its parts (string text, list links, array slots) are made from.

#include <cstddef>

namespace config {

inline constexpr int ERR_ARRAY_GROWTH = 1;  // an Array had to grow with a growth step of 0
inline constexpr int ERR_OUT_OF_MEMORY = 3;

// Creates text_buffer and installs the error reporter.
void library_start();

// Reports `code` on standard error; a fatal code (1 and 3) ends the program
// with status 100 + code, as does any code of 0 or below. Other codes have
// no table entry and return.
void library_error(int code);

// Called just before the reporter ends the program, so that hooks into the
// machine can be put back first. nullptr clears it.
void set_library_exit_hook(void (*hook)());

// Storage from the program's memory; when none is left the program ends
// through library_error(ERR_OUT_OF_MEMORY).
void* new_object(std::size_t size);
void* new_storage(std::size_t size);
void free_storage(void* block);

// Blocks taken through new_object / new_storage and not yet freed.
std::size_t live_allocations();

void reset_library_state();

}  // namespace config
