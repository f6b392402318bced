#pragma once
// Item texts with a hot-key marker: the marker is not shown and the
// character after it is underlined.

#include <cstdint>

#include "platform/draw_state.h"

namespace toolkit {

// Width of the text without its marker.
std::int16_t hotkey_text_width(platform::FontId font, const char* text);
// Draws the text without its marker (at most ITEM_TEXT_MAX characters) and
// underlines the hot key in the current colour and rule.
void draw_hotkey_text(std::int16_t x, std::int16_t y, std::uint16_t rule, platform::FontId font, const char* text);

}  // namespace toolkit
