// The terminal's input decoder on any bytes. Fed at once or in pieces (with
// no pause long enough for a timeout) it must give the same keys and
// replies, hold no more than a sequence's worth of bytes, and have nothing
// left after a timeout.
//
// Input: a byte choosing the piece lengths, then the bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontends/terminal/io/terminal_input_decoder.h"
#include "fuzz/fuzz_machine.h"
#include "fuzz/terminal_event_trace.h"

namespace {

using frontends::TerminalInputDecoder;
using fuzz::append;
using fuzz::Trace;
using fuzz::trace_of;

void check_held(const TerminalInputDecoder& decoder, TerminalInputDecoder::TimePoint now) {
    if (decoder.waiting() != decoder.deadline().has_value()) fuzz::bound_broken("waiting without a deadline");
    if (decoder.waiting() && *decoder.deadline() < now) fuzz::bound_broken("a deadline already past");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = static_cast<std::size_t>(data[0] % 9) + 1;
    const std::uint8_t* bytes = data + 1;
    const std::size_t length = size - 1;
    const TerminalInputDecoder::TimePoint start{std::chrono::seconds(1000)};
    const TerminalInputDecoder::TimePoint later = start + std::chrono::seconds(5);

    TerminalInputDecoder whole;
    Trace keys_whole = trace_of(whole.feed(bytes, length, start));
    check_held(whole, start);
    append(keys_whole, trace_of(whole.flush_timeout(later)));
    if (whole.waiting()) fuzz::bound_broken("bytes left after a timeout");

    TerminalInputDecoder pieces;
    Trace keys_pieces;
    for (std::size_t at = 0; at < length; at += step) {
        const std::size_t n = length - at < step ? length - at : step;
        append(keys_pieces, trace_of(pieces.feed(bytes + at, n, start)));
        check_held(pieces, start);
        // Too early for the timeout: nothing may come out.
        if (!pieces.flush_timeout(start).empty()) fuzz::bound_broken("a timeout before its time");
    }
    append(keys_pieces, trace_of(pieces.flush_timeout(later)));
    if (pieces.waiting()) fuzz::bound_broken("bytes left after a timeout");
    if (keys_whole != keys_pieces) fuzz::bound_broken("keys or replies depend on how the bytes were split");
    return 0;
}
