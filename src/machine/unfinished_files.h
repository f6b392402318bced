#pragma once
// Output files that are still being written beside their target. A signal
// that ends Quolex at once removes them, so that no half-written hidden
// file outlives it and the target keeps what it held.

namespace machine::unfinished_files {

// Notes a file as unfinished: a slot to give back with `forget`, or -1 when
// every slot is taken (the file is then only removed by its owner).
int note(const char* path) noexcept;
void forget(int slot) noexcept;

// Removes every unfinished file. Only async-signal-safe calls, for the
// handlers of ending signals.
void remove_all() noexcept;

}  // namespace machine::unfinished_files
