#pragma once

#include <cstdint>

namespace config {

// Whether destroying a holder (Pair, List, Array) destroys what it holds.
enum class Ownership : std::uint16_t {
    borrows = 0,
    owns_elements = 2,
};

}  // namespace config
