#include "frontends/terminal/io/terminal_input_decoder.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "frontends/kit/key_mapping.h"
#include "machine/host/utf8.h"

namespace frontends {
namespace {

constexpr std::uint8_t ESC = 0x1B;

struct Step {
    bool complete = false;     // false: more bytes may finish what is there
    std::size_t consumed = 0;  // bytes taken when complete
    std::optional<TerminalKey> code;
    std::uint8_t opener = 0;  // a reply's private marker or a string's introducer, when one begins
    int modifier_key = 0;     // a modifier key itself went down or up (kitty keyboard protocol)
    bool modifier_down = false;
    bool focus_out = false;
    TerminalInputDecoder::Mode next = TerminalInputDecoder::Mode::keys;  // what the bytes after it are
};

Step incomplete() { return {}; }
Step taken(std::size_t consumed, std::optional<TerminalKey> code = std::nullopt) { return {true, consumed, code}; }
// The start of what is no key: the rest is skipped in `mode`.
Step entering(std::size_t consumed, TerminalInputDecoder::Mode mode) {
    Step step = taken(consumed);
    step.next = mode;
    return step;
}

struct ByteView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::uint8_t operator[](std::size_t i) const { return data[i]; }
};

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
KeyModifiers modifiers_from_parameter(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0 || (bits & 8) != 0};
}

std::optional<TerminalKey> code_of(HostKey key, KeyModifiers modifiers) {
    if (key == HostKey::none) return std::nullopt;
    return TerminalKey{key, modifiers};
}

// A byte below 80h typed on its own (Alt arrives as a separate flag).
std::optional<TerminalKey> code_for_byte(std::uint8_t byte, bool alt) {
    KeyModifiers modifiers{.alt = alt};
    HostKey key = HostKey::none;
    switch (byte) {
        case 0x0D:
        case 0x0A: key = HostKey::enter; break;
        case 0x09: key = HostKey::tab; break;
        case 0x08:
        case 0x7F: key = HostKey::backspace; break;
        case ESC: key = HostKey::escape; break;
        case 0x00:
            key = HostKey::digit_2;
            modifiers.ctrl = true;
            break;
        case 0x1C:
            key = HostKey::backslash;
            modifiers.ctrl = true;
            break;
        case 0x1D:
            key = HostKey::right_bracket;
            modifiers.ctrl = true;
            break;
        case 0x1E:
            key = HostKey::digit_6;
            modifiers.ctrl = true;
            break;
        case 0x1F:
            key = HostKey::minus;
            modifiers.ctrl = true;
            break;
        default:
            if (byte >= 0x01 && byte <= 0x1A) {
                key = static_cast<HostKey>(static_cast<int>(HostKey::a) + byte - 1);
                modifiers.ctrl = true;
            } else if (byte >= 0x20 && byte < 0x7F) {
                std::optional<HostKeyStroke> stroke = host_key_for_char(static_cast<char>(byte));
                if (!stroke) return std::nullopt;
                key = stroke->key;
                modifiers.shift = stroke->shift;
            }
    }
    return code_of(key, modifiers);
}

// A key given as a Unicode code point (kitty's CSI u, xterm's modifyOtherKeys).
std::optional<TerminalKey> code_for_code_point(int point, KeyModifiers modifiers) {
    HostKey key = HostKey::none;
    switch (point) {
        case 13: key = HostKey::enter; break;
        case 27: key = HostKey::escape; break;
        case 9: key = HostKey::tab; break;
        case 127:
        case 8: key = HostKey::backspace; break;
        default:
            if (point >= 0x20 && point < 0x7F) {
                std::optional<HostKeyStroke> stroke = host_key_for_char(static_cast<char>(point));
                if (!stroke) return std::nullopt;
                key = stroke->key;
                modifiers.shift = modifiers.shift || stroke->shift;
            }
    }
    return code_of(key, modifiers);
}

