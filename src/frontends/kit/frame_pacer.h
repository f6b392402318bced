#pragma once
// When a front end repaints while the program draws. The picture shows
// when the program next waits for a key; drawing that goes on longer than
// a frame shows its progress once a frame, counted from the first change
// not yet shown, so the steps of quick drawing (a field erased, then drawn
// again) are never seen. Times come from the caller: the pacer reads no
// clock of its own.

#include <chrono>

namespace frontends {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds FRAME_PERIOD{16};

    // The picture changed at `now`.
    void changed(Clock::time_point now);
    // What stands has been shown (or need not be): nothing is pending.
    void shown() { pending_ = false; }

    // A change waits to be shown.
    bool pending() const { return pending_; }
    // A change has waited a frame's time by `now`.
    bool due(Clock::time_point now) const;
    // `wait` shortened so that a pending change is shown within a frame.
    Clock::duration bound_wait(Clock::duration wait) const;

private:
    bool pending_ = false;
    Clock::time_point pending_since_{};
};

}  // namespace frontends
