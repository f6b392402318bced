/*
 * Hands out memory against a fixed budget, from one of two sources chosen by a block's charge.
 * Small blocks are cut from 64 KiB chunks and recycled through a free list per size; the others
 * come from malloc and are tracked in a hash table. Freeing asks the pool first and the table
 * second. Both sources share one running total, and the end of a run empties both but keeps the
 * chunks.
 */
#include "machine/program_heap.h"

#include <cstdint>
#include <cstdlib>

namespace machine {

namespace {

// Under AddressSanitizer every block stays a malloc block of its own, so
// that an overrun of any block is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLING = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POOLING = false;
#else
constexpr bool POOLING = true;
#endif
#else
constexpr bool POOLING = true;
#endif

constexpr std::size_t SMALL_LIMIT = 256;        // bytes of a pooled block
constexpr std::size_t CHUNK_BYTES = 64 * 1024;  // also each chunk's alignment
constexpr std::uintptr_t LIVE_TAG = 0x51A7C0DE5EEDF00Dull;

// The header paragraph in front of a pooled block.
struct SmallHeader {
    std::size_t charge;
    std::uintptr_t tag;  // address ^ LIVE_TAG ^ generation while it is given out
};
static_assert(sizeof(SmallHeader) == 16);

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

std::size_t mix(std::uintptr_t bits, int shift) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(bits) * 0x9E3779B97F4A7C15ull) >> shift);
}

// Paragraphs of a pooled block's own bytes: its free list.
std::size_t small_class(std::size_t charge) { return (charge - 16) / 16; }

}  // namespace

ProgramHeap::ProgramHeap(std::size_t budget_bytes) : budget_(budget_bytes) {}

ProgramHeap::~ProgramHeap() {
    release_all();
    for (void* chunk : chunks_) std::free(chunk);
}

// One byte costs 32: 16 for the rounded-up data and 16 for the header. Zero bytes cost 16.
std::size_t ProgramHeap::cost(std::size_t bytes) {
    // Rounding up would wrap to a tiny charge here.
    if (bytes > SIZE_MAX - 32) return SIZE_MAX;
    return (bytes + 15) / 16 * 16 + 16;
}

// Never a block's address: malloc's blocks are aligned.
void* ProgramHeap::freed_slot() {
    static char marker[2];
    return &marker[1];
}

// Aligned blocks have zeros in the low four address bits, so these are dropped before mixing. The
// mask acts as a modulus only because table sizes are powers of two, 64 and its doublings.
std::size_t ProgramHeap::home(const void* block) const { return mix(address(block) >> 4, 20) & (table_.size() - 1); }

void ProgramHeap::insert(void* block, std::size_t charge) {
    std::size_t mask = table_.size() - 1;
    std::size_t slot = home(block);
    while (table_[slot].block != nullptr && table_[slot].block != freed_slot()) slot = (slot + 1) & mask;
    if (table_[slot].block == freed_slot()) --freed_;
    table_[slot] = Slot{block, charge};
    ++live_;
}

void ProgramHeap::rehash(std::size_t slots) {
    std::vector<Slot> old;
    old.swap(table_);
    table_.assign(slots, Slot{});
    live_ = 0;
    freed_ = 0;
    for (const Slot& s : old) {
        if (s.block != nullptr && s.block != freed_slot()) insert(s.block, s.charge);
    }
}

// Charges 32 to 272 qualify and use free lists 1 to 16. A zero-byte request, charge 16, does not:
// its block would have no room for the free-list link.
bool ProgramHeap::pooled(std::size_t charge) { return POOLING && charge >= 32 && charge - 16 <= SMALL_LIMIT; }

bool ProgramHeap::owns_chunk(std::uintptr_t base) const {
    if (chunk_table_.empty()) return false;
    std::size_t mask = chunk_table_.size() - 1;
    for (std::size_t slot = mix(base >> 16, 24) & mask; chunk_table_[slot] != 0; slot = (slot + 1) & mask) {
        if (chunk_table_[slot] == base) return true;
    }
    return false;
}

void ProgramHeap::add_chunk(std::uintptr_t base) {
    // Kept at most half full, so that a probe meets a 0 and stops: the 33rd chunk grows 64 entries
    // to 128. The recursive calls find room and do not grow the table again.
    if ((chunk_count_ + 1) * 2 > chunk_table_.size()) {
        std::vector<std::uintptr_t> old;
        old.swap(chunk_table_);
        chunk_table_.assign(old.empty() ? 64 : old.size() * 2, 0);
        chunk_count_ = 0;
        for (std::uintptr_t b : old) {
            if (b != 0) add_chunk(b);
        }
    }
    std::size_t mask = chunk_table_.size() - 1;
    std::size_t slot = mix(base >> 16, 24) & mask;
    while (chunk_table_[slot] != 0) slot = (slot + 1) & mask;
    chunk_table_[slot] = base;
    ++chunk_count_;
}

