#pragma once
// The palmtop's graphics services (interrupt 5Fh): mode, pen, colour,
// replace rule, line type, fill pattern, shapes, images and fixed-cell text.
// Every drawing call clips to the screen.

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/screen.h"
#include "machine/text_log.h"

namespace machine {

struct BitmapFont;

inline constexpr std::uint8_t GFX_MODE_TEXT = 3;
inline constexpr std::uint8_t GFX_MODE_GRAPHICS = 6;

inline constexpr std::uint8_t GFX_FILL_OUTLINE = 0;
inline constexpr std::uint8_t GFX_FILL_SOLID = 1;
inline constexpr std::uint8_t GFX_FILL_PATTERN = 2;

inline constexpr std::uint8_t GFX_RULE_REPLACE = 0;
inline constexpr std::uint8_t GFX_RULE_AND = 1;
inline constexpr std::uint8_t GFX_RULE_OR = 2;
inline constexpr std::uint8_t GFX_RULE_XOR = 3;
inline constexpr std::uint8_t GFX_RULE_OPAQUE_TEXT = 8;

inline constexpr std::uint16_t GFX_FONT_10X11 = 0x0A0B;
inline constexpr std::uint16_t GFX_FONT_8X8 = 0x0808;
// What find-font answers in AX for a font it knows.
inline constexpr std::uint16_t GFX_FONT_FOUND = 8;

// DX:AX of find-font: AX = GFX_FONT_FOUND and DX = the font id, or both 0.
struct GfxFontReference {
    std::uint16_t ax = 0;
    std::uint16_t dx = 0;
};

class GraphicsServices {
public:
    GraphicsServices() = default;
    explicit GraphicsServices(bool present) : present_(present) {}

    // Absent services ignore every call, and find-font answers AX = 0.
    bool present() const { return present_; }

    // Back to the state at power-on: text mode, blank screens, pen (0, 0),
    // colour 1, rule 0, solid line type, a zero fill pattern, FONT_10X11.
    // Presence is kept.
    void reset();

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    // The graphics screen as it last stood in graphics mode: the live screen
    // while in graphics mode, else the copy taken when graphics mode was left.
    const Screen& last_graphics_screen() const;
    std::uint8_t mode() const { return mode_; }

    // 00h: a mode set (3 or 6) clears the screen; other modes are ignored.
    void set_mode(std::uint8_t mode);
    // 01h
    void set_fill_pattern(const std::uint8_t pattern[8]);
    // 05h: rectangle from the pen to (x, y), corners inclusive.
    void rectangle_to(std::int16_t x, std::int16_t y, std::uint8_t fill);
    // 06h: line from the pen to (x, y), both ends drawn; the pen moves there.
    void line_to(std::int16_t x, std::int16_t y);
    // 08h
    void move_pen(std::int16_t x, std::int16_t y);
    // 09h
    void set_colour(std::uint8_t colour);
    // 0Ah: 0, 1, 2, 3 or 8; others are ignored.
    void set_replace_rule(std::uint8_t rule);
    // 0Bh
    void set_line_type(std::uint16_t mask);
    // 0Dh: writes the ImageRecord of the rectangle, never more than
    // `capacity` bytes; pixels outside the screen read as 0.
    void get_image(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t* record,
                   std::size_t capacity);
    // 0Eh: never reads past `size` bytes of the record.
    void put_image(std::int16_t x, std::int16_t y, std::uint8_t rule, const std::uint8_t* record, std::size_t size);
    // 0Fh: (x, y) is the top left of the first cell.
    void text(std::int16_t x, std::int16_t y, const char* text);
    // 10h
    GfxFontReference find_font(std::uint16_t font_id) const;
    // 11h: a reference find-font did not give is ignored.
    void select_font(GfxFontReference reference);

    // The state the calls above set, for front ends and tests.
    std::int16_t pen_x() const { return pen_x_; }
    std::int16_t pen_y() const { return pen_y_; }
    std::uint8_t colour() const { return colour_; }
    std::uint8_t replace_rule() const { return rule_; }
    std::uint16_t line_type() const { return line_type_; }
    std::uint16_t font_id() const { return font_id_; }
    const std::array<std::uint8_t, 8>& fill_pattern() const { return pattern_; }
    // The text drawn on the live screen, for front ends that show it as text.
    const TextLog& text_log() const { return text_log_; }

private:
    void plot(int x, int y, std::uint8_t rule);
    void horizontal_span(int x1, int x2, int y);
    // Rows top..bottom of columns x1..x2, each row through its pattern byte
    // (all ones when `patterned` is false).
    void masked_rows(int x1, int x2, int top, int bottom, bool patterned);
    void read_image_rows(int left, int top, std::uint16_t width, std::uint16_t height, std::uint8_t* record,
                         std::size_t capacity) const;

    bool present_ = true;
    Screen screen_;
    Screen saved_graphics_;
    std::uint8_t mode_ = GFX_MODE_TEXT;
    std::int16_t pen_x_ = 0;
    std::int16_t pen_y_ = 0;
    std::uint8_t colour_ = 1;
    std::uint8_t rule_ = GFX_RULE_REPLACE;
    std::uint16_t line_type_ = 0xFFFF;
    std::uint16_t font_id_ = GFX_FONT_10X11;
    std::array<std::uint8_t, 8> pattern_{};
    TextLog text_log_;
};

}  // namespace machine
