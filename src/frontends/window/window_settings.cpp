/*
 * Turns the text of the palette and scale settings into values, or nullopt when the text does not
 * fit exactly. Palette names are tried before the two-colour form, so a custom pair is read only
 * when no name matches.
 */
#include "frontends/window/window_settings.h"

#include <charconv>

namespace frontends {

namespace {

struct NamedPalette {
    std::string_view name;
    WindowPalette palette;
};

constexpr NamedPalette PALETTES[] = {
    {"lcd", {0x1E2A1E, 0xA8B896}},
    {"white", {0x000000, 0xFFFFFF}},
    {"amber", {0xFFB000, 0x1A1000}},
    {"green", {0x33FF66, 0x001A08}},
};

std::optional<std::uint32_t> hex_colour(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The end check refuses text that is a number only at its start: "0x1234" has six characters,
    // but reading stops at the x after the 0.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<WindowPalette> parse_palette(std::string_view text) {
    for (const NamedPalette& named : PALETTES) {
        if (named.name == text) return named.palette;
    }
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::optional<std::uint32_t> dark = hex_colour(text.substr(0, comma));
    std::optional<std::uint32_t> light = hex_colour(text.substr(comma + 1));
    if (!dark || !light) return std::nullopt;
    return WindowPalette{*dark, *light};
}

std::optional<WindowScale> parse_scale(std::string_view text) {
    if (text == "fit") return WindowScale{ScaleMode::fit, 0};
    int factor = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    // "3x" fails because reading stops before the x; "0" and "17" are read in full but fall
    // outside 1 to MAX_SCALE.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || factor < 1 || factor > MAX_SCALE)
        return std::nullopt;
    return WindowScale{ScaleMode::whole, factor};
}

}  // namespace frontends
