#include "machine/program_heap.h"

#include <cstdlib>

namespace machine {

ProgramHeap::ProgramHeap(std::size_t budget_bytes) : budget_(budget_bytes) {}

ProgramHeap::~ProgramHeap() { release_all(); }

std::size_t ProgramHeap::cost(std::size_t bytes) {
    if (bytes > SIZE_MAX - 32) return SIZE_MAX;
    return (bytes + 15) / 16 * 16 + 16;
}

void* ProgramHeap::allocate(std::size_t bytes) {
    std::size_t charge = cost(bytes);
    if (charge > budget_ - used_) return nullptr;
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) return nullptr;
    blocks_.emplace(block, charge);
    used_ += charge;
    return block;
}

void ProgramHeap::free(void* block) {
    auto found = blocks_.find(block);
    if (found == blocks_.end()) return;
    used_ -= found->second;
    blocks_.erase(found);
    std::free(block);
}

void ProgramHeap::release_all() {
    for (auto& [block, charge] : blocks_) std::free(block);
    blocks_.clear();
    used_ = 0;
}

}  // namespace machine
