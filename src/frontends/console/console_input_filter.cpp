#include "frontends/console/console_input_filter.h"

#include <algorithm>

#include "machine/host/utf8.h"

namespace frontends {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CAN = 0x18;
constexpr std::uint8_t SUB = 0x1A;
constexpr std::uint8_t BEL = 0x07;
constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";

bool is_intermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool is_final(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void ConsoleInputFilter::filter(std::string_view bytes, std::string& out) {
    out.reserve(out.size() + bytes.size());
    for (char c : bytes) take(static_cast<std::uint8_t>(c), out);
}

void ConsoleInputFilter::cancel(std::string& out) {
    out += static_cast<char>(CAN);
    state_ = State::ground;
}

void ConsoleInputFilter::take(std::uint8_t byte, std::string& out) {
    if (state_ == State::dropped_string || state_ == State::dropped_string_escape) {
        skip_string(byte, out);
        return;
    }
    const bool in_string = state_ == State::string || state_ == State::string_escape;
    // A character cut by anything but its own bytes is no character.
    if (state_ == State::ground && (byte < 0x20 || byte == 0x7F)) end_character(out);
    if (byte == 0x00 || byte == 0x7F) {
        out += static_cast<char>(byte);  // ignored by libvterm wherever it comes
        return;
    }
    if (byte == CAN || byte == SUB) {
        out += static_cast<char>(byte);
        state_ = State::ground;
        repeatable_ = 0;
        return;
    }
    if (byte == ESC) {
        out += static_cast<char>(byte);
        state_ = in_string ? State::string_escape : State::escape;
        escape_intermediates_ = false;
        return;
    }
    if (byte < 0x20) {
        if (state_ == State::string_escape) {
            // An ESC then a control inside a string: libvterm's state is
            // murky there, so the string ends for both.
            cancel(out);
            return;
        }
        out += static_cast<char>(byte);
        if (byte == BEL && state_ == State::string) state_ = State::ground;
        return;
    }
    switch (state_) {
        case State::ground: in_ground(byte, out); return;
        case State::escape: in_escape(byte, out); return;
        case State::csi: in_csi(byte, out); return;
        case State::csi_refused:
            // The rest of a cancelled CSI, up to where it would have ended.
            if ((byte >= '0' && byte <= ';') || is_intermediate(byte) || (byte >= 0x3C && byte <= 0x3F)) return;
            state_ = State::ground;
            return;
        case State::string: out += static_cast<char>(byte); return;
        case State::string_escape:
            if (byte == '\\') {
                out += static_cast<char>(byte);
                state_ = State::ground;
                return;
            }
            // Any other ESC ends the string and starts a sequence of its own.
            state_ = State::escape;
            in_escape(byte, out);
            return;
        case State::dropped_string:
        case State::dropped_string_escape: skip_string(byte, out); return;
    }
}

void ConsoleInputFilter::in_ground(std::uint8_t byte, std::string& out) {
    if (byte < 0x80) {
        end_character(out);
        out += static_cast<char>(byte);
        repeatable_ = static_cast<char>(byte);
        return;
    }
    repeatable_ = 0;
    utf8_[utf8_length_++] = byte;
    const machine::Utf8Character character =
        machine::decode_utf8({reinterpret_cast<const char*>(utf8_.data()), utf8_length_});
    if (character.status == machine::Utf8Status::cut) return;
    if (character.status == machine::Utf8Status::valid) {
        // A C1 control as a character moves libvterm's cursor off the screen.
        const bool c1 = character.code >= 0x80 && character.code < 0xA0;
        if (!c1) out.append(reinterpret_cast<const char*>(utf8_.data()), utf8_length_);
        utf8_length_ = 0;
        return;
    }
    // The character begun so far is malformed; the byte that broke it may begin the next.
    const bool broken_by_byte = character.length < utf8_length_;
    utf8_length_ = 0;
    out += REPLACEMENT;
    if (broken_by_byte) in_ground(byte, out);
}

void ConsoleInputFilter::end_character(std::string& out) {
    if (utf8_length_ == 0) return;
    utf8_length_ = 0;
    out += REPLACEMENT;
    repeatable_ = 0;
}

void ConsoleInputFilter::in_escape(std::uint8_t byte, std::string& out) {
    if (is_intermediate(byte)) {
        escape_intermediates_ = true;
        out += static_cast<char>(byte);
        return;
    }
    if (byte >= 0x80) {
        cancel(out);
        return;
    }
    out += static_cast<char>(byte);
    state_ = State::ground;
    // libvterm 0.1.4 begins a CSI, an OSC or a DCS at these bytes even after
    // intermediate bytes (ESC ( [ is a CSI to it).
    const bool introducer = byte == '[' || byte == ']' || byte == 'P';
    if ((escape_intermediates_ && !introducer) || byte < 0x40 || byte >= 0x60) return;  // an escape sequence's end
    switch (byte) {
        case '[':
            state_ = State::csi;
            csi_plain_ = true;
            csi_in_intermediates_ = false;
            csi_started_ = false;
            csi_separators_ = 0;
            csi_first_ = 0;
            return;
        case ']':
        case 'P':
            state_ = State::string;
            repeatable_ = 0;
            return;
        case 'X':
        case '^':
        case '_':
            // SOS, PM and APC are no strings to libvterm 0.1.4, which would
            // print what they hold (it takes ESC and the letter alone):
            // the filter drops what follows up to the string's end.
            state_ = State::dropped_string;
            return;
        default: return;  // a C1 control written as ESC and a letter
    }
}

void ConsoleInputFilter::skip_string(std::uint8_t byte, std::string& out) {
    if (state_ == State::dropped_string_escape) {
        if (byte == '\\') {
            state_ = State::ground;
            return;
        }
        // Any other ESC ends the string and starts a sequence of its own.
        out += static_cast<char>(ESC);
        state_ = State::escape;
        escape_intermediates_ = false;
        take(byte, out);
        return;
    }
    if (byte == ESC) state_ = State::dropped_string_escape;
    if (byte == BEL || byte == CAN || byte == SUB) state_ = State::ground;
}

void ConsoleInputFilter::in_csi(std::uint8_t byte, std::string& out) {
    if (!csi_started_ && byte >= 0x3C && byte <= 0x3F) {
        csi_plain_ = false;  // a private leader
        out += static_cast<char>(byte);
        return;
    }
    csi_started_ = true;
    if (!csi_in_intermediates_) {
        if (byte >= '0' && byte <= '9') {
            if (csi_separators_ == 0 && csi_first_ < MAX_REPEAT) csi_first_ = csi_first_ * 10 + (byte - '0');
            out += static_cast<char>(byte);
            return;
        }
        if (byte == ';' || byte == ':') {
            if (++csi_separators_ >= MAX_PARAMETERS) {
                cancel(out);
                state_ = State::csi_refused;
                return;
            }
            out += static_cast<char>(byte);
            return;
        }
        csi_in_intermediates_ = true;
    }
    if (is_intermediate(byte)) {
        csi_plain_ = false;
        out += static_cast<char>(byte);
        return;
    }
    if (!is_final(byte)) {
        cancel(out);  // libvterm drops the sequence here too
        return;
    }
    state_ = State::ground;
    if (byte != 'b' || !csi_plain_) {
        out += static_cast<char>(byte);
        return;
    }
    cancel(out);
    if (repeatable_ == 0) return;
    const int count = std::clamp(csi_first_, 1, MAX_REPEAT);
    out.append(static_cast<std::size_t>(count), repeatable_);
}

}  // namespace frontends
