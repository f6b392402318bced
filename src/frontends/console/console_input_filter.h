#pragma once
// What a program writes to the window's console, made safe for libvterm
// 0.1.4 before it sees it. That version loops for ever on a REP (CSI Pn b)
// when the last character it printed has no width of at least one (nothing
// printed yet, a zero-width or a C1 character), writes out of its argument
// array on a CSI of more than sixteen parameters, and moves the cursor off
// the screen (and then out of its cells) on a C1 control sent as a UTF-8
// character. The filter follows libvterm's parser a byte at a time, with
// no buffering: a sequence it must refuse is cancelled with CAN, which
// libvterm takes as the end of any sequence without effect.
//
// - A REP repeats the last printed character only when that is a printable
//   ASCII character; the filter then sends the copies itself (at most a
//   row's worth), else drops the REP.
// - A CSI with more parameters than libvterm holds is cancelled.
// - Text reaches libvterm in whole, valid UTF-8 characters only: its
//   decoder carries a cut character over controls and sequences and can
//   complete it there into a C1 control (U+0080 to U+009F), which would
//   move its cursor off the screen. A character cut at the end of a write
//   waits for the next; one cut by anything else, and every malformed
//   byte, becomes U+FFFD; C1 controls as characters are dropped.
// - SOS, PM and APC strings, which libvterm 0.1.4 would print, are dropped
//   whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace frontends {

class ConsoleInputFilter {
public:
    // libvterm's CSI holds this many parameters.
    static constexpr int MAX_PARAMETERS = 16;
    // A REP is never longer than a row.
    static constexpr int MAX_REPEAT = 80;

    // Appends to `out` what libvterm may take of `bytes`.
    void filter(std::string_view bytes, std::string& out);

private:
    enum class State : std::uint8_t {
        ground,
        escape,
        csi,
        csi_refused,
        string,
        string_escape,
        dropped_string,
        dropped_string_escape,
    };

    void take(std::uint8_t byte, std::string& out);
    void in_ground(std::uint8_t byte, std::string& out);
    void in_escape(std::uint8_t byte, std::string& out);
    void in_csi(std::uint8_t byte, std::string& out);
    void skip_string(std::uint8_t byte, std::string& out);
    void cancel(std::string& out);
    void end_character(std::string& out);

    State state_ = State::ground;
    bool escape_intermediates_ = false;
    // The CSI so far: whether it has a leader or intermediates (then it is
    // no REP), how many separators, and its first parameter.
    bool csi_plain_ = true;
    bool csi_in_intermediates_ = false;
    bool csi_started_ = false;
    int csi_separators_ = 0;
    int csi_first_ = 0;
    std::array<std::uint8_t, 4> utf8_{};  // a character begun in the text, not yet whole
    std::size_t utf8_length_ = 0;
    // The last character libvterm printed, when it is printable ASCII.
    char repeatable_ = 0;
};

}  // namespace frontends
