#pragma once
// DOS's critical error (interrupt 24h): what DOS passes in AX, the answers,
// and DOS's own handler, which asks on the console.

#include <cstdint>

namespace machine {

class Machine;

inline constexpr std::uint8_t CRITICAL_ANSWER_IGNORE = 0;
inline constexpr std::uint8_t CRITICAL_ANSWER_RETRY = 1;
inline constexpr std::uint8_t CRITICAL_ANSWER_ABORT = 2;
inline constexpr std::uint8_t CRITICAL_ANSWER_FAIL = 3;

inline constexpr std::uint16_t CRITICAL_NOT_A_DISK = 0x8000;
inline constexpr std::uint16_t CRITICAL_WRITING = 0x0100;
// Fail, retry and ignore allowed; the error lies in the data area.
inline constexpr std::uint16_t CRITICAL_ALLOWED = 0x3800 | 0x0400;

// How often a retry is tried again before the request counts as failed, so
// that a handler that always answers retry cannot hang the machine.
inline constexpr int CRITICAL_RETRY_LIMIT = 3;

std::uint16_t critical_error_ax(char drive_letter, bool not_a_disk, bool writing);

// "Abort, Retry, Fail?" on standard error, answered by a key.
std::uint8_t dos_critical_prompt(Machine& machine, std::uint16_t ax);

// Raises the critical error for a request the drive cannot serve. The drive
// stays in error, so a retry raises it again (at most CRITICAL_RETRY_LIMIT
// times); an abort ends the program; otherwise it returns and the request fails.
void raise_critical_error(Machine& machine, std::uint16_t ax);

}  // namespace machine
