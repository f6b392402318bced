#pragma once
// The drawing layer: every change of the graphics state goes through here and
// is recorded in one mirror, so that a drawing routine can bracket its work
// (begin_drawing / end_drawing) and hand its caller's state back.

#include <cstddef>
#include <cstdint>

#include "platform/palmtop_graphics.h"

namespace platform {

using FontId = std::uint16_t;

struct DrawState {
    std::int16_t x = 0;
    std::int16_t y = 0;
    FontId font = 0;
    std::uint16_t replace_rule = 0;
    std::uint16_t colour = 0;
    std::uint16_t line_type = 0;
    std::uint8_t fill_pattern[8] = {};
};

// The mirror as it stands.
const DrawState& draw_state();
// The copy taken when the outermost bracket began.
const DrawState& saved_draw_state();
std::int16_t drawing_depth();

// Setters: store in the mirror, then call the service.
void move_to(std::int16_t x, std::int16_t y);
void set_colour(std::uint16_t colour);
void set_replace_rule(std::uint16_t rule);
void set_line_type(std::uint16_t mask);
void set_fill_pattern(const std::uint8_t pattern[8]);
void set_font(FontId font);

// Drawing with the current state; none of these brackets.
void draw_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void draw_rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t fill);
// (x, y) is the top left of the first character cell; the pen is not moved.
void put_text(std::int16_t x, std::int16_t y, const char* text);
// `capacity` is the size of `record`; the service never writes past it.
void get_image(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t* record,
               std::size_t capacity);
// `size` is the number of bytes of `record` that may be read. The mirror's
// replace rule is not changed.
void put_image(std::int16_t x, std::int16_t y, std::uint16_t rule, const std::uint8_t* record, std::size_t size);
// A solid colour-1 box drawn with the inverting rule, bracketed.
void draw_solid_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

void begin_drawing();
void end_drawing();
void save_draw_state(DrawState& out);
void restore_draw_state(const DrawState& in);

// Back to the program's start-up state: mirror zero, no bracket open.
void reset_drawing_state();

}  // namespace platform
