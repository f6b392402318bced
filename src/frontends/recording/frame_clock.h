#pragma once
// When the recording's frames change: each frame's delay in hundredths of a
// second, from the time the machine's screen changed. Frames shown for less
// than two hundredths are merged into the next one (viewers stretch shorter
// delays to a tenth of a second or so); delays are differences of times
// rounded once, so what rounding drops from one delay goes to the next.

#include <cstdint>
#include <optional>

namespace frontends {

inline constexpr std::int64_t MIN_FRAME_DELAY_CS = 2;

class FrameClock {
public:
    // A new picture at `time_cs` (never before the last one). Returns the
    // delay the frame shown so far gets when it is to be written now, or
    // nullopt when the new picture replaces it (the first picture, or one
    // less than MIN_FRAME_DELAY_CS after it).
    std::optional<std::int64_t> change_at(double time_cs);
    // The delay of the frame shown so far when the recording ends at `time_cs`.
    std::int64_t end_at(double time_cs) const;
    bool started() const { return started_; }

private:
    bool started_ = false;
    std::int64_t shown_since_cs_ = 0;
};

}  // namespace frontends
