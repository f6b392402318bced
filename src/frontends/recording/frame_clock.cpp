/*
 * Turns the times of picture changes into whole delays by keeping the rounded time from which the
 * current frame counts.
 */
#include "frontends/recording/frame_clock.h"

#include <algorithm>

#include "frontends/kit/rounding.h"

namespace frontends {

namespace {

std::int64_t rounded(double time_cs) { return round_non_negative(std::max(time_cs, 0.0)); }

}  // namespace

std::optional<std::int64_t> FrameClock::change_at(double time_cs) {
    const std::int64_t now = std::max(rounded(time_cs), shown_since_cs_);
    if (!started_) {
        started_ = true;
        shown_since_cs_ = now;
        return std::nullopt;
    }
    const std::int64_t delay = now - shown_since_cs_;
    // shown_since_cs_ stays put here, so merged time still counts: changes at 10, 11 and 13 return
    // nullopt, nullopt and 3.
    if (delay < MIN_FRAME_DELAY_CS) return std::nullopt;
    shown_since_cs_ = now;
    return delay;
}

std::int64_t FrameClock::end_at(double time_cs) const {
    return std::max(rounded(time_cs) - shown_since_cs_, MIN_FRAME_DELAY_CS);
}

}  // namespace frontends
