// The key script parser on any text, NUL bytes included.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontends/kit/key_script.h"
#include "fuzz/fuzz_machine.h"

// Parses the input once, requires an error message exactly when the parse fails, then checks the
// wait lengths and screenshot names of an accepted script's tokens.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const machine::Expected<frontends::KeyScript> parsed = frontends::parse_key_script(text);
    if (parsed.ok() && !parsed.error().empty()) fuzz::bound_broken("a parse both accepted and refused");
    if (!parsed.ok() && parsed.error().empty()) fuzz::bound_broken("a refusal without a message");
    if (parsed.ok()) {
        for (const frontends::KeyToken& token : parsed.value().tokens) {
            // The negated comparison also catches NaN, which compares false with everything;
            // `wait_seconds < 0.0` would let it through.
            if (token.kind == frontends::KeyTokenKind::wait && !(token.wait_seconds >= 0.0)) {
                fuzz::bound_broken("a negative or undefined wait");
            }
            if (token.kind == frontends::KeyTokenKind::shot && !frontends::is_screenshot_file_name(token.file)) {
                fuzz::bound_broken("a screenshot with a refused file name");
            }
        }
    }
    // The answer is ignored: this runs the name check on raw text, even text the parser refused.
    frontends::is_screenshot_file_name(text);
    return 0;
}
