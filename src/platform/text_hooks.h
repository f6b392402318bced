#pragma once
// Measuring and drawing text in the fixed-cell fonts: a FontId holds the cell
// width in its high byte and the cell height in its low byte.

#include <cstdint>

#include "platform/draw_state.h"

namespace platform {

struct TextHooks {
    std::int16_t (*line_height)(FontId font) = nullptr;
    std::int16_t (*text_width)(FontId font, const char* text) = nullptr;
    std::int16_t (*draw_text)(std::int16_t x, std::int16_t y, std::uint16_t rule, FontId font,
                              const char* text) = nullptr;
};

// The table in use: the fixed-cell rules below.
const TextHooks& text_hooks();

std::int16_t fixed_line_height(FontId font);
std::int16_t fixed_text_width(FontId font, const char* text);
std::int16_t fixed_draw_text(std::int16_t x, std::int16_t y, std::uint16_t rule, FontId font, const char* text);

// Through the table.
std::int16_t line_height(FontId font);
std::int16_t text_width(FontId font, const char* text);
// Bracketed: selects `rule` and `font`, draws in the current colour, and
// returns the text's width.
std::int16_t draw_text(std::int16_t x, std::int16_t y, std::uint16_t rule, FontId font, const char* text);

}  // namespace platform
