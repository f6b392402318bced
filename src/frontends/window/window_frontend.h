#pragma once
// The desktop window: the palmtop's 640 x 200 screen scaled to fit the
// window (by whole factors, or any factor with --scale fit), in the
// palette's colours, with the host keyboard as the palmtop's. Time is real:
// while the program waits for a key the window sleeps until an event
// arrives or the next timer tick falls due.
//
// The window has a console (80 x 25): the machine's text output goes there,
// and every host program that a batch file runs gets a pseudo-terminal of
// its own shown on it. While a program runs the window keeps reading its
// events and drawing; closing it (or SIGTERM, SIGINT, SIGHUP) hangs the
// program up and ends the run. Ctrl-O in the menu shows the console and
// back; F11 and Alt+Enter toggle full screen; F12 saves a screenshot.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/console/vterm_console.h"
#include "frontends/headless/headless_frontend.h"
#include "frontends/kit/command_frontend.h"
#include "frontends/kit/frame_pacer.h"
#include "frontends/kit/key_modifiers.h"
#include "frontends/kit/key_script.h"
#include "frontends/kit/tick_wait.h"
#include "frontends/recording/recording_frontend.h"
#include "frontends/window/sdl_on_demand.h"
#include "frontends/window/window_settings.h"

namespace machine {
class Screen;
}

namespace frontends {

inline constexpr const char* WINDOW_TITLE = "Quolex";

// ARGB of a palette colour.
constexpr std::uint32_t argb(std::uint32_t rgb) { return 0xFF000000U | rgb; }

inline constexpr std::uint32_t LCD_DARK_PIXEL = argb(WindowPalette{}.dark);
inline constexpr std::uint32_t LCD_LIGHT_PIXEL = argb(WindowPalette{}.light);

// True when a desktop display is there ($DISPLAY or $WAYLAND_DISPLAY set)
// and SDL's video starts on it.
bool window_display_available();

class WindowFrontend : public CommandFrontend, public ShownPicture {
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
    // Screenshots of the key script (shot:) that could not be written.
    int failed_shots() const override { return script_player_ ? script_player_->failed_shots() : 0; }
    void on_screen_changed(machine::Machine& machine) override;
    void on_text_output(machine::Machine& machine, const char* text, unsigned long length) override;
    machine::HostRun run_host_program(machine::Machine& machine, const machine::HostCommand& command) override;
    machine::DosWindow dos_window() const override;
    machine::HostRun run_windowed_program(machine::Machine& machine, const machine::HostCommand& command,
                                          const machine::ChildSetup& setup) override;

    // What the window shows: the graphics screen, or the console.
    ShownPicture* own_picture() override { return this; }
    const machine::Screen& shown_picture(machine::Machine& machine) override { return picture(machine); }
    void watch_picture(std::function<void(machine::Machine&, bool settled)> changed) override {
        picture_watch_ = std::move(changed);
    }

    // Draws the picture (uploading it only if it changed since the last
    // upload) and shows it.
    void present(machine::Machine& machine);
    // The window's pixels as they are drawn now, ARGB row by row.
    bool read_pixels(machine::Machine& machine, std::vector<std::uint32_t>& pixels, int& width, int& height);
    // F12: the picture shown into the screenshot folder; says so in the title.
    void save_screenshot(machine::Machine& machine);

    std::uint64_t texture_uploads() const { return uploads_; }
    // Screen rows sent to the texture, all uploads together.
    std::uint64_t uploaded_rows() const { return uploaded_rows_; }
    std::uint64_t presents() const { return presents_; }
    bool quit_requested() const { return quit_; }
    bool console_shown() const { return console_view_; }
    bool full_screen() const;
    VtermConsole& console() { return console_; }
    const WindowSettings& settings() const { return settings_; }
    SDL_Window* window() const { return window_; }

private:
    WindowFrontend() = default;

    void process_events(machine::Machine& machine);
    // A program has ended: the menu's title, keys and picture come back.
    void end_program_view(machine::Machine& machine);
    void handle_key(machine::Machine& machine, const SDL_KeyboardEvent& event);
    void handle_text(machine::Machine& machine, const char* text);
    bool handle_window_key(machine::Machine& machine, const SDL_KeyboardEvent& event);
    void follow_mode(machine::Machine& machine);
    bool console_on_screen(machine::Machine& machine) const;
    const machine::Screen& picture(machine::Machine& machine);
    bool picture_stale(machine::Machine& machine);
    void upload(const machine::Screen& screen);
    SDL_Rect screen_rect() const;
    void draw(machine::Machine& machine);
    void draw_grid(const SDL_Rect& rect);
    void wait_for_event_or_tick(machine::Machine& machine);
    void mark_dirty();
    void present_if_due(machine::Machine& machine);
    void set_title_note(const std::string& note);
    void expire_title_note();
    // The title without a note: "Quolex", or the program that runs.
    void set_base_title(std::string title);
    void toggle_full_screen();
    void keep_minimum_size();
    machine::PollAnswer quit(machine::Machine& machine);

    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool video_started_ = false;

    VtermConsole console_;
    std::uint8_t seen_mode_ = 3;
    bool console_view_ = false;     // Ctrl-O in the menu
    bool program_running_ = false;  // a host program has the console
    std::function<void(machine::Machine&, bool settled)> picture_watch_;

    const machine::Screen* uploaded_screen_ = nullptr;
    std::uint64_t uploaded_changes_ = 0;
    std::uint64_t uploads_ = 0;
    std::uint64_t uploaded_rows_ = 0;
    std::uint64_t presents_ = 0;
    std::vector<std::uint8_t> uploaded_bits_;
    FramePacer pacer_;
    bool redraw_needed_ = true;
    std::chrono::steady_clock::time_point last_present_{};
    std::vector<std::uint32_t> pixel_row_;

    std::string base_title_ = WINDOW_TITLE;
    bool title_note_shown_ = false;
    std::chrono::steady_clock::time_point title_note_until_{};

    HeldModifiers held_;
    bool quit_ = false;
    std::unique_ptr<HeadlessFrontend> script_player_;
    TickWait tick_wait_;
};

}  // namespace frontends
