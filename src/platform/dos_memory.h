#pragma once
// Direct reads of the machine's memory, the interrupt vectors, the list of
// lists, and the memory the program allocates from.

#include <cstddef>
#include <cstdint>

namespace platform {

struct FarPtr {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

std::uint8_t peek_byte(std::uint16_t segment, std::uint16_t offset);
std::uint16_t peek_word(std::uint16_t segment, std::uint16_t offset);
inline std::uint8_t peek_byte(FarPtr p) { return peek_byte(p.segment, p.offset); }
inline std::uint16_t peek_word(FarPtr p) { return peek_word(p.segment, p.offset); }

// DOS function 52h: ES:BX of the list of lists.
FarPtr dos_list_of_lists();

// A handler written in C++. `ax` is what the interrupt receives in AX (for
// 24h: DOS's error information); the return value is what it answers in AL
// (for 24h: one of the CRITICAL_* actions; ignored for other interrupts).
using InterruptHandler = std::uint8_t (*)(std::uint16_t ax);
inline constexpr std::uint8_t CRITICAL_IGNORE = 0;
inline constexpr std::uint8_t CRITICAL_RETRY = 1;
inline constexpr std::uint8_t CRITICAL_ABORT = 2;
inline constexpr std::uint8_t CRITICAL_FAIL = 3;

// The address under which `handler` can be placed in the vector table; the
// same handler always gets the same address.
FarPtr handler_address(InterruptHandler handler);
FarPtr dos_get_vector(std::uint8_t vector);                // 35h
void dos_set_vector(std::uint8_t vector, FarPtr handler);  // 25h
// Passes an interrupt on to the handler at `target` as if the interrupt had
// called it (a chained hook calls this with the vector it saved).
std::uint8_t chain_interrupt(FarPtr target, std::uint16_t ax);

// The program's memory: none (nullptr) when the budget is spent.
void* program_alloc(std::size_t bytes);
void program_free(void* block);

}  // namespace platform
