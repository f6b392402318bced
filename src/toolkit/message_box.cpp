/*
 * Sizes a box to its texts, centres it, draws it through window_open and waits for a key before
 * closing it. Measuring comes first, so a box that does not fit is refused before any drawing
 * begins. After begin_drawing, both ways out call end_drawing, and the window is closed before
 * that so its background returns within the same bracket.
 */
#include "toolkit/message_box.h"

#include <algorithm>
#include <cstdint>

#include "platform/text_hooks.h"
#include "toolkit/key_queue.h"
#include "toolkit/window.h"

namespace toolkit {

using namespace platform;

namespace {

// Saved background, shadow and a frame of 2. The small-font bit is clear, so the window uses
// FONT_10X11, the font the texts are measured with below.
constexpr std::uint16_t BOX_WINDOW_FLAGS = 0x52;
constexpr const char BUTTON_TEXT[] = "Ok";
// The button sits this far in from the box's right edge. The box is kept
// wide enough for the same margin on its left, so that the button never
// reaches outside the window and its saved background.
constexpr int BUTTON_MARGIN = 18;

std::int16_t to16(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

int message_box(const char* title, const char* line1, const char* line2) {
    const int fh = line_height(FONT_10X11);
    int height = fh + 42;
    int width = 32;
    if (title != nullptr) width = text_width(FONT_10X11, title) + 8;
    if (line1 != nullptr) {
        height += fh + 8;
        width = std::max(width, text_width(FONT_10X11, line1) + 32);
    }
    if (line2 != nullptr) {
        height += fh + 8;
        width = std::max(width, text_width(FONT_10X11, line2) + 32);
    }
    const int button_width = text_width(FONT_10X11, BUTTON_TEXT) + 16;
    width = std::max(width, button_width + 2 * BUTTON_MARGIN);

    // A width of 239 gives x0 = 200 and x1 = 439, leaving 200 columns on either side.
    const int x0 = (639 - width) / 2;
    const int y0 = (199 - height) / 2;
    if (x0 < 0 || y0 < 0) return 0;

    begin_drawing();
    const int x1 = x0 + width;
    const int y1 = y0 + height;
    Window* window = window_open(to16(x0), to16(y0), to16(x1), to16(y1), BOX_WINDOW_FLAGS, title);
    if (window == nullptr) {
        end_drawing();
        return 0;
    }

    if (line1 != nullptr) put_text(to16(window->client_x + 16), to16(window->client_y + 8), line1);
    if (line2 != nullptr) {
        // The second line sits 8 rows below the end of the first, and keeps that place when there
        // is no first line.
        put_text(to16(window->client_x + 16), to16(window->client_y + fh + 16), line2);
    }

    const int right = x1 - BUTTON_MARGIN;
    const int bottom = y1 - 10;
    const int left = right - button_width;
    const int top = bottom - fh - 10;
    set_colour(1);
    set_replace_rule(0);
    // The top and bottom edges stop 2 pixels short at each end, while the solid box between them
    // has the full width, which makes the button's corners look rounded.
    draw_line(to16(left + 2), to16(top), to16(right - 2), to16(top));
    draw_line(to16(left + 2), to16(bottom), to16(right - 2), to16(bottom));
    draw_solid_box(to16(left), to16(top + 1), to16(right), to16(bottom - 1));
    draw_text(to16(left + 8), to16(top + fh / 2), 3, FONT_10X11, BUTTON_TEXT);

    get_key();

    window_close(window);
    end_drawing();
    return 1;
}

}  // namespace toolkit
