#pragma once
// The keyboard as the program asks it (interrupt 16h and the status byte):
// an empty buffer is a poll, which the front end answers; when it has no
// more input the run ends with status 124.

#include <cstdint>
#include <optional>

namespace machine {

class Machine;

// 01h / 11h: the waiting key, without taking it.
std::optional<std::uint16_t> poll_key(Machine& machine);
// 00h / 10h: waits for a key and takes it.
std::uint16_t wait_for_key(Machine& machine);
// Outside a run (a batch file's PAUSE, say): nullopt when input ran out.
std::optional<std::uint16_t> wait_for_key_outside_run(Machine& machine);
// The status byte at 0040h:0017h, after the front end was polled.
std::uint8_t read_keyboard_status(Machine& machine);

}  // namespace machine
