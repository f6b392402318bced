#pragma once
// The program's binding to the palmtop's graphics services (interrupt 5Fh).
// One function per service function, passing what the service takes.

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::uint8_t MODE_TEXT = 3;
inline constexpr std::uint8_t MODE_GRAPHICS = 6;

inline constexpr std::uint8_t FILL_OUTLINE = 0;
inline constexpr std::uint8_t FILL_SOLID = 1;
inline constexpr std::uint8_t FILL_PATTERN = 2;

inline constexpr std::uint16_t FONT_10X11 = 0x0A0B;
inline constexpr std::uint16_t FONT_8X8 = 0x0808;

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 200;

// What find-font answers: AX and DX, handed back unchanged to select-font.
struct FontReference {
    std::uint16_t ax = 0;
    std::uint16_t dx = 0;
};

void gfx_set_mode(std::uint8_t mode);                                      // 00h
void gfx_set_fill_pattern(const std::uint8_t pattern[8]);                  // 01h
void gfx_rectangle_to(std::int16_t x, std::int16_t y, std::uint8_t fill);  // 05h, from the pen
void gfx_line_to(std::int16_t x, std::int16_t y);                          // 06h, from the pen
void gfx_move_pen(std::int16_t x, std::int16_t y);                         // 08h
void gfx_set_colour(std::uint8_t colour);                                  // 09h
void gfx_set_replace_rule(std::uint8_t rule);                              // 0Ah
void gfx_set_line_type(std::uint16_t mask);                                // 0Bh
// 0Dh: the whole ImageRecord (header and rows) is written, never more than
// `capacity` bytes of it.
void gfx_get_image(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t* record,
                   std::size_t capacity);
// 0Eh: `size` is the number of bytes of the record that may be read.
void gfx_put_image(std::int16_t x, std::int16_t y, std::uint8_t rule, const std::uint8_t* record, std::size_t size);
void gfx_text(std::int16_t x, std::int16_t y, const char* text);  // 0Fh
FontReference gfx_find_font(std::uint16_t font_id);               // 10h
void gfx_select_font(FontReference font);                         // 11h

}  // namespace platform
