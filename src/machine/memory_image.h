#pragma once
// The machine's 1 MiB memory: the interrupt vector table at 0, the BIOS data
// area at 0040h, DOS's list of lists and memory arena, the program's PSP and
// environment, and the code addresses the vectors point at.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine_config.h"

namespace machine {

struct SegOff {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    friend bool operator==(const SegOff&, const SegOff&) = default;
};

// A handler written in C++: AX in, AL out (see platform::InterruptHandler).
using NativeHandler = std::uint8_t (*)(std::uint16_t ax);

inline constexpr std::uint8_t IRET_OPCODE = 0xCF;
inline constexpr std::uint32_t MEMORY_SIZE = 0x100000;

// Fixed places of the machine's memory.
inline constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x0040;
inline constexpr std::uint16_t KEYBOARD_STATUS_OFFSET = 0x0017;
inline constexpr SegOff BIOS_IRET = {0xF000, 0xFF53};
inline constexpr std::uint16_t DOS_DATA_SEGMENT = 0x00C0;
inline constexpr std::uint16_t LIST_OF_LISTS_OFFSET = 0x0026;
inline constexpr SegOff DOS_CRITICAL_HANDLER = {0x0070, 0x0200};
inline constexpr SegOff DOS_TERMINATE_HANDLER = {0x0070, 0x0210};
inline constexpr SegOff DOS_BREAK_HANDLER = {0x0070, 0x0220};
inline constexpr std::uint16_t NATIVE_STUB_SEGMENT = 0xE000;
inline constexpr std::uint16_t NATIVE_STUB_SIZE = 16;
inline constexpr std::uint16_t FIRST_ARENA_SEGMENT = 0x0100;
inline constexpr std::uint16_t TOP_OF_MEMORY_SEGMENT = 0xA000;

// Where the arena blocks of the picture begin (their header segments).
struct ArenaLayout {
    std::uint16_t command_psp = 0;
    std::uint16_t command_environment = 0;  // header segment
    std::uint16_t maxdos_psp = 0;           // 0 unless the maxdos picture
    std::uint16_t program_environment = 0;  // header segment
    std::uint16_t program_psp = 0;
    std::uint16_t free_block = 0;  // header segment
};

class MemoryImage {
public:
    MemoryImage();

    std::uint8_t byte(std::uint16_t segment, std::uint16_t offset) const;
    std::uint16_t word(std::uint16_t segment, std::uint16_t offset) const;
    std::uint8_t byte(SegOff p) const { return byte(p.segment, p.offset); }
    void set_byte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
    void set_word(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
    void set_bytes(std::uint16_t segment, std::uint16_t offset, const void* bytes, std::size_t count);
    void fill(std::uint16_t segment, std::uint16_t offset, std::uint8_t value, std::size_t count);

    SegOff vector(std::uint8_t number) const;
    void set_vector(std::uint8_t number, SegOff handler);

    // The address standing for `handler` in the vector table: the same
    // handler always gets the same address.
    SegOff native_stub(NativeHandler handler);
    // The C++ handler behind a stub address, or nullptr.
    NativeHandler native_handler_at(SegOff address) const;

    std::uint8_t keyboard_status() const { return byte(BIOS_DATA_SEGMENT, KEYBOARD_STATUS_OFFSET); }
    void set_keyboard_status(std::uint8_t bits) { set_byte(BIOS_DATA_SEGMENT, KEYBOARD_STATUS_OFFSET, bits); }

    SegOff list_of_lists() const { return {DOS_DATA_SEGMENT, LIST_OF_LISTS_OFFSET}; }

    // Power-on: vectors, BIOS data, DOS and the resident programs of the picture.
    void boot(HostPicture picture);
    // Lays out the environment and PSP of a program about to run, after the
    // resident blocks; `environment` holds NAME=VALUE pairs.
    void load_program(const std::vector<std::pair<std::string, std::string>>& environment,
                      const std::string& program_path, const std::vector<std::string>& args);
    const ArenaLayout& layout() const { return layout_; }

private:
    std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) const;
    void write_arena_header(std::uint16_t segment, char signature, std::uint16_t owner, std::uint16_t paragraphs,
                            const char* name);
    void write_psp(std::uint16_t psp, std::uint16_t parent, std::uint16_t environment_segment);
    std::uint16_t write_environment(std::uint16_t header, std::uint16_t owner,
                                    const std::vector<std::pair<std::string, std::string>>& environment,
                                    const std::string* program_path);

    struct UnmapBytes {
        void operator()(std::uint8_t* bytes) const;
    };
    // Mapped from the kernel: zero pages that exist only where written, so a
    // start does not clear a whole megabyte. (calloc gives that only until
    // a freed machine has raised its threshold for mapping.)
    std::unique_ptr<std::uint8_t[], UnmapBytes> bytes_;
    bool written_ = false;  // anything but zeros since the allocation
    std::vector<NativeHandler> stubs_;
    ArenaLayout layout_;
    std::uint16_t resident_end_ = 0;  // first header segment after the resident blocks
};

}  // namespace machine
