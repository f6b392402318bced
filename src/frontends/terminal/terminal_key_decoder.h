#pragma once
// Turns the bytes a terminal sends for key presses into palmtop key codes:
// the control characters, Alt as an Esc prefix, and the CSI and SS3
// sequences of xterm, VTE, kitty, tmux, rxvt and the Linux console, with
// xterm's modifier parameter. A pure object over bytes and times: it never
// reads the terminal itself.
//
// An Esc that ends the bytes so far may begin a sequence that a later read
// completes; it waits ESC_TIMEOUT for more and then counts as the Esc key.
// Sequences it does not know, and replies to the terminal queries, are dropped.
//
// Under the kitty keyboard protocol (flags 1, 2 and 8: every key a sequence,
// with its releases) Esc is a sequence too, so nothing waits; key releases
// are dropped, and the modifier keys' own events tell whether Ctrl and Alt
// are held.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace frontends {

class TerminalKeyDecoder {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::milliseconds ESC_TIMEOUT{50};
    // A sequence longer than this is not a key; it is dropped.
    static constexpr std::size_t MAX_SEQUENCE = 64;

    // The keys completed by these bytes (read at `now`).
    std::vector<std::uint16_t> feed(const std::uint8_t* bytes, std::size_t length, TimePoint now);
    // Once ESC_TIMEOUT has passed since the last bytes, takes what waits as
    // it stands: a lone Esc is the Esc key, a cut-off sequence is dropped.
    std::vector<std::uint16_t> flush_timeout(TimePoint now);

    bool waiting() const { return !pending_.empty(); }
    bool ctrl_held() const { return left_ctrl_ || right_ctrl_; }
    bool alt_held() const { return left_alt_ || right_alt_; }
    // When flush_timeout will act, while bytes wait.
    std::optional<TimePoint> deadline() const;

private:
    void decode(bool final, std::vector<std::uint16_t>& keys);
    void hold(int key, bool down);

    bool left_ctrl_ = false;
    bool right_ctrl_ = false;
    bool left_alt_ = false;
    bool right_alt_ = false;

    std::vector<std::uint8_t> pending_;
    TimePoint last_input_{};
};

}  // namespace frontends
