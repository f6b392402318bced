#pragma once
// The desktop window: the palmtop's 640 x 200 screen scaled by whole factors
// to fit the window, in LCD colours, with the host keyboard as the
// palmtop's. Time is real: while the program waits for a key the window
// sleeps until an event arrives or the next timer tick falls due.
//
// In text mode the window shows what the program writes to standard output
// on an 80 x 25 console (the text also reaches the host's standard output).
// Closing the window ends the run (PollAnswer::quit).

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "frontends/key_script.h"
#include "frontends/text_console.h"
#include "frontends/window/sdl_on_demand.h"
#include "machine/frontend.h"

namespace machine {
class Screen;
}

namespace frontends {

inline constexpr std::uint32_t LCD_DARK_PIXEL = 0xFF1E2A1E;   // ARGB of a set pixel
inline constexpr std::uint32_t LCD_LIGHT_PIXEL = 0xFFA8B896;  // ARGB of a clear pixel
inline constexpr const char* WINDOW_TITLE = "Quolex";

struct WindowSettings {
    int scale = 2;  // the window's first size: the screen times this
};

// True when a desktop display is there ($DISPLAY or $WAYLAND_DISPLAY set)
// and SDL's video starts on it.
bool window_display_available();

class WindowFrontend : public machine::Frontend {
public:
    // The window, or nullptr with `error` saying why none could be made.
    static std::unique_ptr<WindowFrontend> open(const WindowSettings& settings, std::string& error);
    ~WindowFrontend() override;
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    // The script types instead of the keyboard, in virtual time as with no
    // display (and ends the run when it runs out); the window shows the
    // screen and closing it still ends the run. Call before the machine is made.
    void play_script(KeyScript script);

    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override;
    bool virtual_time() const override { return script_player_ != nullptr; }
    void on_screen_changed(machine::Machine& machine) override;
    void on_text_output(machine::Machine& machine, const char* text, unsigned long length) override;

    // Draws the picture (uploading it only if it changed since the last
    // upload) and shows it.
    void present(machine::Machine& machine);
    // The window's pixels as they are drawn now, ARGB row by row.
    bool read_pixels(machine::Machine& machine, std::vector<std::uint32_t>& pixels, int& width, int& height);

    std::uint64_t texture_uploads() const { return uploads_; }
    // Screen rows sent to the texture, all uploads together.
    std::uint64_t uploaded_rows() const { return uploaded_rows_; }
    std::uint64_t presents() const { return presents_; }
    bool quit_requested() const { return quit_; }
    const TextConsole& console() const { return console_; }
    SDL_Window* window() const { return window_; }
    std::string renderer_name() const;

private:
    WindowFrontend() = default;

    void process_events(machine::Machine& machine);
    void handle_key(machine::Machine& machine, const SDL_KeyboardEvent& event);
    void apply_held_modifiers(machine::Machine& machine);
    void follow_mode(machine::Machine& machine);
    const machine::Screen& picture(machine::Machine& machine) const;
    bool picture_stale(machine::Machine& machine) const;
    void upload(const machine::Screen& screen);
    void draw(machine::Machine& machine);
    void wait_for_event_or_tick(machine::Machine& machine);
    void mark_dirty();
    machine::PollAnswer quit(machine::Machine& machine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool video_started_ = false;

    TextConsole console_;
    std::uint8_t seen_mode_ = 3;

    const machine::Screen* uploaded_screen_ = nullptr;
    std::uint64_t uploaded_changes_ = 0;
    std::uint64_t uploads_ = 0;
    std::uint64_t uploaded_rows_ = 0;
    std::uint64_t presents_ = 0;
    std::vector<std::uint8_t> uploaded_bits_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point dirty_since_{};
    bool redraw_needed_ = true;
    std::chrono::steady_clock::time_point last_present_{};
    std::vector<std::uint32_t> pixel_row_;

    // Left Ctrl, right Ctrl, left Alt, right Alt.
    std::array<bool, 4> held_{};
    bool quit_ = false;
    std::unique_ptr<machine::Frontend> script_player_;

    std::uint64_t delivered_when_due_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace frontends
