// The reader of the terminal's answers to the capability queries, on any
// bytes, whole and cut at every point: an answer found in the first part of
// the bytes is still found in all of them; and whatever the answers say
// about the largest graphic, a picture stays within eight times the screen.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/terminal/terminal_capabilities.h"
#include "frontends/terminal/terminal_picture_size.h"
#include "fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const frontends::QueryAnswers whole = frontends::parse_query_answers(bytes);
    for (std::size_t cut = 0; cut < size && cut < 64; ++cut) {
        const frontends::QueryAnswers part = frontends::parse_query_answers(bytes.substr(0, cut));
        if (part.device_attributes && !whole.device_attributes) fuzz::bound_broken("an answer lost as more bytes came");
    }
    const std::string wrapped = frontends::tmux_passthrough(bytes);
    if (wrapped.size() < size) fuzz::bound_broken("a passthrough shorter than its sequence");
    frontends::draw_method_for_name(bytes);
    for (const frontends::DrawMethod method : {frontends::DrawMethod::sixel, frontends::DrawMethod::kitty}) {
        for (const int pixels : {0, 480, 65535}) {
            const frontends::PictureSize picture = frontends::picture_size_for(
                method, {pixels, pixels, whole.max_graphic_width, whole.max_graphic_height});
            if (picture.width < 1 || picture.height < 1 || picture.width > 640 * frontends::MAX_PICTURE_SCALE ||
                picture.height > 200 * frontends::MAX_PICTURE_SCALE) {
                fuzz::bound_broken("a picture larger than the most the screen is scaled");
            }
        }
    }
    return 0;
}
