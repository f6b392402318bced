/*
 * Measures and draws fixed-cell text by arithmetic on the font id. The public calls go through one
 * constant table of functions, and drawing returns the measured width.
 */
#include "platform/text_hooks.h"

#include <cstring>

namespace platform {

namespace {

constexpr TextHooks FIXED_CELL_HOOKS = {fixed_line_height, fixed_text_width, fixed_draw_text};

}  // namespace

const TextHooks& text_hooks() { return FIXED_CELL_HOOKS; }

std::int16_t fixed_line_height(FontId font) { return static_cast<std::int16_t>(font & 0xFF); }

std::int16_t fixed_text_width(FontId font, const char* text) {
    if (text == nullptr) return 0;
    // Font 0x0A0B has cells 10 wide, so three characters measure 30.
    return static_cast<std::int16_t>(std::strlen(text) * (font >> 8));
}

std::int16_t fixed_draw_text(std::int16_t x, std::int16_t y, std::uint16_t rule, FontId font, const char* text) {
    // Rule and font are chosen inside the bracket and before put_text, which draws with them.
    begin_drawing();
    set_replace_rule(rule);
    set_font(font);
    put_text(x, y, text);
    end_drawing();
    // Measured through the table, so it equals what a caller of text_width gets.
    return text_width(font, text);
}

std::int16_t line_height(FontId font) { return text_hooks().line_height(font); }

std::int16_t text_width(FontId font, const char* text) { return text_hooks().text_width(font, text); }

std::int16_t draw_text(std::int16_t x, std::int16_t y, std::uint16_t rule, FontId font, const char* text) {
    return text_hooks().draw_text(x, y, rule, font, text);
}

}  // namespace platform
