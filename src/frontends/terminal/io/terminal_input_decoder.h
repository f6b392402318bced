#pragma once
// Turns the bytes a terminal sends into one stream of events: the keys
// pressed (the control characters, Alt as an Esc prefix, and the CSI and SS3
// sequences of xterm, VTE, kitty, tmux, rxvt and the Linux console, with
// xterm's modifier parameter) and the replies to the capability queries
// (device attributes, the kitty keyboard protocol's flags, XTSMGRAPHICS, the
// kitty graphics answer), in the order they came. A pure object over bytes
// and times: it never reads the terminal itself, and it says what a reply
// holds, not what it means.
//
// An Esc that ends the bytes so far may begin a sequence that a later read
// completes; it waits ESC_TIMEOUT for more and then counts as the Esc key
// (while a query awaits its answer, until the answer is due: it may be the
// answer's start). Sequences it does not know are dropped, and so is all
// that is no key, however the reads cut it and however long the pieces
// take: replies to the terminal queries (a CSI with a private marker, taken
// to its final byte), OSC, DCS, APC, PM and SOS strings (to their
// terminator, or MAX_STRING bytes), mouse reports (X10, urxvt, SGR),
// focus reports, and a bracketed paste (ESC [ 200 ~ to ESC [ 201 ~, or
// PASTE_TIMEOUT without bytes), so that none of it types a key.
//
// Under the kitty keyboard protocol (flags 1, 2 and 8: every key a sequence,
// with its releases) Esc is a sequence too, so nothing waits; key releases
// are dropped, and the modifier keys' own events tell whether Ctrl and Alt
// are held. Held modifiers are forgotten when the terminal loses the focus
// (focus reports) and when no news of them came for MODIFIER_TIMEOUT.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "frontends/kit/key_mapping.h"

namespace frontends {

// A key as the terminal names it, before it is the palmtop's code.
struct TerminalKey {
    HostKey key = HostKey::none;
    KeyModifiers modifiers;

    bool operator==(const TerminalKey&) const = default;
};

// A reply to a query, as it was sent.
struct TerminalReply {
    enum class Kind : std::uint8_t {
        device_attributes,    // CSI ? Pn ; ... c
        keyboard_flags,       // CSI ? flags u
        graphics_attributes,  // CSI ? item ; status ; Pn ... S
        kitty_graphics,       // APC G keys ; message ST
    };
    Kind kind = Kind::device_attributes;
    std::vector<int> numbers;  // the parameters of a CSI reply (each at most 100000)
    std::string text;          // the kitty graphics answer after its G
};

using TerminalEvent = std::variant<TerminalKey, TerminalReply>;

class TerminalInputDecoder {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::milliseconds ESC_TIMEOUT{50};
    // A sequence longer than this is not a key; it is dropped.
    static constexpr std::size_t MAX_SEQUENCE = 64;
    static constexpr std::size_t MAX_STRING = 4096;
    // Longer replies are skipped whole as none.
    static constexpr std::size_t MAX_REPLY = 256;
    static constexpr std::chrono::milliseconds PASTE_TIMEOUT{1000};
    static constexpr std::chrono::seconds MODIFIER_TIMEOUT{3};

    // The events completed by these bytes (read at `now`).
    std::vector<TerminalEvent> feed(const std::uint8_t* bytes, std::size_t length, TimePoint now);
    // Once ESC_TIMEOUT has passed since the last bytes, takes what waits as
    // it stands: a lone Esc is the Esc key, a cut-off sequence is dropped.
    // A paste cut off that long ago ends; stale modifiers are forgotten.
    std::vector<TerminalEvent> flush_timeout(TimePoint now);
    // A query's answer is awaited until `until` (a time point in the past:
    // none is).
    void expect_reply_until(TimePoint until) { reply_due_ = until; }

    bool waiting() const { return !pending_.empty(); }
    bool ctrl_held() const { return held_.ctrl(); }
    bool alt_held() const { return held_.alt(); }
    const HeldModifiers& held() const { return held_; }
    // When flush_timeout will act, while bytes wait.
    std::optional<TimePoint> deadline() const;

    // What the bytes being read are: keys, or the rest of what is none.
    enum class Mode : std::uint8_t { keys, reply, string, string_end, paste };

private:
    void decode(bool final, std::vector<TerminalEvent>& events);
    // Past what is no key, from `pos`; returns where keys go on (the size
    // when the rest may belong to it too). A reply it ends goes to `events`.
    std::size_t skip(std::size_t pos, bool final, std::vector<TerminalEvent>& events);
    std::size_t skip_string(std::size_t pos, bool final, std::vector<TerminalEvent>& events);
    void collect(std::uint8_t byte);
    void end_reply(std::uint8_t final_byte, std::vector<TerminalEvent>& events);
    void end_string(std::vector<TerminalEvent>& events);
    bool may_begin_reply() const;
    void hold(int key, bool down);

    HeldModifiers held_;

    TimePoint modifier_news_{};

    std::vector<std::uint8_t> pending_;
    TimePoint last_input_{};
    Mode mode_ = Mode::keys;
    std::size_t string_length_ = 0;
    std::uint8_t opener_ = 0;  // what began the reply or string being read
    std::string collected_;    // its bytes so far, up to MAX_REPLY
    bool too_long_ = false;
    TimePoint reply_due_{};
};

}  // namespace frontends
