/*
 * Sends a string of terminal bytes through a decoder and a probe at one fixed time, with the
 * queries taken first because the probe ignores replies that come before them.
 */
#include "frontends/terminal/io/probe_answers.h"

#include <chrono>
#include <cstdint>
#include <variant>

#include "frontends/terminal/io/capability_probe.h"
#include "frontends/terminal/io/terminal_input_decoder.h"

namespace frontends {

QueryAnswers answers_to(const std::string& bytes) {
    const auto now = std::chrono::steady_clock::time_point{};
    CapabilityProbe probe({}, std::chrono::milliseconds(150));
    probe.take_queries(now);
    TerminalInputDecoder decoder;
    for (const TerminalEvent& event :
         decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now)) {
        if (const TerminalReply* reply = std::get_if<TerminalReply>(&event)) probe.take(*reply);
    }
    // Still awaiting means that no device attributes came.
    if (probe.awaiting()) probe.settle();
    return probe.answers();
}

}  // namespace frontends
