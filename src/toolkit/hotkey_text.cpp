/*
 * Measures and draws item texts that carry a hot-key marker, leaving the marker out of both. Both
 * functions treat only one marker as special, so the measured width fits the drawn text up to
 * ITEM_TEXT_MAX characters.
 */
#include "toolkit/hotkey_text.h"

#include <cstring>

#include "platform/text_hooks.h"
#include "toolkit/menu.h"

namespace toolkit {

using namespace platform;

namespace {

constexpr const char MARKER_TEXT[] = {HOTKEY_MARKER, '\0'};

std::int16_t to16(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

std::int16_t hotkey_text_width(FontId font, const char* text) {
    if (text == nullptr) return 0;
    std::int16_t width = text_width(font, text);
    // One marker's width comes off even when the text holds more, since later ones are drawn as
    // ordinary characters.
    if (std::strchr(text, HOTKEY_MARKER) != nullptr) width = to16(width - text_width(font, MARKER_TEXT));
    return width;
}

void draw_hotkey_text(std::int16_t x, std::int16_t y, std::uint16_t rule, FontId font, const char* text) {
    if (text == nullptr) return;
    char copy[ITEM_TEXT_MAX + 1] = {};
    std::size_t length = 0;
    bool marked = false;
    std::int16_t offset = 0;
    for (const char* p = text; *p != '\0' && length < ITEM_TEXT_MAX; ++p) {
        if (*p == HOTKEY_MARKER && !marked) {
            marked = true;
            // The zero-filled copy is already terminated and holds just the characters before the
            // marker: two of them in a 10-wide font give offset 20.
            offset = text_width(font, copy);
            continue;
        }
        copy[length++] = *p;
    }
    draw_text(x, y, rule, font, copy);
    if (!marked) return;
    const int underline_y = y + line_height(font);
    // Both ends are drawn, hence the - 1: a 10-wide cell at x spans x to x + 9.
    draw_line(to16(x + offset), to16(underline_y), to16(x + offset + text_width(font, MARKER_TEXT) - 1),
              to16(underline_y));
}

}  // namespace toolkit
