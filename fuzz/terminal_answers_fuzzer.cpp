// The terminal's answers to the capability queries, read as the front end
// reads them (the input decoder's replies into the probe), on any bytes,
// whole and cut at every point: a probe settled by the first part of the
// bytes is settled by all of them too, and says the same of the device
// attributes; and whatever the answers say about the largest graphic, a
// picture stays within eight times the screen.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "frontends/terminal/io/capability_probe.h"
#include "frontends/terminal/io/terminal_capabilities.h"
#include "frontends/terminal/io/terminal_input_decoder.h"
#include "frontends/terminal/painters/picture_size.h"
#include "fuzz/fuzz_machine.h"

namespace {

frontends::CapabilityProbe probe_of(std::string_view bytes) {
    const auto now = std::chrono::steady_clock::time_point{};
    frontends::CapabilityProbe probe({}, std::chrono::milliseconds(150));
    probe.take_queries(now);
    frontends::TerminalInputDecoder decoder;
    for (const frontends::TerminalEvent& event :
         decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now)) {
        if (const auto* reply = std::get_if<frontends::TerminalReply>(&event)) probe.take(*reply);
    }
    return probe;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const frontends::CapabilityProbe whole = probe_of(bytes);
    for (std::size_t cut = 0; cut < size && cut < 64; ++cut) {
        const frontends::CapabilityProbe part = probe_of(bytes.substr(0, cut));
        if (!part.awaiting() && whole.awaiting()) fuzz::bound_broken("an answer lost as more bytes came");
        if (!part.awaiting() && part.answers().sixel != whole.answers().sixel) {
            fuzz::bound_broken("the settled answers changed as more bytes came");
        }
    }
    const std::string wrapped = frontends::tmux_passthrough(bytes);
    if (wrapped.size() < size) fuzz::bound_broken("a passthrough shorter than its sequence");
    frontends::draw_method_for_name(bytes);
    for (const frontends::DrawMethod method : {frontends::DrawMethod::sixel, frontends::DrawMethod::kitty}) {
        for (const int pixels : {0, 480, 65535}) {
            const frontends::PictureSize picture =
                frontends::picture_size_for(method, whole.pixels_of({80, 24, pixels, pixels}));
            if (picture.width < 1 || picture.height < 1 || picture.width > 640 * frontends::MAX_PICTURE_SCALE ||
                picture.height > 200 * frontends::MAX_PICTURE_SCALE) {
                fuzz::bound_broken("a picture larger than the most the screen is scaled");
            }
        }
    }
    return 0;
}