HostKey key_for_tilde_number(int number) {
    switch (number) {
        case 1:
        case 7: return HostKey::home;
        case 2: return HostKey::insert;
        case 3: return HostKey::del;
        case 4:
        case 8: return HostKey::end;
        case 5: return HostKey::page_up;
        case 6: return HostKey::page_down;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return function_key(number - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return function_key(number - 11);
        case 23:
        case 24: return function_key(number - 12);
        default: return HostKey::none;
    }
}

// rxvt sends Shift+F3..F10 as 25~..34~ (Shift+F1 and F2 look like F11 and F12).
HostKey rxvt_shifted_function(int number) {
    constexpr std::array<int, 8> numbers = {25, 26, 28, 29, 31, 32, 33, 34};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == number) return function_key(static_cast<int>(i) + 3);
    }
    return HostKey::none;
}

HostKey key_for_final(std::uint8_t final_byte) {
    switch (final_byte) {
        case 'A': return HostKey::up;
        case 'B': return HostKey::down;
        case 'C': return HostKey::right;
        case 'D': return HostKey::left;
        case 'H': return HostKey::home;
        case 'F': return HostKey::end;
        case 'P': return HostKey::f1;
        case 'Q': return HostKey::f2;
        case 'R': return HostKey::f3;
        case 'S': return HostKey::f4;
        case 'M': return HostKey::enter;  // keypad Enter in application mode
        default: return HostKey::none;
    }
}

struct Parameters {
    std::array<int, 4> values{};
    std::size_t count = 0;
    bool private_marker = false;  // '?', '<', '=' or '>': a reply, not a key
    int event = 1;                // the kitty keyboard protocol's event: 1 press, 2 repeat, 3 release

    int at(std::size_t i, int fallback) const { return i < count ? values[i] : fallback; }
};

// The kitty keyboard protocol's codes of the modifier keys themselves.
constexpr int KITTY_LEFT_SHIFT = 57441;
constexpr int KITTY_RIGHT_META = 57452;

// Keypad keys of the kitty keyboard protocol, as the characters they type.
std::optional<char> kitty_keypad_character(int code) {
    if (code >= 57399 && code <= 57408) return static_cast<char>('0' + (code - 57399));
    switch (code) {
        case 57409: return '.';
        case 57410: return '/';
        case 57411: return '*';
        case 57412: return '-';
        case 57413: return '+';
        case 57415: return '=';
        default: return std::nullopt;
    }
}

std::optional<TerminalKey> csi_key(const Parameters& p, std::uint8_t final_byte, bool alt) {
    if (p.private_marker || p.event == 3) return std::nullopt;
    // Lock keys' bits (kitty: 64 caps, 128 num) change no key.
    KeyModifiers modifiers = modifiers_from_parameter(((p.at(1, 1) - 1) & 0x3F) + 1);
    modifiers.alt = modifiers.alt || alt;
    switch (final_byte) {
        case '~': {
            const int number = p.at(0, 0);
            if (number == 27) return code_for_code_point(p.at(2, 0), modifiers);
            if (HostKey shifted = rxvt_shifted_function(number); shifted != HostKey::none) {
                modifiers.shift = true;
                return code_of(shifted, modifiers);
            }
            return code_of(key_for_tilde_number(number), modifiers);
        }
        case '^':
        case '$':
        case '@': {
            // rxvt: the final byte carries Ctrl, Shift or both.
            modifiers.ctrl = final_byte != '$';
            modifiers.shift = final_byte != '^';
            return code_of(key_for_tilde_number(p.at(0, 0)), modifiers);
        }
        case 'u': {
            const int code = p.at(0, 0);
            if (code == 57414) return code_of(HostKey::enter, modifiers);  // keypad Enter
            if (std::optional<char> c = kitty_keypad_character(code)) return code_for_code_point(*c, modifiers);
            return code_for_code_point(code, modifiers);
        }
        case 'Z': modifiers.shift = true; return code_of(HostKey::tab, modifiers);
        case 'a':
        case 'b':
        case 'c':
        case 'd':
            modifiers.shift = true;
            return code_of(key_for_final(static_cast<std::uint8_t>(final_byte - 'a' + 'A')), modifiers);
        default:
            // A key has no parameter, or 1 and the modifier; anything else
            // (such as a cursor position report) is a reply.
            if (p.count > 0 && p.at(0, 1) != 1) return std::nullopt;
            if (p.count > 2) return std::nullopt;
            return code_of(key_for_final(final_byte), modifiers);
    }
}

