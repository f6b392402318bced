/*
 * Settles how to draw from the environment's verdict and the terminal's replies. take_queries()
 * hands out the queries once, take() gathers replies in heard_ through note_reply(), and settle()
 * publishes them to known_ and chooses the method again. method_for() then weighs that choice
 * against the terminal's current size.
 */
#include "frontends/terminal/io/capability_probe.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace frontends {

void note_reply(const TerminalReply& reply, QueryAnswers& answers) {
    const std::vector<int>& n = reply.numbers;
    switch (reply.kind) {
        case TerminalReply::Kind::kitty_graphics:
            if (std::string_view(reply.text).starts_with("i=31;OK")) answers.kitty_graphics = true;
            break;
        case TerminalReply::Kind::keyboard_flags: answers.kitty_keyboard = true; break;
        case TerminalReply::Kind::graphics_attributes: {
            // Item 2 (sixel graphics) with status 0 and the largest size; a
            // size no screen has is no answer.
            constexpr int LARGEST_GRAPHIC = 65535;
            const auto sane = [](int pixels) { return pixels >= 1 && pixels <= LARGEST_GRAPHIC; };
            // A reply failing any test leaves the earlier limits alone; {2, 0, 1000, 800} sets
            // 1000 by 800.
            if (n.size() == 4 && n[0] == 2 && n[1] == 0 && sane(n[2]) && sane(n[3])) {
                answers.max_graphic_width = n[2];
                answers.max_graphic_height = n[3];
            }
            break;
        }
        case TerminalReply::Kind::device_attributes:
            // Set even when sixel is not listed, because this flag is what makes take() settle the
            // probe.
            answers.device_attributes = true;
            // The first number is the terminal's class, the others what it has: 4 is sixel.
            if (n.size() > 1 && std::find(n.begin() + 1, n.end(), 4) != n.end()) answers.sixel = true;
            break;
    }
}

CapabilityProbe::CapabilityProbe(const EnvironmentVerdict& verdict, std::chrono::milliseconds wait)
    : verdict_(verdict), wait_(wait), capable_(choose_method(verdict, QueryAnswers{})) {}

std::string CapabilityProbe::take_queries(Clock::time_point now) {
    if (sent_) return {};
    sent_ = true;
    due_ = now + wait_;
    return capability_queries(verdict_);
}

bool CapabilityProbe::take(const TerminalReply& reply) {
    if (!awaiting()) return false;
    note_reply(reply, heard_);
    if (!heard_.device_attributes) return false;
    settle();
    return true;
}

void CapabilityProbe::settle() {
    // heard_ is copied in one go, so callers do not see half the answers. Settling again changes
    // nothing, as take() refuses replies by then.
    settled_ = true;
    known_ = heard_;
    capable_ = choose_method(verdict_, known_);
}

TerminalPixels CapabilityProbe::pixels_of(const TerminalSize& size) const {
    return {size.width_px, size.height_px, known_.max_graphic_width, known_.max_graphic_height};
}

DrawMethod CapabilityProbe::method_for(const TerminalSize& size) const {
    const bool image = capable_ == DrawMethod::kitty || capable_ == DrawMethod::sixel;
    // A method chosen by name is kept even if the picture does not fit, and a text method needs no
    // pixel check.
    if (verdict_.named || !image) return capable_;
    // An image below the screen's own size loses pixels the text keeps.
    return whole_picture_fits(capable_, pixels_of(size)) ? capable_ : verdict_.cell_method;
}

}  // namespace frontends
