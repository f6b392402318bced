#pragma once
// How the window looks and reads keys: its scale, colours, grid, where F12
// puts screenshots, and whether keys are read by position.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace frontends {

struct WindowPalette {
    std::uint32_t dark = 0x1E2A1E;   // RGB of a set pixel
    std::uint32_t light = 0xA8B896;  // RGB of a clear pixel

    bool operator==(const WindowPalette&) const = default;
};

// lcd, white, amber, green, or two hex colours "FG,BG" (set pixels, clear
// pixels) such as "000000,FFFFFF" (a leading # allowed).
std::optional<WindowPalette> parse_palette(std::string_view text);

enum class ScaleMode : std::uint8_t { whole, fit };

struct WindowScale {
    ScaleMode mode = ScaleMode::whole;
    int factor = 0;  // the window's first size is the screen times this; 0: the largest that fits the desktop
};

inline constexpr int MAX_SCALE = 16;

// A whole factor 1..16, or "fit": any size that keeps the screen's shape.
std::optional<WindowScale> parse_scale(std::string_view text);

struct WindowSettings {
    WindowScale scale;
    WindowPalette palette;
    bool lcd_grid = false;                 // a faint grid between pixels at scales of 3 and up
    std::filesystem::path screenshot_dir;  // F12's folder; empty: the current folder
    bool keys_by_position = false;         // the US layout's keys by position, whatever the layout
};

}  // namespace frontends