// CSI from `start` (just after ESC [).
Step parse_csi(ByteView bytes, std::size_t start, bool alt) {
    std::size_t i = start;
    if (i >= bytes.size) return incomplete();
    if (bytes[i] == '[') {
        // The Linux console's F1..F5: ESC [ [ A..E.
        if (i + 1 >= bytes.size) return incomplete();
        const std::uint8_t letter = bytes[i + 1];
        std::optional<TerminalKey> code;
        if (letter >= 'A' && letter <= 'E') code = code_of(function_key(letter - 'A' + 1), {.alt = alt});
        return taken(i + 2, code);
    }
    if (bytes[i] == '?' || bytes[i] == '<' || bytes[i] == '=' || bytes[i] == '>') {
        // A reply to a query (or an SGR mouse report), however it is cut.
        Step step = entering(i + 1, TerminalInputDecoder::Mode::reply);
        step.opener = bytes[i];
        return step;
    }
    if (bytes[i] == 'M') {
        // An X10 mouse report: button, column and row follow as three bytes.
        if (i + 3 >= bytes.size) return incomplete();
        return taken(i + 4);
    }
    Parameters p;
    bool in_number = false;
    int sub = 0;  // the sub-parameter (after ':') being read; 0: the parameter itself
    int sub_value = 0;
    for (; i < bytes.size; ++i) {
        const std::uint8_t b = bytes[i];
        if (b >= '0' && b <= '9' && sub > 0) {
            // Sub-parameters: the second parameter's first is the event type;
            // the others (alternate keys, modifiers' texts) change nothing here.
            if (sub_value < 100000) sub_value = sub_value * 10 + (b - '0');
            if (p.count == 2 && sub == 1) p.event = sub_value;
        } else if (b >= '0' && b <= '9') {
            if (!in_number) {
                if (p.count < p.values.size()) ++p.count;
                in_number = true;
            }
            int& value = p.values[p.count - 1];
            if (value < 100000) value = value * 10 + (b - '0');
        } else if (b == ':') {
            if (!in_number && sub == 0 && p.count < p.values.size()) ++p.count;  // an empty parameter
            in_number = true;
            ++sub;
            sub_value = 0;
        } else if (b == ';') {
            if (!in_number && p.count < p.values.size()) ++p.count;  // an empty parameter
            in_number = false;
            sub = 0;
        } else if (b == '?' || b == '<' || b == '=' || b == '>') {
            p.private_marker = true;
        } else if (b == '$' && !p.private_marker && p.count > 0) {
            // rxvt ends Shift+key with '$'; replies that use it as an
            // intermediate byte carry a private marker.
            return taken(i + 1, csi_key(p, b, alt));
        } else if (b >= 0x20 && b <= 0x2F) {
            // an intermediate byte
        } else if (b >= 0x40 && b <= 0x7E) {
            if (b == 'M') return taken(i + 1);  // an urxvt mouse report
            if (b == 'O' && p.count == 0) {
                Step step = taken(i + 1);  // the terminal lost the focus
                step.focus_out = true;
                return step;
            }
            if (b == '~' && !p.private_marker && p.count == 1 && p.values[0] == 200) {
                return entering(i + 1, TerminalInputDecoder::Mode::paste);
            }
            Step step = taken(i + 1, csi_key(p, b, alt));
            if (b == 'u' && !p.private_marker && p.at(0, 0) >= KITTY_LEFT_SHIFT && p.at(0, 0) <= KITTY_RIGHT_META) {
                step.modifier_key = p.at(0, 0);
                step.modifier_down = p.event != 3;
            }
            return step;
        } else {
            // Not a sequence after all: drop what came before this byte.
            return taken(i);
        }
        if (i + 1 - start > TerminalInputDecoder::MAX_SEQUENCE)
            return entering(i + 1, TerminalInputDecoder::Mode::reply);
    }
    return incomplete();
}

