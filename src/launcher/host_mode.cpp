#include "launcher/host_mode.h"

#include <cstring>

#include "platform/dos_memory.h"
#include "platform/program_state.h"

namespace launcher {
namespace {

// The vector table has four bytes per interrupt: 7Eh * 4 = 1F8h and 7Fh * 4 = 1FCh.
constexpr std::uint16_t VECTOR_7E_OFFSET = 0x01F8;
constexpr std::uint16_t VECTOR_7F_OFFSET = 0x01FC;
constexpr std::uint8_t MAXDOS_VECTOR = 0x4A;
constexpr std::uint16_t PSP_PARENT = 0x16;
constexpr std::uint16_t PSP_ENVIRONMENT = 0x2C;
constexpr std::uint16_t ARENA_OWNER = 1;
constexpr std::uint16_t ARENA_SIZE = 3;
constexpr std::uint16_t ARENA_PROGRAM_NAME = 8;
constexpr int ARENA_PROGRAM_NAME_LENGTH = 8;
constexpr std::uint16_t OWNER_FREE = 0;
constexpr std::uint16_t OWNER_DOS = 8;

struct ArenaWalk {
    bool started = false;
    std::uint16_t segment = 0;
    std::uint8_t signature = 0;
    std::uint16_t size = 0;
};

ArenaWalk walk;

bool vector_hooked(std::uint16_t table_offset) {
    const std::uint16_t offset = platform::peek_word(0, table_offset);
    const std::uint16_t segment = platform::peek_word(0, static_cast<std::uint16_t>(table_offset + 2));
    // An empty vector counts as not hooked, and so does one whose handler starts with IRET, since
    // that handler returns at once.
    if (offset == 0 && segment == 0) return false;
    return platform::peek_byte(segment, offset) != IRET_OPCODE;
}

void set_name(ArenaBlock& block, const char* text) {
    // Clearing the whole field and copying at most 15 characters keeps the name terminated.
    std::memset(block.name, 0, sizeof block.name);
    std::strncpy(block.name, text, sizeof block.name - 1);
}

void describe_current(ArenaBlock& block) {
    walk.signature = platform::peek_byte(walk.segment, 0);
    const std::uint16_t owner = platform::peek_word(walk.segment, ARENA_OWNER);
    walk.size = platform::peek_word(walk.segment, ARENA_SIZE);

    block.is_last = walk.signature == 'Z' ? 1 : 0;
    block.start = walk.segment;
    // The size leaves out the header paragraph: with the header at 1000h and a size of 20h, the
    // block's memory is 1001h to 1020h and the next header is at 1021h.
    block.end = static_cast<std::uint16_t>(walk.segment + walk.size);
    block.owner = owner;
    block.parent = platform::peek_word(owner, PSP_PARENT);
    block.environment = platform::peek_word(owner, PSP_ENVIRONMENT);
    const auto next_paragraph = static_cast<std::uint16_t>(block.start + 1);
    // A block's memory starts one paragraph after its header. If the owner's environment starts
    // there, the block is that environment; if the owner's PSP itself does, it is the program.
    if (next_paragraph == block.environment) {
        block.kind = 'E';
    } else if (owner == next_paragraph) {
        block.kind = 'P';
    } else {
        block.kind = 'D';
    }

    if (owner == OWNER_FREE) {
        set_name(block, "Free Block");
    } else if (owner == OWNER_DOS) {
        // The fixed owner values are tested before the parent, so a free or DOS block never gets a
        // program name.
        set_name(block, "DOS System");
    } else if (block.parent == owner) {
        set_name(block, "COMMAND");
    } else {
        // Eight characters are copied from the header just below the owner's PSP; the cleared rest
        // of the field terminates them.
        std::memset(block.name, 0, sizeof block.name);
        const auto owner_header = static_cast<std::uint16_t>(owner - 1);
        for (int i = 0; i < ARENA_PROGRAM_NAME_LENGTH; ++i) {
            block.name[i] = static_cast<char>(
                platform::peek_byte(owner_header, static_cast<std::uint16_t>(ARENA_PROGRAM_NAME + i)));
        }
    }
}

// The first six characters, upper-cased in place, are "MAXDOS".
bool names_maxdos(ArenaBlock& block) {
    static constexpr char MAXDOS[] = "MAXDOS";
    for (int i = 0; i < 6; ++i) {
        char& c = block.name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != MAXDOS[i]) return false;
    }
    return true;
}

}  // namespace

int sysmgr_present() { return vector_hooked(VECTOR_7E_OFFSET) && vector_hooked(VECTOR_7F_OFFSET) ? 1 : 0; }

HostMode detect_host_mode() {
    if (sysmgr_present()) return launch::HOST_SYSMGR;
    ArenaBlock block;
    arena_first(block);
    const platform::FarPtr handler = platform::dos_get_vector(MAXDOS_VECTOR);
    if (platform::peek_byte(handler) == IRET_OPCODE) return launch::HOST_PLAIN_DOS;
    // Only the segment of the handler is compared with the block bounds; its offset is ignored.
    const std::uint16_t s = handler.segment;
    // A chain without its 'Z' block would otherwise be walked for ever.
    for (std::uint32_t steps = 0; steps <= 0xFFFF; ++steps) {
        if (block.start <= s && s <= block.end && names_maxdos(block)) return launch::HOST_MAXDOS;
        arena_next(block);
        if (block.is_last) return launch::HOST_PLAIN_DOS;
    }
    return launch::HOST_PLAIN_DOS;
}

ArenaBlock& arena_first(ArenaBlock& block) {
    const platform::FarPtr lists = platform::dos_list_of_lists();
    // The segment of the first arena header is the word just before the list of lists.
    walk.segment = platform::peek_word(lists.segment, static_cast<std::uint16_t>(lists.offset - 2));
    walk.started = true;
    describe_current(block);
    return block;
}

ArenaBlock& arena_next(ArenaBlock& block) {
    if (!walk.started) return arena_first(block);
    if (walk.signature == 'Z') return block;
    // Relies on the segment and size that describe_current stored for the block before.
    walk.segment = static_cast<std::uint16_t>(walk.segment + walk.size + 1);
    describe_current(block);
    return block;
}

// Clearing started makes the next arena_next begin again at the first block.
void reset_host_mode_state() { walk = ArenaWalk{}; }
const platform::RegisteredReset registered_reset{reset_host_mode_state};

}  // namespace launcher
