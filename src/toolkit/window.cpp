/*
 * Opens framed windows straight on the screen and puts the screen back when they close.
 * window_open fills in the geometry, saves the background, then draws shadow, cleared area, frame
 * and title in that order. The client area starts as the whole window and is narrowed by
 * shrink_client for the frame and by draw_title for the title bar. The destructor, reached through
 * window_close, restores and frees what save_background stored.
 */
#include "toolkit/window.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_memory.h"
#include "platform/fatal_error.h"
#include "platform/image_record.h"

namespace toolkit {

using namespace platform;

namespace {

std::int16_t to16(int value) { return static_cast<std::int16_t>(value); }

// Saves the screen under the window and its shadow. The buffer is sized for
// the whole rectangle; only the part on the screen is read, and it is put
// back at the same place.
void save_background(Window& window) {
    int w = window.x1 - window.x0 + 1;
    int h = window.y1 - window.y0 + 1;
    if ((window.flags & WF_SHADOW) != 0) {
        w += SHADOW_WIDTH;
        h += SHADOW_HEIGHT;
    }
    // One bit per pixel with rows rounded up to whole bytes: a window 100 by 50 with a shadow
    // counts as 106 by 54 and takes 14 * 54 = 756 bytes plus the header.
    const std::size_t size =
        IMAGE_HEADER_SIZE + static_cast<std::size_t>(std::max(w, 0) + 7) / 8 * static_cast<std::size_t>(std::max(h, 0));
    window.saved_image = static_cast<std::uint8_t*>(program_alloc(size));
    if (window.saved_image == nullptr) fatal_error("Out of memory", 1, true);
    window.saved_size = size;

    const int left = std::max<int>(window.x0, 0);
    const int top = std::max<int>(window.y0, 0);
    const int right = std::min(window.x0 + w - 1, SCREEN_WIDTH - 1);
    const int bottom = std::min(window.y0 + h - 1, SCREEN_HEIGHT - 1);
    // Nothing of the window is on the screen. The buffer stays allocated and image_taken stays
    // false, so the destructor frees it without drawing.
    if (left > right || top > bottom) return;
    window.saved_x = to16(left);
    window.saved_y = to16(top);
    get_image(to16(left), to16(top), to16(right), to16(bottom), window.saved_image, size);
    window.image_taken = true;
}

void draw_shadow(const Window& window) {
    const int x0 = window.x0;
    const int y0 = window.y0;
    const int x1 = window.x1;
    const int y1 = window.y1;
    set_colour(0);
    // Clears both strips before the pattern goes on. The offsets 6 and 4 must agree with
    // SHADOW_WIDTH and SHADOW_HEIGHT, which set how much background is saved.
    draw_rectangle(to16(x1 + 1), to16(y0 + 4), to16(x1 + 6), to16(y1 + 4), FILL_SOLID);
    draw_rectangle(to16(x0 + 5), to16(y1 + 1), to16(x1 + 6), to16(y1 + 4), FILL_SOLID);
    set_colour(1);
    draw_rectangle(to16(x1 + 1), to16(y0 + 4), to16(x1 + 6), to16(y1 + 4), FILL_PATTERN);
    draw_rectangle(to16(x0 + 6), to16(y1 + 1), to16(x1 + 6), to16(y1 + 4), FILL_PATTERN);
}

void draw_title(Window& window, const char* title, int frame) {
    // A font id holds the character width in its high byte and the height in its low byte.
    const int cw = window.font >> 8;
    const int ch = window.font & 0xFF;
    const int bar = std::max(ch + 1, frame);
    set_font(window.font);
    const int length = static_cast<int>(std::strlen(title));
    const int text_x = window.x0 + (window.x1 - window.x0 - length * cw) / 2;
    const int text_y = window.y0 + (bar - ch) / 2 + 1;
    draw_rectangle(window.x0, window.y0, window.x1, to16(window.y0 + bar - 1), FILL_SOLID);
    window.client_y = to16(window.y0 + bar);
    // The frame has already been taken off the client area, so only the rest of the bar is. With
    // characters 11 high and a frame of 1 the bar is 12 rows and the client loses 11 more.
    window.client_height = to16(window.client_height - (bar - frame));
    set_replace_rule(3);
    put_text(to16(text_x), to16(text_y), title);
}

}  // namespace

void* Window::operator new(std::size_t size) noexcept { return program_alloc(size); }
void Window::operator delete(void* block) noexcept { program_free(block); }

Window::~Window() {
    if ((flags & WF_SAVE_BACKGROUND) == 0 || saved_image == nullptr) return;
    if (image_taken) put_image(saved_x, saved_y, 0, saved_image, saved_size);
    program_free(saved_image);
    saved_image = nullptr;
}

Window* window_open(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint16_t flags,
                    const char* title) {
    Window* window = new Window;
    if (window == nullptr) return nullptr;
    begin_drawing();

    window->flags = flags;
    window->font = (flags & WF_SMALL_FONT) != 0 ? FONT_8X8 : FONT_10X11;
    window->x0 = x0;
    window->y0 = y0;
    window->x1 = x1;
    window->y1 = y1;
    window->client_x = x0;
    window->client_y = y0;
    window->client_width = to16(x1 - x0 + 1);
    window->client_height = to16(y1 - y0 + 1);

    // Must come before any drawing, the shadow included, or the window would save its own pixels.
    if ((flags & WF_SAVE_BACKGROUND) != 0) save_background(*window);

    set_fill_pattern(CHECKER_PATTERN);
    set_replace_rule(0);
    if ((flags & WF_SHADOW) != 0) draw_shadow(*window);

    set_colour(0);
    draw_rectangle(x0, y0, x1, y1, FILL_SOLID);
    set_colour(1);

    const int frame = flags & WF_FRAME_MASK;
    // Draws one outline per frame pixel, each ring one pixel inside the next.
    for (int d = frame - 1; d >= 0; --d) {
        draw_rectangle(to16(x0 + d), to16(y0 + d), to16(x1 - d), to16(y1 - d), FILL_OUTLINE);
    }
    shrink_client(*window, to16(frame));

    if (title != nullptr) draw_title(*window, title, frame);

    end_drawing();
    return window;
}

void window_close(Window* window) { delete window; }

void shrink_client(Window& window, std::int16_t n) {
    window.client_x = to16(window.client_x + n);
    window.client_y = to16(window.client_y + n);
    window.client_width = to16(window.client_width - 2 * n);
    window.client_height = to16(window.client_height - 2 * n);
}

}  // namespace toolkit