void* ProgramHeap::take_small(std::size_t charge) {
    const std::size_t cls = small_class(charge);
    char* block = static_cast<char*>(free_lists_[cls]);
    if (block != nullptr) {
        free_lists_[cls] = *reinterpret_cast<void**>(block);
    } else {
        if (chunk_left_ < charge) {
            // Chunks left from before the last release_all are carved again before a new one is
            // allocated.
            if (chunks_in_use_ == chunks_.size()) {
                void* chunk = std::aligned_alloc(CHUNK_BYTES, CHUNK_BYTES);
                if (chunk == nullptr) return nullptr;
                chunks_.push_back(chunk);
                add_chunk(address(chunk));
            }
            chunk_next_ = static_cast<char*>(chunks_[chunks_in_use_++]);
            chunk_left_ = CHUNK_BYTES;
        }
        block = chunk_next_ + sizeof(SmallHeader);
        chunk_next_ += charge;
        chunk_left_ -= charge;
    }
    auto* header = reinterpret_cast<SmallHeader*>(block - sizeof(SmallHeader));
    header->charge = charge;
    header->tag = address(block) ^ LIVE_TAG ^ generation_;
    ++small_live_;
    return block;
}

// False when the block lies in no chunk; a pointer into a chunk that is no
// live block there is ignored.
bool ProgramHeap::free_small(void* block) {
    const std::uintptr_t at = address(block);
    // Chunks are aligned to their own size, so clearing the low 16 bits gives the only chunk this
    // pointer could lie in. The header is read only once that chunk is known to be ours.
    const std::uintptr_t base = at & ~static_cast<std::uintptr_t>(CHUNK_BYTES - 1);
    if (!owns_chunk(base)) return false;
    if (at - base < sizeof(SmallHeader) || at % 16 != 0) return true;
    auto* header = reinterpret_cast<SmallHeader*>(static_cast<char*>(block) - sizeof(SmallHeader));
    // A block already freed has tag 0, and one from before the last release_all carries an older
    // generation; neither is charged back or listed a second time.
    if (header->tag != (at ^ LIVE_TAG ^ generation_)) return true;
    header->tag = 0;
    used_ -= header->charge;
    const std::size_t cls = small_class(header->charge);
    *static_cast<void**>(block) = free_lists_[cls];
    free_lists_[cls] = block;
    --small_live_;
    return true;
}

bool ProgramHeap::free_large(void* block) {
    if (table_.empty()) return false;
    std::size_t mask = table_.size() - 1;
    for (std::size_t slot = home(block); table_[slot].block != nullptr; slot = (slot + 1) & mask) {
        if (table_[slot].block != block) continue;
        used_ -= table_[slot].charge;
        // Marked as freed rather than empty: an empty slot would end the probe early for blocks
        // stored further along the same run.
        table_[slot] = Slot{freed_slot(), 0};
        --live_;
        ++freed_;
        std::free(block);
        return true;
    }
    return false;
}

void* ProgramHeap::allocate(std::size_t bytes) {
    std::size_t charge = cost(bytes);
    // The total in use never exceeds the budget, so this subtraction cannot wrap, while adding the
    // charge to the total could.
    if (charge > budget_ - used_) return nullptr;
    if (pooled(charge)) {
        void* block = take_small(charge);
        if (block == nullptr) return nullptr;
        used_ += charge;
        return block;
    }
    // At most three quarters of the table in use, freed slots counted.
    if ((live_ + freed_ + 1) * 4 > table_.size() * 3) {
        // With 10 live and 38 freed slots out of 64, the table is rebuilt at the same size just to
        // shed the freed ones; with 48 live it doubles to 128.
        std::size_t slots = table_.empty() ? 64 : table_.size();
        while ((live_ + 1) * 2 > slots) slots *= 2;
        rehash(slots);
    }
    // malloc(0) may return nullptr, which would pass for a failure.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) return nullptr;
    insert(block, charge);
    used_ += charge;
    return block;
}

void ProgramHeap::free(void* block) {
    if (block == nullptr) return;
    if (POOLING && free_small(block)) return;
    free_large(block);
}

void ProgramHeap::release_all() {
    for (const Slot& s : table_) {
        if (s.block != nullptr && s.block != freed_slot()) std::free(s.block);
    }
    table_.clear();
    live_ = 0;
    freed_ = 0;
    // Makes the tags of all pooled blocks stale at once, without visiting them. The free lists
    // must be emptied too, since they point into chunks that will be carved afresh.
    ++generation_;
    chunks_in_use_ = 0;
    chunk_next_ = nullptr;
    chunk_left_ = 0;
    for (void*& head : free_lists_) head = nullptr;
    small_live_ = 0;
    used_ = 0;
}

}  // namespace machine
