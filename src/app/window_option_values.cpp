// The window's options: scale, colours, grid, screenshot folder, key reading.

#include <filesystem>

#include "app/option_values.h"
#include "frontends/window/window_settings.h"

namespace app {

// Returns nothing on success and bad_value's result on failure, as the other handlers here do. The
// option is written only once the value has parsed, so a bad value leaves it unchanged.
std::optional<std::string> take_scale(ParseState& state, const OptionRow& row, std::string_view value) {
    std::optional<frontends::WindowScale> scale = frontends::parse_scale(value);
    if (!scale) return bad_value(row, value);
    state.options.window.scale = *scale;
    return std::nullopt;
}

std::optional<std::string> take_palette(ParseState& state, const OptionRow& row, std::string_view value) {
    // The terminal's own colours; the window has none of its own and keeps lcd.
    if (value == "theme") {
        // Both settings are put back, so that a palette chosen by an earlier option does not
        // outlast this one.
        state.options.window.palette = frontends::WindowPalette{};
        state.options.terminal_palette.reset();
        return std::nullopt;
    }
    std::optional<frontends::WindowPalette> palette = frontends::parse_palette(value);
    if (!palette) return bad_value(row, value);
    state.options.window.palette = *palette;
    // The terminal takes just the dark and light colours of the same palette, so window and
    // terminal agree.
    state.options.terminal_palette = frontends::TerminalPalette{palette->dark, palette->light};
    return std::nullopt;
}

std::optional<std::string> take_lcd_grid(ParseState& state, const OptionRow&, std::string_view) {
    state.options.window.lcd_grid = true;
    return std::nullopt;
}

std::optional<std::string> take_screenshot_dir(ParseState& state, const OptionRow& row, std::string_view value) {
    std::error_code error;
    // Given an error code, is_directory returns false instead of throwing when the path is missing
    // or cannot be examined, so both cases end as a bad value.
    if (value.empty() || !std::filesystem::is_directory(std::filesystem::path(value), error))
        return bad_value(row, value);
    state.options.window.screenshot_dir = std::filesystem::path(value);
    return std::nullopt;
}

std::optional<std::string> take_keys_by_position(ParseState& state, const OptionRow&, std::string_view) {
    state.options.window.keys_by_position = true;
    return std::nullopt;
}

}  // namespace app
