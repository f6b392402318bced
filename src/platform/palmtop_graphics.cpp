/*
 * Forwards drawing requests to the machine's graphics services, one service call for each request.
 * Pen, colour, replace rule, line type and font are set by calls of their own and none of them is
 * remembered here, so what a line or rectangle looks like depends on the calls made before it.
 */
#include "platform/palmtop_graphics.h"

#include "machine/graphics_services.h"
#include "platform/service_entry.h"

namespace platform {
namespace {

// Fetched anew for every call and not kept, because entering through enter_service() is what
// delivers the due timer ticks.
machine::GraphicsServices& services() { return enter_service().graphics(); }

}  // namespace

void gfx_set_mode(std::uint8_t mode) { services().set_mode(mode); }
void gfx_set_fill_pattern(const std::uint8_t pattern[8]) { services().set_fill_pattern(pattern); }
void gfx_rectangle_to(std::int16_t x, std::int16_t y, std::uint8_t fill) { services().rectangle_to(x, y, fill); }
void gfx_line_to(std::int16_t x, std::int16_t y) { services().line_to(x, y); }
void gfx_move_pen(std::int16_t x, std::int16_t y) { services().move_pen(x, y); }
void gfx_set_colour(std::uint8_t colour) { services().set_colour(colour); }
void gfx_set_replace_rule(std::uint8_t rule) { services().set_replace_rule(rule); }
void gfx_set_line_type(std::uint16_t mask) { services().set_line_type(mask); }

void gfx_get_image(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t* record,
                   std::size_t capacity) {
    services().get_image(x1, y1, x2, y2, record, capacity);
}

void gfx_put_image(std::int16_t x, std::int16_t y, std::uint8_t rule, const std::uint8_t* record, std::size_t size) {
    services().put_image(x, y, rule, record, size);
}

void gfx_text(std::int16_t x, std::int16_t y, const char* text) { services().text(x, y, text); }

FontReference gfx_find_font(std::uint16_t font_id) {
    // Copied field by field into the binding's own type, so the header needs no machine type;
    // gfx_select_font turns it back.
    const machine::GfxFontReference found = services().find_font(font_id);
    return FontReference{found.ax, found.dx};
}

void gfx_select_font(FontReference font) { services().select_font(machine::GfxFontReference{font.ax, font.dx}); }

}  // namespace platform
