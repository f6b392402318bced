#pragma once
// A 64-bit hash of bytes (FNV-1a): stable from run to run and build to
// build, for keys that outlive the process. Not for use against an adversary.

#include <cstddef>
#include <cstdint>

namespace machine {

constexpr std::uint64_t BYTES_HASH_START = 0xCBF29CE484222325ULL;

// Continues `hash` over the bytes; start from BYTES_HASH_START.
inline std::uint64_t bytes_hash(const void* data, std::size_t size, std::uint64_t hash = BYTES_HASH_START) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

}  // namespace machine
