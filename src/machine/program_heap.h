#pragma once
// The memory the program may allocate: a budget in bytes, each block costing
// its size rounded up to whole paragraphs plus one paragraph for its arena
// header, as DOS would charge it.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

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
    std::size_t blocks() const { return blocks_.size(); }

private:
    std::size_t budget_ = 0;
    std::size_t used_ = 0;
    std::unordered_map<void*, std::size_t> blocks_;
};

}  // namespace machine
