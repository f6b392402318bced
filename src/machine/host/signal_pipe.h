#pragma once
// The process's one self-pipe for signals: a handler writes a byte to it, and
// a loop that polls its read end wakes. The terminal's resize and continue
// and a host program's end all come through it; each handler also sets a flag
// of its own, so a loop that drains bytes it did not ask for loses nothing.

namespace machine {

// The pipe's read end, made on the first call (not from a handler); -1 where
// no pipe could be made, and then callers poll with a timeout.
int signal_pipe_fd();
// Makes the read end readable. Async-signal-safe; does nothing before the
// pipe is made.
void wake_signal_pipe();
// Empties the pipe, so that the next poll waits for a new wake-up.
void drain_signal_pipe();

}  // namespace machine
