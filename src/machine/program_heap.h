#pragma once
// The memory the program may allocate: a budget in bytes, each block costing
// its size rounded up to whole paragraphs plus one paragraph for its arena
// header, as DOS would charge it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace machine {

class ProgramHeap {
public:
    explicit ProgramHeap(std::size_t budget_bytes);
    ~ProgramHeap();
    ProgramHeap(const ProgramHeap&) = delete;
    ProgramHeap& operator=(const ProgramHeap&) = delete;

    static std::size_t cost(std::size_t bytes);

    // nullptr when the block does not fit in what is left.
    void* allocate(std::size_t bytes);
    // Ignores nullptr and blocks it did not give out.
    void free(void* block);
    // Frees every block still allocated (the end of a run).
    void release_all();

    std::size_t budget() const { return budget_; }
    std::size_t used() const { return used_; }
    std::size_t blocks() const { return live_ + small_live_; }

private:
    // Large blocks are malloc's own, kept in an open-addressed table.
    struct Slot {
        void* block = nullptr;  // nullptr: never used; freed_slot(): freed
        std::size_t charge = 0;
    };
    static void* freed_slot();
    std::size_t home(const void* block) const;
    void insert(void* block, std::size_t charge);
    void rehash(std::size_t slots);
    bool free_large(void* block);

    // Small blocks (the program makes several for every configuration line)
    // are carved from aligned host chunks, each behind a header paragraph
    // that holds its charge, as the arena header it is charged for would.
    static bool pooled(std::size_t charge);
    void* take_small(std::size_t charge);
    bool free_small(void* block);
    bool owns_chunk(std::uintptr_t base) const;
    void add_chunk(std::uintptr_t base);

    std::size_t budget_ = 0;
    std::size_t used_ = 0;
    std::vector<Slot> table_;
    std::size_t live_ = 0;
    std::size_t freed_ = 0;

    static constexpr std::size_t SMALL_CLASSES = 17;
    void* free_lists_[SMALL_CLASSES] = {};
    std::vector<std::uintptr_t> chunk_table_;  // open-addressed; 0 is empty
    std::size_t chunk_count_ = 0;
    // Chunks outlive release_all, so that run after run finds its memory
    // ready; blocks of earlier runs carry an older generation in their tag.
    std::vector<void*> chunks_;
    std::size_t chunks_in_use_ = 0;
    std::uintptr_t generation_ = 0;
    char* chunk_next_ = nullptr;
    std::size_t chunk_left_ = 0;
    std::size_t small_live_ = 0;
};

}  // namespace machine
