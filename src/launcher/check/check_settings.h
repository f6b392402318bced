#pragma once
// What the configuration checker assumes of the run it checks for.

#include <cstdint>
#include <optional>
#include <string>

namespace launcher {

class CheckEnvironment;

struct CheckSettings {
    std::int16_t host_mode = 0;                     // 0 plain DOS, 1 SysMgr, 2 MaxDos
    std::optional<std::string> start_section;       // the program's second argument
    const CheckEnvironment* environment = nullptr;  // none: commands are not looked up
    // A start of the program on the file ran out of memory: its --memory.
    std::optional<std::uint32_t> memory_short_kb;
};

}  // namespace launcher
