// The terminal key decoder on any bytes. Fed at once or in pieces (with no
// pause long enough for a timeout) it must give the same keys, hold no more
// than a sequence's worth of bytes, and have nothing left after a timeout.
//
// Input: a byte choosing the piece lengths, then the terminal's bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontends/terminal/terminal_key_decoder.h"
#include "fuzz/fuzz_machine.h"

namespace {

using frontends::TerminalKeyDecoder;

void check_held(const TerminalKeyDecoder& decoder, TerminalKeyDecoder::TimePoint now) {
    if (decoder.waiting() != decoder.deadline().has_value()) fuzz::bound_broken("waiting without a deadline");
    if (decoder.waiting() && *decoder.deadline() < now) fuzz::bound_broken("a deadline already past");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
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
