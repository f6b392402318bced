#pragma once
// What the terminal can do, as far as it is known: the environment's verdict
// first, then the terminal's answers to the queries sent with the first
// frame. Nothing waits for them: until the device attributes answer (which
// every terminal gives, and which is asked last) settles the probe, what is
// known is the environment's alone.

#include <chrono>
#include <string>

#include "frontends/terminal/io/terminal_capabilities.h"
#include "frontends/terminal/io/terminal_input_decoder.h"
#include "frontends/terminal/io/terminal_session.h"
#include "frontends/terminal/painters/picture_size.h"

namespace frontends {

class CapabilityProbe {
public:
    using Clock = std::chrono::steady_clock;
    // The answers may take `wait` to come before a closing read stops
    // waiting for them.
    CapabilityProbe(const EnvironmentVerdict& verdict, std::chrono::milliseconds wait);

    // The queries, the first time (empty after); their answers are awaited from `now`.
    std::string take_queries(Clock::time_point now);
    bool queries_sent() const { return sent_; }
    // Sent and not yet settled.
    bool awaiting() const { return sent_ && !settled_; }
    // Until when a closing read waits for the answers.
    Clock::time_point answers_due() const { return due_; }

    // Takes one reply; true when it settled the probe. Replies before the
    // queries went out, or after the probe settled, are not answers.
    bool take(const TerminalReply& reply);
    // Settles with the answers so far: no more are awaited.
    void settle();

    const QueryAnswers& answers() const { return known_; }
    DrawMethod capable() const { return capable_; }
    bool kitty_keyboard() const { return known_.kitty_keyboard; }
    bool in_tmux() const { return verdict_.in_tmux; }
    DrawMethod cell_method() const { return verdict_.cell_method; }
    TerminalPixels pixels_of(const TerminalSize& size) const;
    // The method to draw with in a terminal of `size`: the one chosen by
    // name; else an image method the terminal has where the screen fits it
    // at a whole scale; else the text (or ASCII) method.
    DrawMethod method_for(const TerminalSize& size) const;

private:
    EnvironmentVerdict verdict_;
    std::chrono::milliseconds wait_{};
    bool sent_ = false;
    bool settled_ = false;
    Clock::time_point due_{};
    QueryAnswers heard_;  // the answers so far, while the last is awaited
    QueryAnswers known_;  // what the settled answers say
    DrawMethod capable_ = DrawMethod::text;
};

// What a reply adds to the answers.
void note_reply(const TerminalReply& reply, QueryAnswers& answers);

}  // namespace frontends
