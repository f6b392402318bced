#pragma once
// A framed screen rectangle with an optional shadow, title bar and saved
// background. Windows are opened and closed as a stack, so each one puts
// back exactly what was under it.

#include <cstddef>
#include <cstdint>

#include "platform/draw_state.h"

namespace toolkit {

using platform::FontId;

inline constexpr std::uint16_t WF_FRAME_MASK = 0x000F;
inline constexpr std::uint16_t WF_SHADOW = 0x0010;
inline constexpr std::uint16_t WF_SMALL_FONT = 0x0020;
inline constexpr std::uint16_t WF_SAVE_BACKGROUND = 0x0040;

inline constexpr int SHADOW_WIDTH = 6;
inline constexpr int SHADOW_HEIGHT = 4;

inline constexpr std::uint8_t CHECKER_PATTERN[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // window_close: puts the saved background back and frees it.
    virtual ~Window();

    // Windows live in the program's memory; a new-expression yields nullptr
    // when it is spent.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    std::uint8_t* saved_image = nullptr;
    std::uint16_t flags = 0;
    FontId font = platform::FONT_10X11;
    std::int16_t x0 = 0;
    std::int16_t y0 = 0;
    std::int16_t x1 = 0;
    std::int16_t y1 = 0;
    std::int16_t client_x = 0;
    std::int16_t client_y = 0;
    std::int16_t client_width = 0;
    std::int16_t client_height = 0;

    // Where the saved image came from (its on-screen part) and its buffer.
    std::int16_t saved_x = 0;
    std::int16_t saved_y = 0;
    std::size_t saved_size = 0;
    bool image_taken = false;
};

// nullptr when there is no memory for the window object (nothing drawn).
// `title` may be nullptr.
Window* window_open(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint16_t flags,
                    const char* title);
// Deletes the window (restoring what was under it); nullptr does nothing.
void window_close(Window* window);
void shrink_client(Window& window, std::int16_t n);

}  // namespace toolkit
