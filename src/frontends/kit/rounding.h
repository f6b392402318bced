#pragma once
// Rounding of the non-negative sizes and times the front ends work out in
// floating point, in the processor's own instructions: std::lround and
// std::llround are calls into the maths library, which would then be
// loaded at every start for a few roundings.

#include <cstdint>

namespace frontends {

// x rounded to the nearest integer, halves away from zero, as std::llround
// rounds it, for 0 <= x < 2^63. Exact: x minus its whole part is a double
// without rounding (Sterbenz), so the halves are told apart as llround
// tells them, which adding 0.5 would not (0.49999999999999994 + 0.5 is 1).
constexpr std::int64_t round_non_negative(double x) {
    const auto whole = static_cast<std::int64_t>(x);
    return x - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

}  // namespace frontends
