#pragma once
// The input decoder's events as one sequence of numbers to compare, for the
// fuzz targets of the terminal's input.

#include <optional>
#include <variant>
#include <vector>

#include "frontends/kit/key_mapping.h"
#include "frontends/terminal/io/terminal_input_decoder.h"
#include "fuzz/fuzz_machine.h"

namespace fuzz {

// What an event is, as one value to compare: a key's code, or a reply's
// kind (above FFFFh) followed by its numbers or text.
using Trace = std::vector<long>;
constexpr long REPLY_MARK = 0x10000;

inline void trace_event(const frontends::TerminalEvent& event, Trace& trace) {
    if (const auto* key = std::get_if<frontends::TerminalKey>(&event)) {
        if (key->key == frontends::HostKey::none) bound_broken("a key that is none");
        const std::optional<std::uint16_t> code = frontends::key_code_for(key->key, key->modifiers);
        if (code && *code == 0) bound_broken("a key code of 0");
        if (code) trace.push_back(*code);
        return;
    }
    const frontends::TerminalReply& reply = std::get<frontends::TerminalReply>(event);
    trace.push_back(REPLY_MARK + static_cast<long>(reply.kind));
    for (const int n : reply.numbers) trace.push_back(n);
    for (const char c : reply.text) trace.push_back(static_cast<unsigned char>(c));
    trace.push_back(-1);
}

inline Trace trace_of(const std::vector<frontends::TerminalEvent>& events) {
    Trace trace;
    for (const frontends::TerminalEvent& event : events) trace_event(event, trace);
    return trace;
}


inline void append(Trace& to, const Trace& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace fuzz