// SS3 from `start` (just after ESC O): an optional modifier digit, then a letter.
Step parse_ss3(ByteView bytes, std::size_t start, bool alt) {
    std::size_t i = start;
    int modifier = 1;
    while (i < bytes.size && bytes[i] >= '0' && bytes[i] <= '9') {
        modifier = bytes[i] - '0';
        if (++i - start > TerminalInputDecoder::MAX_SEQUENCE) return taken(i);
    }
    if (i >= bytes.size) return incomplete();
    const std::uint8_t b = bytes[i];
    KeyModifiers modifiers = modifiers_from_parameter(modifier);
    modifiers.alt = modifiers.alt || alt;
    if (b >= 'a' && b <= 'd') {
        // rxvt's Ctrl with the cursor keys.
        modifiers.ctrl = true;
        return taken(i + 1, code_of(key_for_final(static_cast<std::uint8_t>(b - 'a' + 'A')), modifiers));
    }
    return taken(i + 1, code_of(key_for_final(b), modifiers));
}

// OSC, DCS, SOS, PM and APC.
bool is_string_introducer(std::uint8_t c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }

Step parse_at(ByteView bytes, std::size_t pos) {
    const std::uint8_t b = bytes[pos];
    if (b >= 0x80) {
        // A non-ASCII character: the palmtop's keyboard has none; skip it whole.
        const machine::Utf8Character character =
            machine::decode_utf8({reinterpret_cast<const char*>(bytes.data) + pos, bytes.size - pos});
        if (character.status == machine::Utf8Status::cut) return incomplete();
        return taken(character.length);
    }
    if (b != ESC) return taken(1, code_for_byte(b, false));
    if (pos + 1 >= bytes.size) return incomplete();

    std::size_t next = pos + 1;
    bool alt = false;
    if (bytes[next] == ESC && next + 1 < bytes.size && (bytes[next + 1] == '[' || bytes[next + 1] == 'O')) {
        // ESC before a whole sequence: Alt with that key (rxvt, and xterm without the parameter).
        alt = true;
        ++next;
    } else if (bytes[next] == ESC && next + 1 >= bytes.size) {
        return incomplete();
    }
    const std::uint8_t c = bytes[next];
    Step step;
    if (c == '[') {
        step = parse_csi(bytes, next + 1, alt);
    } else if (c == 'O') {
        if (next + 1 >= bytes.size) return incomplete();
        step = parse_ss3(bytes, next + 1, alt);
    } else if (is_string_introducer(c)) {
        // Alone, it may be Alt with that key (see parse_final).
        if (next + 1 >= bytes.size) return incomplete();
        step = entering(next + 1, TerminalInputDecoder::Mode::string);
        step.opener = c;
    } else if (c < 0x80 && c != ESC) {
        return taken(2, code_for_byte(c, true));
    } else {
        // Esc alone, then whatever the next Esc (or byte above 7Fh) starts.
        return taken(1, code_for_byte(ESC, false));
    }
    if (!step.complete) return step;
    step.consumed -= pos;
    return step;
}

// What waits, taken as it stands once no more bytes will finish it.
Step parse_final(ByteView bytes, std::size_t pos) {
    if (bytes[pos] != ESC) return taken(bytes.size - pos);  // a cut-off character
    if (pos + 1 == bytes.size) return taken(1, code_for_byte(ESC, false));
    const std::uint8_t c = bytes[pos + 1];
    if (c == 'O' || is_string_introducer(c)) {
        if (pos + 2 == bytes.size) return taken(2, code_for_byte(c, true));
    }
    if (c == ESC && pos + 2 == bytes.size) return taken(1, code_for_byte(ESC, false));
    return taken(bytes.size - pos);  // a cut-off sequence
}

}  // namespace

