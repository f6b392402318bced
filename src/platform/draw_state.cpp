/*
 * Keeps a copy of the graphics state next to the graphics services, so that state can be saved and
 * put back without asking the services for it. Setters write the mirror and then call the service.
 * begin_drawing and end_drawing count nested brackets, and only the outermost pair saves and
 * restores. A state change made by calling the services directly would leave the mirror stale, and
 * a later restore would then bring back the wrong state.
 */
#include "platform/draw_state.h"

#include "platform/program_state.h"

#include <cstring>

namespace platform {

namespace {

struct DrawingModule {
    DrawState mirror = {};
    DrawState saved = {};
    std::int16_t depth = 0;
};

DrawingModule& module() {
    static DrawingModule instance;
    return instance;
}

// The mirror keeps all 16 bits of a colour or rule, while the service is given only the low eight.
std::uint8_t low_byte(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

const DrawState& draw_state() { return module().mirror; }
const DrawState& saved_draw_state() { return module().saved; }
std::int16_t drawing_depth() { return module().depth; }

void move_to(std::int16_t x, std::int16_t y) {
    module().mirror.x = x;
    module().mirror.y = y;
    gfx_move_pen(x, y);
}

void set_colour(std::uint16_t colour) {
    module().mirror.colour = colour;
    gfx_set_colour(low_byte(colour));
}

void set_replace_rule(std::uint16_t rule) {
    module().mirror.replace_rule = rule;
    gfx_set_replace_rule(low_byte(rule));
}

void set_line_type(std::uint16_t mask) {
    module().mirror.line_type = mask;
    gfx_set_line_type(mask);
}

void set_fill_pattern(const std::uint8_t pattern[8]) {
    std::memcpy(module().mirror.fill_pattern, pattern, sizeof module().mirror.fill_pattern);
    gfx_set_fill_pattern(module().mirror.fill_pattern);
}

// The mirror holds the font's id, not what the lookup returns, so a restore looks the font up
// again.
void set_font(FontId font) {
    module().mirror.font = font;
    gfx_select_font(gfx_find_font(font));
}

// Only the start point reaches the mirror; the end point is not recorded.
void draw_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    move_to(x1, y1);
    gfx_line_to(x2, y2);
}

void draw_rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t fill) {
    move_to(x1, y1);
    gfx_rectangle_to(x2, y2, fill);
}

void put_text(std::int16_t x, std::int16_t y, const char* text) {
    if (text != nullptr) gfx_text(x, y, text);
}

void get_image(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t* record,
               std::size_t capacity) {
    gfx_get_image(x1, y1, x2, y2, record, capacity);
}

void put_image(std::int16_t x, std::int16_t y, std::uint16_t rule, const std::uint8_t* record, std::size_t size) {
    gfx_put_image(x, y, low_byte(rule), record, size);
}

// Inside an outer bracket end_drawing restores nothing, so colour 1 and rule 0 stay in force until
// that bracket closes. At the outermost level the caller's own colour and rule come back.
void draw_solid_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    begin_drawing();
    set_replace_rule(3);
    set_colour(1);
    draw_rectangle(x1, y1, x2, y2, FILL_SOLID);
    set_replace_rule(0);
    end_drawing();
}

void begin_drawing() {
    // Saving at an inner level would overwrite the outer caller's state with a half-changed one.
    // For begin, begin, end, end, the first call saves and the last restores.
    if (module().depth == 0) save_draw_state(module().saved);
    ++module().depth;
}

void end_drawing() {
    // An unmatched end would leave the counter below zero and stop every
    // later bracket from saving; it is ignored.
    if (module().depth <= 0) return;
    --module().depth;
    if (module().depth == 0) restore_draw_state(module().saved);
}

void save_draw_state(DrawState& out) { out = module().mirror; }

// Goes through the setters rather than assigning the mirror, so that the services receive the old
// values too.
void restore_draw_state(const DrawState& in) {
    // A copy: `in` may be the mirror itself.
    const DrawState state = in;
    move_to(state.x, state.y);
    set_font(state.font);
    set_line_type(state.line_type);
    set_colour(state.colour);
    set_fill_pattern(state.fill_pattern);
    set_replace_rule(state.replace_rule);
}

// Clears only the module's own record; no graphics service is called.
void reset_drawing_state() { module() = DrawingModule{}; }
const platform::RegisteredReset registered_reset{reset_drawing_state};

}  // namespace platform
