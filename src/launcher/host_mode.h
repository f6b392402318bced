#pragma once
// Which host the launcher runs under (plain DOS, the System Manager, the
// resident MaxDos), told apart by interrupt vectors and the DOS memory arena.

#include <cstdint>

#include "launch/launch_state.h"

namespace launcher {

using launch::HostMode;

inline constexpr std::uint8_t IRET_OPCODE = 0xCF;

inline constexpr int ARENA_NAME_SIZE = 16;

// One DOS memory arena block as the walker describes it.
struct ArenaBlock {
    std::uint16_t is_last = 0;      // 1 when the signature is 'Z'
    std::uint16_t kind = 0;         // 'E' environment, 'P' program, 'D' data
    std::uint16_t start = 0;        // segment of the header paragraph
    std::uint16_t end = 0;          // start + size: the block's last paragraph
    std::uint16_t owner = 0;        // owner PSP (0 free, 8 DOS)
    std::uint16_t parent = 0;       // owner PSP word at 16h
    std::uint16_t environment = 0;  // owner PSP word at 2Ch
    char name[ARENA_NAME_SIZE] = {};
};

// 1 when both 7Eh and 7Fh are hooked by something other than an IRET.
int sysmgr_present();
HostMode detect_host_mode();

ArenaBlock& arena_first(ArenaBlock& block);
// On the last block nothing changes; before any walk it is arena_first.
ArenaBlock& arena_next(ArenaBlock& block);

void reset_host_mode_state();

}  // namespace launcher
