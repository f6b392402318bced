// The terminal key decoder on any bytes. Fed at once or in pieces (with no
// pause long enough for a timeout) it must give the same keys, hold no more
// than a sequence's worth of bytes, and have nothing left after a timeout.
// With the first byte's top bit set, the rest is a list of keys and of the
// terminal's replies (answers, strings, mouse reports, pastes) with bodies
// from the input, each reply cut where the input says and its pieces far
// more than the Esc timeout apart: the keys must be exactly those typed.
//
// Input: a byte choosing the piece lengths (or, top bit set, the list),
// then the bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_key_decoder.h"
#include "fuzz/fuzz_machine.h"

namespace {

using frontends::TerminalKeyDecoder;
using Codes = std::vector<std::uint16_t>;

void check_held(const TerminalKeyDecoder& decoder, TerminalKeyDecoder::TimePoint now) {
    if (decoder.waiting() != decoder.deadline().has_value()) fuzz::bound_broken("waiting without a deadline");
    if (decoder.waiting() && *decoder.deadline() < now) fuzz::bound_broken("a deadline already past");
}

const char* const KEYS[] = {"a", "c", "Q", "\r", "\x1b", "\t", "\x7f", "\x03", "\x1b[A", "\x1bOP", "\x1b[3~", "\x1b[1;5C",
                            "\x1bx", "\x1b[27u", "\x1b[99;5u", "\x1b[57443;3:1u", "\x1b[57443;3:3u", "\xc3\xa9"};

// A reply: its start, its body (bytes of the input, kept within `low` to
// `high`), and its end.
struct Reply {
    const char* start;
    const char* end;
    std::uint8_t low;
    std::uint8_t high;
};

const Reply REPLIES[] = {
    {"\x1b[?", "c", '0', ';'},          {"\x1b[>", "c", '0', ';'},       {"\x1b[?2;0;", "S", '0', ';'},
    {"\x1b[<", "M", '0', ';'},          {"\x1b[?2026;", "$y", '0', '9'}, {"\x1b]11;", "\x07", 0x20, 0x7E},
    {"\x1b]10;", "\x1b\\", 0x20, 0xFF}, {"\x1bP1$r", "\x1b\\", 0x20, 0x7E}, {"\x1b_G", "\x1b\\", 0x20, 0x7E},
    {"\x1b^", "\x1b\\", 0x20, 0x7E},    {"\x1bX", "\x07", 0x20, 0x7E},    {"\x1b[200~", "\x1b[201~", 0x00, 0xFF},
};

Codes keys_alone(const std::string& bytes, TerminalKeyDecoder::TimePoint now) {
    TerminalKeyDecoder decoder;
    Codes keys = decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now);
    for (std::uint16_t key : decoder.flush_timeout(now + std::chrono::seconds(1))) keys.push_back(key);
    return keys;
}

void append(Codes& to, const Codes& more) { to.insert(to.end(), more.begin(), more.end()); }

int mixed(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono_literals;
    TerminalKeyDecoder decoder;
    TerminalKeyDecoder::TimePoint now{std::chrono::seconds(1000)};
    Codes typed;
    Codes got;
    auto feed = [&](const std::string& bytes) {
        append(got, decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now));
        now += 400ms;  // beyond the Esc timeout, within a paste's
        append(got, decoder.flush_timeout(now));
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
        for (std::size_t i = 0; i < body_length && at < size; ++i, ++at) {
            const int span = reply.high - reply.low + 1;
            auto byte = static_cast<std::uint8_t>(reply.low + data[at] % span);
            // A body holds no end of its own.
            if (byte == 0x1B || byte == 0x07 || byte == 0x18 || byte == 0x1A) byte = 'x';
            bytes += static_cast<char>(byte);
        }
        bytes += reply.end;
        const std::size_t cut =
            at < size && bytes.size() > known ? known + data[at++] % (bytes.size() - known) : bytes.size();
        feed(bytes.substr(0, cut));
        if (cut < bytes.size()) feed(bytes.substr(cut));
    }
    if (got != typed) fuzz::bound_broken("a reply cut late typed keys, or a key was lost");
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if ((data[0] & 0x80) != 0) return mixed(data + 1, size - 1);
    const std::size_t step = static_cast<std::size_t>(data[0] % 9) + 1;
    const std::uint8_t* bytes = data + 1;
    const std::size_t length = size - 1;
    const TerminalKeyDecoder::TimePoint start{std::chrono::seconds(1000)};
    const TerminalKeyDecoder::TimePoint later = start + std::chrono::seconds(5);

    TerminalKeyDecoder whole;
    std::vector<std::uint16_t> keys_whole = whole.feed(bytes, length, start);
    check_held(whole, start);
    for (std::uint16_t key : whole.flush_timeout(later)) keys_whole.push_back(key);
    if (whole.waiting()) fuzz::bound_broken("bytes left after a timeout");

    TerminalKeyDecoder pieces;
    std::vector<std::uint16_t> keys_pieces;
    for (std::size_t at = 0; at < length; at += step) {
        const std::size_t n = length - at < step ? length - at : step;
        for (std::uint16_t key : pieces.feed(bytes + at, n, start)) keys_pieces.push_back(key);
        check_held(pieces, start);
        // Too early for the timeout: nothing may come out.
        if (!pieces.flush_timeout(start).empty()) fuzz::bound_broken("a timeout before its time");
    }
    for (std::uint16_t key : pieces.flush_timeout(later)) keys_pieces.push_back(key);
    if (pieces.waiting()) fuzz::bound_broken("bytes left after a timeout");
    if (keys_whole != keys_pieces) fuzz::bound_broken("keys depend on how the bytes were split");
    for (std::uint16_t key : keys_whole) {
        if (key == 0) fuzz::bound_broken("a key code of 0");
    }
    return 0;
}
