// The terminal's input decoder on keys and replies mixed. The input is a
// list of keys and of the terminal's replies (answers, strings, mouse
// reports, pastes) with bodies from the input, each reply cut where the
// input says and its pieces far more than the Esc timeout apart: the keys
// must be exactly those typed, and each reply to a query comes out once, in
// its place among the keys, with the numbers or text it was sent with.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontends/terminal/io/terminal_input_decoder.h"
#include "fuzz/fuzz_machine.h"
#include "fuzz/terminal_event_trace.h"

namespace {

using frontends::TerminalEvent;
using frontends::TerminalInputDecoder;
using frontends::TerminalReply;
using fuzz::append;
using fuzz::REPLY_MARK;
using fuzz::Trace;
using fuzz::trace_event;
using fuzz::trace_of;

const char* const KEYS[] = {"a", "c", "Q", "\r", "\x1b", "\t", "\x7f", "\x03", "\x1b[A", "\x1bOP", "\x1b[3~", "\x1b[1;5C",
                            "\x1bx", "\x1b[27u", "\x1b[99;5u", "\x1b[57443;3:1u", "\x1b[57443;3:3u", "\xc3\xa9"};

// A reply: its start, its body (bytes of the input, kept within `low` to
// `high`), and its end.
// Replies to the queries say what they are: the CSI ones their kind, with
// the numbers of the body when it is digits and semicolons only; the kitty
// graphics answer its body as text.
enum class Says : std::uint8_t { nothing, csi, text };

struct Reply {
    const char* start;
    const char* end;
    std::uint8_t low;
    std::uint8_t high;
    Says says = Says::nothing;
    TerminalReply::Kind kind = TerminalReply::Kind::device_attributes;
    const char* prefix = "";  // the body's start that the numbers include
};

constexpr auto DA = TerminalReply::Kind::device_attributes;
constexpr auto SIZE = TerminalReply::Kind::graphics_attributes;
constexpr auto FLAGS = TerminalReply::Kind::keyboard_flags;
constexpr auto KITTY = TerminalReply::Kind::kitty_graphics;

const Reply REPLIES[] = {
    {"\x1b[?", "c", '0', ';', Says::csi, DA},
    {"\x1b[>", "c", '0', ';'},
    {"\x1b[?2;0;", "S", '0', ';', Says::csi, SIZE, "2;0;"},
    {"\x1b[<", "M", '0', ';'},
    {"\x1b[?2026;", "$y", '0', '9'},
    {"\x1b]11;", "\x07", 0x20, 0x7E},
    {"\x1b]10;", "\x1b\\", 0x20, 0xFF},
    {"\x1bP1$r", "\x1b\\", 0x20, 0x7E},
    {"\x1b_G", "\x1b\\", 0x20, 0x7E, Says::text, KITTY},
    {"\x1b^", "\x1b\\", 0x20, 0x7E},
    {"\x1bX", "\x07", 0x20, 0x7E},
    {"\x1b[200~", "\x1b[201~", 0x00, 0xFF},
    {"\x1b[?", "u", '0', '9', Says::csi, FLAGS},
    {"\x1b_G", "\x07", 0x20, 0x7E, Says::text, KITTY},
};

// What `reply` with `body` should come out as.
void expect_reply(const Reply& reply, const std::string& body, Trace& trace) {
    if (reply.says == Says::nothing) return;
    if (reply.says == Says::text) {
        trace.push_back(REPLY_MARK + static_cast<long>(reply.kind));
        for (const char c : body) trace.push_back(static_cast<unsigned char>(c));
        trace.push_back(-1);
        return;
    }
    const std::string numbers = reply.prefix + body;
    if (numbers.find_first_not_of("0123456789;") != std::string::npos) return;
    if (reply.kind != DA && numbers.find_first_of("0123456789") == std::string::npos) return;
    trace.push_back(REPLY_MARK + static_cast<long>(reply.kind));
    if (!numbers.empty()) trace.push_back(0);
    for (const char c : numbers) {
        if (c == ';') {
            trace.push_back(0);
        } else if (trace.back() < 100000) {
            trace.back() = trace.back() * 10 + (c - '0');
        }
    }
    trace.push_back(-1);
}

Trace keys_alone(const std::string& bytes, TerminalInputDecoder::TimePoint now) {
    TerminalInputDecoder decoder;
    Trace keys = trace_of(decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now));
    for (const TerminalEvent& event : decoder.flush_timeout(now + std::chrono::seconds(1))) trace_event(event, keys);
    return keys;
}


int decode_mixed(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono_literals;
    TerminalInputDecoder decoder;
    TerminalInputDecoder::TimePoint now{std::chrono::seconds(1000)};
    Trace typed;
    Trace got;
    auto feed = [&](const std::string& bytes) {
        append(got, trace_of(decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now)));
        now += 400ms;  // beyond the Esc timeout, within a paste's
        append(got, trace_of(decoder.flush_timeout(now)));
    };
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t token = data[at++];
        if (token % 2 == 0) {
            const std::string key = KEYS[(token / 2) % std::size(KEYS)];
            append(typed, keys_alone(key, now));
            feed(key);
            continue;
        }
        const Reply& reply = REPLIES[(token / 2) % std::size(REPLIES)];
        const std::size_t body_length = at < size ? data[at++] % 24 : 0;
        std::string bytes = reply.start;
        // ESC and a string's letter alone may be Alt with that key: a byte more says otherwise.
        const std::size_t known = bytes.size() < 3 ? 3 : bytes.size();
        std::string body;
        for (std::size_t i = 0; i < body_length && at < size; ++i, ++at) {
            const int span = reply.high - reply.low + 1;
            auto byte = static_cast<std::uint8_t>(reply.low + data[at] % span);
            // A body holds no end of its own.
            if (byte == 0x1B || byte == 0x07 || byte == 0x18 || byte == 0x1A) byte = 'x';
            body += static_cast<char>(byte);
        }
        bytes += body + reply.end;
        expect_reply(reply, body, typed);
        const std::size_t cut =
            at < size && bytes.size() > known ? known + data[at++] % (bytes.size() - known) : bytes.size();
        feed(bytes.substr(0, cut));
        if (cut < bytes.size()) feed(bytes.substr(cut));
    }
    if (got != typed) fuzz::bound_broken("a reply cut late typed keys, or a key or a reply was lost");
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return decode_mixed(data, size); }