void TerminalInputDecoder::decode(bool final, std::vector<TerminalEvent>& events) {
    std::size_t pos = 0;
    const ByteView bytes{pending_.data(), pending_.size()};
    while (pos < bytes.size) {
        if (mode_ != Mode::keys) {
            pos = skip(pos, final, events);
            if (mode_ != Mode::keys) break;
            continue;
        }
        Step step = parse_at(bytes, pos);
        if (!step.complete) {
            if (!final && bytes.size - pos <= MAX_SEQUENCE + 8) break;
            step = parse_final(bytes, pos);
        }
        if (step.code) events.emplace_back(*step.code);
        if (step.modifier_key != 0) hold(step.modifier_key, step.modifier_down);
        if (step.focus_out) held_.release_all();
        if (step.next != Mode::keys) {
            mode_ = step.next;
            string_length_ = 0;
            opener_ = step.opener;
            collected_.clear();
            too_long_ = false;
        }
        pos += step.consumed;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
}

void TerminalInputDecoder::collect(std::uint8_t byte) {
    if (collected_.size() >= MAX_REPLY) {
        too_long_ = true;
        return;
    }
    collected_ += static_cast<char>(byte);
}

void TerminalInputDecoder::end_reply(std::uint8_t final_byte, std::vector<TerminalEvent>& events) {
    if (opener_ != '?' || too_long_) return;
    TerminalReply reply;
    switch (final_byte) {
        case 'c': reply.kind = TerminalReply::Kind::device_attributes; break;
        case 'u': reply.kind = TerminalReply::Kind::keyboard_flags; break;
        case 'S': reply.kind = TerminalReply::Kind::graphics_attributes; break;
        default: return;
    }
    // Only digits and semicolons: an intermediate byte or a sub-parameter
    // makes it another reply.
    if (!collected_.empty()) reply.numbers.push_back(0);
    for (const char c : collected_) {
        if (c == ';') {
            reply.numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            int& value = reply.numbers.back();
            if (value < 100000) value = value * 10 + (c - '0');
        } else {
            return;
        }
    }
    // The device attributes may list nothing; the others say at least one number.
    if (reply.kind != TerminalReply::Kind::device_attributes &&
        collected_.find_first_of("0123456789") == std::string::npos) {
        return;
    }
    events.emplace_back(std::move(reply));
}

void TerminalInputDecoder::end_string(std::vector<TerminalEvent>& events) {
    if (opener_ != '_' || too_long_ || collected_.empty() || collected_[0] != 'G') return;
    TerminalReply reply;
    reply.kind = TerminalReply::Kind::kitty_graphics;
    reply.text = collected_.substr(1);
    events.emplace_back(std::move(reply));
}

std::size_t TerminalInputDecoder::skip(std::size_t pos, bool final, std::vector<TerminalEvent>& events) {
    const std::uint8_t* bytes = pending_.data();
    const std::size_t size = pending_.size();
    switch (mode_) {
        case Mode::keys: return pos;
        case Mode::reply:
            // Parameters and intermediate bytes, to the final byte.
            for (; pos < size; ++pos) {
                const std::uint8_t b = bytes[pos];
                if (b >= 0x20 && b <= 0x3F) {
                    collect(b);
                    continue;
                }
                mode_ = Mode::keys;
                if (b < 0x40 || b > 0x7E) return pos;
                end_reply(b, events);
                return pos + 1;
            }
            return pos;
        case Mode::string: return skip_string(pos, final, events);
        case Mode::string_end:
            mode_ = Mode::keys;
            end_string(events);
            return bytes[pos] == '\\' ? pos + 1 : pos;
        case Mode::paste: {
            static constexpr std::uint8_t END[] = {ESC, '[', '2', '0', '1', '~'};
            const auto found = std::search(pending_.begin() + static_cast<std::ptrdiff_t>(pos), pending_.end(),
                                           std::begin(END), std::end(END));
            if (found != pending_.end()) {
                mode_ = Mode::keys;
                return static_cast<std::size_t>(found - pending_.begin()) + std::size(END);
            }
            // What may begin the end waits for the next bytes.
            std::size_t keep = std::min(std::size(END) - 1, size - pos);
            while (keep > 0 && !std::equal(bytes + size - keep, bytes + size, END)) --keep;
            return size - keep;
        }
    }
    return pos;
}

std::size_t TerminalInputDecoder::skip_string(std::size_t pos, bool final, std::vector<TerminalEvent>& events) {
    const std::uint8_t* bytes = pending_.data();
    const std::size_t size = pending_.size();
    for (; pos < size; ++pos) {
        const std::uint8_t b = bytes[pos];
        if (b == 0x07 || b == 0x18 || b == 0x1A) {
            mode_ = Mode::keys;
            end_string(events);
            return pos + 1;
        }
        if (b == ESC) {
            // ESC \ ends it, and any other ESC begins what follows
            // it; an ESC cut off waits to tell which, and once its
            // time is up, a late \ is still the string's.
            if (pos + 1 >= size) {
                if (!final) return pos;
                mode_ = Mode::string_end;
                return size;
            }
            mode_ = Mode::keys;
            end_string(events);
            return bytes[pos + 1] == '\\' ? pos + 2 : pos;
        }
        if (++string_length_ > MAX_STRING) {
            mode_ = Mode::keys;
            return pos + 1;
        }
        collect(b);
    }
    return pos;
}

bool TerminalInputDecoder::may_begin_reply() const {
    if (pending_.empty() || pending_[0] != ESC) return false;
    if (pending_.size() == 1) return true;
    return pending_.size() == 2 && (pending_[1] == '[' || is_string_introducer(pending_[1]));
}

void TerminalInputDecoder::hold(int key, bool down) {
    modifier_news_ = last_input_;
    // Left and right of each: 57442/57448 Ctrl, 57443/57449 Alt (kitty's numbering).
    const bool right = key >= 57447;
    const int side = right ? key - 6 : key;
    if (side == 57442) held_.set(right ? ModifierKey::right_ctrl : ModifierKey::left_ctrl, down);
    if (side == 57443) held_.set(right ? ModifierKey::right_alt : ModifierKey::left_alt, down);
}

std::vector<TerminalEvent> TerminalInputDecoder::feed(const std::uint8_t* bytes, std::size_t length, TimePoint now) {
    std::vector<TerminalEvent> keys;
    if (length == 0) return keys;
    pending_.insert(pending_.end(), bytes, bytes + length);
    last_input_ = now;
    decode(false, keys);
    return keys;
}

std::vector<TerminalEvent> TerminalInputDecoder::flush_timeout(TimePoint now) {
    std::vector<TerminalEvent> keys;
    // A release that never came (the terminal kept it, or the key is
    // really held that long) does not hold a program up for ever.
    if ((ctrl_held() || alt_held()) && now - modifier_news_ >= MODIFIER_TIMEOUT) held_.release_all();
    const std::optional<TimePoint> due = deadline();
    if (!due || now < *due) return keys;
    if (mode_ == Mode::paste) {
        pending_.clear();
        mode_ = Mode::keys;
        return keys;
    }
    decode(true, keys);
    return keys;
}

std::optional<TerminalInputDecoder::TimePoint> TerminalInputDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    if (mode_ == Mode::paste) return last_input_ + PASTE_TIMEOUT;
    TimePoint due = last_input_ + ESC_TIMEOUT;
    if (mode_ == Mode::keys && may_begin_reply()) due = std::max(due, reply_due_);
    return due;
}

}  // namespace frontends
