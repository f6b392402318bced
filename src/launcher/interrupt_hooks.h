#pragma once
// The launcher's two interrupt hooks: the timer tick (1Ch), which counts
// ticks for the key reader for the whole run, and the disk-error guard
// (24h), which makes disk errors fail quietly while drives are searched.

#include <cstdint>

namespace launcher {

inline constexpr std::uint8_t TIMER_TICK_VECTOR = 0x1C;
inline constexpr std::uint8_t CRITICAL_ERROR_VECTOR = 0x24;
// Bit 15 of the AX that DOS passes to 24h: set when the device is not a disk.
inline constexpr std::uint16_t CRITICAL_NOT_DISK = 0x8000;

std::uint8_t timer_tick_hook(std::uint16_t ax);
void install_tick_hook();
// Puts the saved timer-tick vector back (once; later calls do nothing).
void restore_tick_vector();

// Every critical error is failed quietly. On a device that is not a disk
// the error is also remembered, so that the search can end the program
// cleanly instead of DOS aborting it with the timer hook still in place.
std::uint8_t disk_error_handler(std::uint16_t ax);
void install_disk_error_guard();
void remove_disk_error_guard();

}  // namespace launcher
