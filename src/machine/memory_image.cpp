/*
 * Keeps the machine's real-mode memory in one mapping and lays out in it what a DOS program may
 * inspect: vectors, arena headers, PSPs and environments. boot writes the resident part and
 * records where it ends in layout_ and resident_end_. load_program rebuilds everything above that
 * point, so it needs a boot before it and can be repeated for each run. C++ handlers appear in
 * this memory as small stubs: native_stub gives a handler its address, and native_handler_at finds
 * the handler again from that address.
 */
#include "machine/memory_image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace machine {

namespace {

// Block sizes in paragraphs of 16 bytes, without the block's one-paragraph header: 0x01FF and its
// header take 0x0200 paragraphs, or 8 KiB.
constexpr std::uint16_t DOS_SYSTEM_PARAGRAPHS = 0x01FF;
constexpr std::uint16_t COMMAND_PARAGRAPHS = 0x00BF;
constexpr std::uint16_t COMMAND_ENVIRONMENT_PARAGRAPHS = 0x001F;
constexpr std::uint16_t MAXDOS_PARAGRAPHS = 0x00FF;
constexpr std::uint16_t PROGRAM_PARAGRAPHS = 0x1000;
constexpr std::uint16_t MAX_ENVIRONMENT_BYTES = 0x7FF0;
constexpr SegOff DOS_ENTRY = {0x0070, 0x0100};
constexpr SegOff SYSMGR_7E = {0xE400, 0x0000};
constexpr SegOff SYSMGR_7F = {0xE400, 0x0010};
constexpr std::uint16_t MAXDOS_HANDLER_OFFSET = 0x0100;

// A few bytes of handler code that is not a bare IRET (PUSHF; CS: ...).
constexpr std::uint8_t RESIDENT_CODE[] = {0x9C, 0x2E, 0xFF, 0x1E, 0x00, 0x00, 0xCF};

// The name as an arena header shows it: "C:\TOOLS\quolex.exe" loses its folder, then everything
// from the first dot, and becomes "QUOLEX". Names longer than 8 characters are cut.
std::string program_name_bytes(const std::string& dos_path) {
    std::size_t start = dos_path.find_last_of("\\/:");
    std::string name = dos_path.substr(start == std::string::npos ? 0 : start + 1);
    name = name.substr(0, name.find('.'));
    if (name.size() > 8) name.resize(8);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

}  // namespace

namespace {

// The pages of the last image to go, kept for the next one: a run ends with
// its one image still mapped, for the process's exit to take back with the
// rest, rather than unmapping a megabyte just before that.
std::atomic<std::uint8_t*> g_spare_pages{nullptr};

}  // namespace

MemoryImage::MemoryImage() {
    // The exchange takes the spare and empties the slot in one step, so two images can never get
    // the same pages.
    if (std::uint8_t* spare = g_spare_pages.exchange(nullptr)) {
        // Dropping the pages makes them read as zero again, as fresh ones do.
        if (::madvise(spare, MEMORY_SIZE, MADV_DONTNEED) == 0) {
            bytes_.reset(spare);
            return;
        }
        ::munmap(spare, MEMORY_SIZE);
    }
    void* pages = ::mmap(nullptr, MEMORY_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    bytes_.reset(static_cast<std::uint8_t*>(pages));
}

void MemoryImage::UnmapBytes::operator()(std::uint8_t* bytes) const {
    std::uint8_t* expected = nullptr;
    // The first image to go leaves its pages in the empty slot, which then owns them; when the
    // slot is taken, the pages are unmapped.
    if (!g_spare_pages.compare_exchange_strong(expected, bytes)) ::munmap(bytes, MEMORY_SIZE);
}

std::uint32_t MemoryImage::linear(std::uint16_t segment, std::uint16_t offset) const {
    // Segment times 16 plus offset, wrapped at the end of memory: B800:0010 gives B8010h, and
    // FFFF:0010 gives 100000h, which wraps to 0. The mask works only while MEMORY_SIZE is a power
    // of two.
    return ((std::uint32_t{segment} << 4) + offset) & (MEMORY_SIZE - 1);
}

std::uint8_t MemoryImage::byte(std::uint16_t segment, std::uint16_t offset) const {
    return bytes_[linear(segment, offset)];
}

std::uint16_t MemoryImage::word(std::uint16_t segment, std::uint16_t offset) const {
    // Low byte first. The offset of the high byte wraps inside the segment, so a word at offset
    // FFFFh takes its high byte from offset 0.
    return static_cast<std::uint16_t>(byte(segment, offset) |
                                      (byte(segment, static_cast<std::uint16_t>(offset + 1)) << 8));
}

void MemoryImage::set_byte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    bytes_[linear(segment, offset)] = value;
    // Tells boot that the pages no longer read as zero; every writer has to set it.
    written_ = true;
}

void MemoryImage::set_word(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    set_byte(segment, offset, static_cast<std::uint8_t>(value & 0xFF));
    set_byte(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

void MemoryImage::set_bytes(std::uint16_t segment, std::uint16_t offset, const void* bytes, std::size_t count) {
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    // The linear address is taken once and counted up, so a long copy runs on past the segment's
    // end and wraps only at the end of memory, unlike set_word.
    std::uint32_t at = linear(segment, offset);
    for (std::size_t i = 0; i < count; ++i) bytes_[(at + i) & (MEMORY_SIZE - 1)] = from[i];
    written_ = written_ || count > 0;
}

void MemoryImage::fill(std::uint16_t segment, std::uint16_t offset, std::uint8_t value, std::size_t count) {
    std::uint32_t at = linear(segment, offset);
    for (std::size_t i = 0; i < count; ++i) bytes_[(at + i) & (MEMORY_SIZE - 1)] = value;
    written_ = written_ || count > 0;
}

SegOff MemoryImage::vector(std::uint8_t number) const {
    // Four bytes for each vector in segment 0, offset before segment: 21h has its offset at 0084h
    // and its segment at 0086h.
    std::uint16_t at = static_cast<std::uint16_t>(number * 4);
    return {word(0, static_cast<std::uint16_t>(at + 2)), word(0, at)};
}

void MemoryImage::set_vector(std::uint8_t number, SegOff handler) {
    std::uint16_t at = static_cast<std::uint16_t>(number * 4);
    set_word(0, at, handler.offset);
    set_word(0, static_cast<std::uint16_t>(at + 2), handler.segment);
}

// Asking again for the same handler gives the same address and writes its code again, which boot
// relies on after clearing memory.
SegOff MemoryImage::native_stub(NativeHandler handler) {
    auto found = std::find(stubs_.begin(), stubs_.end(), handler);
    // Worked out before push_back, which may invalidate found. For a new handler it equals the old
    // size, the index the handler is about to get.
    std::size_t slot = static_cast<std::size_t>(found - stubs_.begin());
    if (found == stubs_.end()) {
        // 4096 slots fill the segment; no program installs that many handlers.
        if (stubs_.size() >= 0x10000 / NATIVE_STUB_SIZE) return BIOS_IRET;
        stubs_.push_back(handler);
    }
    auto offset = static_cast<std::uint16_t>(slot * NATIVE_STUB_SIZE);
    // STI, NOP, then IRET: code of its own, never a bare IRET.
    const std::uint8_t code[] = {0xFB, 0x90, IRET_OPCODE};
    set_bytes(NATIVE_STUB_SEGMENT, offset, code, sizeof code);
    return {NATIVE_STUB_SEGMENT, offset};
}

NativeHandler MemoryImage::native_handler_at(SegOff address) const {
    // Only the exact segment and the start of a slot count; the same linear address written with
    // another segment is not recognised.
    if (address.segment != NATIVE_STUB_SEGMENT || address.offset % NATIVE_STUB_SIZE != 0) return nullptr;
    std::size_t slot = address.offset / NATIVE_STUB_SIZE;
    return slot < stubs_.size() ? stubs_[slot] : nullptr;
}

void MemoryImage::write_arena_header(std::uint16_t segment, char signature, std::uint16_t owner,
                                     std::uint16_t paragraphs, const char* name) {
    // Clearing the whole paragraph first leaves unused bytes zero and pads a short name. A name of
    // 8 characters fills its field and has no closing zero.
    fill(segment, 0, 0, 16);
    set_byte(segment, 0, static_cast<std::uint8_t>(signature));
    set_word(segment, 1, owner);
    set_word(segment, 3, paragraphs);
    if (name != nullptr) set_bytes(segment, 8, name, std::min<std::size_t>(std::strlen(name), 8));
}

// Reads vectors 22h to 24h from the table as it stands, so these must be set before a PSP is
// written.
void MemoryImage::write_psp(std::uint16_t psp, std::uint16_t parent, std::uint16_t environment_segment) {
    fill(psp, 0, 0, 0x100);
    // CD 20 is INT 20h, the old way to end a program by jumping to offset 0.
    set_byte(psp, 0x00, 0xCD);
    set_byte(psp, 0x01, 0x20);
    set_word(psp, 0x02, TOP_OF_MEMORY_SEGMENT);
    for (std::uint8_t v = 0x22; v <= 0x24; ++v) {
        SegOff saved = vector(v);
        // Vector 22h goes to 0Ah, 23h to 0Eh and 24h to 12h.
        auto at = static_cast<std::uint16_t>(0x0A + (v - 0x22) * 4);
        set_word(psp, at, saved.offset);
        set_word(psp, static_cast<std::uint16_t>(at + 2), saved.segment);
    }
    set_word(psp, 0x16, parent);
    set_word(psp, 0x2C, environment_segment);
    // INT 21h followed by a far return, so that a program can call DOS through offset 50h.
    const std::uint8_t dos_call[] = {0xCD, 0x21, 0xCB};
    set_bytes(psp, 0x50, dos_call, sizeof dos_call);
    // An empty command tail: the count at 80h is already zero, and the carriage return ends it.
    set_byte(psp, 0x81, 0x0D);
}

// Writes NAME=VALUE strings, the closing zero and (for a program) the word 1
// and its path into the block after `header`; returns the block's size.
std::uint16_t MemoryImage::write_environment(std::uint16_t header, std::uint16_t owner,
                                             const std::vector<std::pair<std::string, std::string>>& environment,
                                             const std::string* program_path) {
    std::string block;
    for (const auto& [name, value] : environment) {
        std::string entry = name + "=" + value;
        // The first variable that does not fit ends the list, even if a later one would. The 200
        // bytes held back cover what follows: a closing zero, the word 1, up to 127 bytes of path
        // and its zero, 131 in all.
        if (block.size() + entry.size() + 1 > MAX_ENVIRONMENT_BYTES - 200) break;
        block += entry;
        block += '\0';
    }
    // With no variables the block still starts with two zero bytes, this one and the closing one.
    if (block.empty()) block += '\0';
    block += '\0';
    if (program_path != nullptr) {
        block += '\x01';
        block += '\0';
        block += program_path->substr(0, 127);
        block += '\0';
    }
    // Rounded up to whole paragraphs: 33 bytes take 3.
    auto paragraphs = static_cast<std::uint16_t>((block.size() + 15) / 16);
    write_arena_header(header, 'M', owner, paragraphs, nullptr);
    auto segment = static_cast<std::uint16_t>(header + 1);
    fill(segment, 0, 0, std::size_t{paragraphs} * 16);
    set_bytes(segment, 0, block.data(), block.size());
    return paragraphs;
}

void MemoryImage::boot(HostPicture picture) {
    // Dropping the pages gives zero pages again, touched only where written.
    if (written_ && ::madvise(bytes_.get(), MEMORY_SIZE, MADV_DONTNEED) != 0) std::memset(bytes_.get(), 0, MEMORY_SIZE);
    written_ = true;
    // Code the vectors point at.
    set_byte(BIOS_IRET.segment, BIOS_IRET.offset, IRET_OPCODE);
    for (SegOff code : {DOS_ENTRY, DOS_CRITICAL_HANDLER, DOS_TERMINATE_HANDLER, DOS_BREAK_HANDLER}) {
        set_bytes(code.segment, code.offset, RESIDENT_CODE, sizeof RESIDENT_CODE);
    }
    // Handlers known before this boot keep their addresses, but their code was cleared with the
    // rest and is written again.
    for (std::size_t slot = 0; slot < stubs_.size(); ++slot) native_stub(stubs_[slot]);
    // Every vector gets a valid target first; the special ones below then replace it.
    for (int v = 0; v < 256; ++v) set_vector(static_cast<std::uint8_t>(v), BIOS_IRET);
    set_vector(0x21, DOS_ENTRY);
    set_vector(0x22, DOS_TERMINATE_HANDLER);
    set_vector(0x23, DOS_BREAK_HANDLER);
    set_vector(0x24, DOS_CRITICAL_HANDLER);
    // Null unless the sysmgr picture fills them in just below.
    set_vector(0x7E, {});
    set_vector(0x7F, {});
    if (picture == HostPicture::sysmgr) {
        set_bytes(SYSMGR_7E.segment, SYSMGR_7E.offset, RESIDENT_CODE, sizeof RESIDENT_CODE);
        set_bytes(SYSMGR_7F.segment, SYSMGR_7F.offset, RESIDENT_CODE, sizeof RESIDENT_CODE);
        set_vector(0x7E, SYSMGR_7E);
        set_vector(0x7F, SYSMGR_7F);
    }

    // List of lists: the word before it is the first arena segment.
    set_word(DOS_DATA_SEGMENT, LIST_OF_LISTS_OFFSET - 2, FIRST_ARENA_SEGMENT);

    // Back to defaults, so that a second boot with another picture keeps no maxdos_psp from the
    // first.
    layout_ = {};
    write_arena_header(FIRST_ARENA_SEGMENT, 'M', 0x0008, DOS_SYSTEM_PARAGRAPHS, "SC");
    std::uint16_t command = FIRST_ARENA_SEGMENT + DOS_SYSTEM_PARAGRAPHS + 1;
    layout_.command_psp = static_cast<std::uint16_t>(command + 1);
    layout_.command_environment = static_cast<std::uint16_t>(command + COMMAND_PARAGRAPHS + 1);
    write_arena_header(command, 'M', layout_.command_psp, COMMAND_PARAGRAPHS, "COMMAND");
    // The command interpreter is its own parent, which ends the chain of parents.
    write_psp(layout_.command_psp, layout_.command_psp, static_cast<std::uint16_t>(layout_.command_environment + 1));
    write_arena_header(layout_.command_environment, 'M', layout_.command_psp, COMMAND_ENVIRONMENT_PARAGRAPHS, nullptr);
    // The segment of the next free header; load_program starts building here.
    resident_end_ = static_cast<std::uint16_t>(layout_.command_environment + COMMAND_ENVIRONMENT_PARAGRAPHS + 1);

    if (picture == HostPicture::maxdos) {
        std::uint16_t header = resident_end_;
        layout_.maxdos_psp = static_cast<std::uint16_t>(header + 1);
        write_arena_header(header, 'M', layout_.maxdos_psp, MAXDOS_PARAGRAPHS, "MAXDOS");
        write_psp(layout_.maxdos_psp, layout_.command_psp, 0);
        set_bytes(layout_.maxdos_psp, MAXDOS_HANDLER_OFFSET, RESIDENT_CODE, sizeof RESIDENT_CODE);
        set_vector(0x4A, {layout_.maxdos_psp, MAXDOS_HANDLER_OFFSET});
        // Moves the program's area up past the MAXDOS block, whose handler lies right after its
        // 256-byte PSP.
        resident_end_ = static_cast<std::uint16_t>(header + MAXDOS_PARAGRAPHS + 1);
    }
    // Completes the arena chain up to its last block, so that it can be walked before a real
    // program is loaded.
    load_program({}, "C:\\PROGRAM.EXE", {});
}

void MemoryImage::load_program(const std::vector<std::pair<std::string, std::string>>& environment,
                               const std::string& program_path, const std::vector<std::string>& args) {
    // The command interpreter's own copy of the environment.
    std::vector<std::pair<std::string, std::string>> fitting;
    std::size_t room = COMMAND_ENVIRONMENT_PARAGRAPHS * 16 - 2;
    for (const auto& entry : environment) {
        std::size_t need = entry.first.size() + entry.second.size() + 2;
        if (need > room) break;
        room -= need;
        fitting.push_back(entry);
    }
    // Clears variables left by an earlier load and supplies the zeros that end the list.
    fill(static_cast<std::uint16_t>(layout_.command_environment + 1), 0, 0, COMMAND_ENVIRONMENT_PARAGRAPHS * 16);
    std::string block;
    for (const auto& [name, value] : fitting) block += name + "=" + value + '\0';
    set_bytes(static_cast<std::uint16_t>(layout_.command_environment + 1), 0, block.data(), block.size());

    // This is the header's segment; the strings start one paragraph higher, which is the value the
    // PSP gets.
    layout_.program_environment = resident_end_;
    // The environment belongs to the program, whose PSP follows it; its size
    // is known only once it is written, so it is written twice.
    std::uint16_t paragraphs = write_environment(resident_end_, 0, environment, &program_path);
    auto program_header = static_cast<std::uint16_t>(resident_end_ + paragraphs + 1);
    layout_.program_psp = static_cast<std::uint16_t>(program_header + 1);
    // Only the owner differs from the first pass, so the size, and with it the place of the PSP,
    // stays the same.
    write_environment(resident_end_, layout_.program_psp, environment, &program_path);
    std::string name = program_name_bytes(program_path);
    write_arena_header(program_header, 'M', layout_.program_psp, PROGRAM_PARAGRAPHS, name.c_str());
    write_psp(layout_.program_psp, layout_.command_psp, static_cast<std::uint16_t>(resident_end_ + 1));

    std::string tail;
    // The program's own name is left out and each word gets a space before it: "a" and "b" make "
    // a b", with a count of 4.
    for (std::size_t i = 1; i < args.size(); ++i) tail += " " + args[i];
    // With 126 bytes from 81h the carriage return lands on FFh, the last byte of the PSP.
    if (tail.size() > 126) tail.resize(126);
    set_byte(layout_.program_psp, 0x80, static_cast<std::uint8_t>(tail.size()));
    set_bytes(layout_.program_psp, 0x81, tail.data(), tail.size());
    set_byte(layout_.program_psp, static_cast<std::uint16_t>(0x81 + tail.size()), 0x0D);

    // The rest of memory is one block with owner 0, free, and signature Z, the last in the chain.
    // Its size leaves out its own header: at 9000h under a top of A000h it would be 0FFFh
    // paragraphs.
    layout_.free_block = static_cast<std::uint16_t>(program_header + PROGRAM_PARAGRAPHS + 1);
    write_arena_header(layout_.free_block, 'Z', 0,
                       static_cast<std::uint16_t>(TOP_OF_MEMORY_SEGMENT - 1 - layout_.free_block), nullptr);
}

}  // namespace machine
