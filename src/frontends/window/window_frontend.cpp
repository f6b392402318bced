#include "frontends/window/window_frontend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "frontends/headless/headless_frontend.h"
#include "frontends/kit/rounding.h"
#include "frontends/window/console_keys.h"
#include "frontends/window/layout_keys.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_manager.h"
#include "frontends/window/window_snapshot.h"
#include "machine/clock.h"
#include "machine/graphics_services.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen.h"

namespace frontends {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long a note (a screenshot saved) stays in the title bar.
constexpr auto TITLE_NOTE_TIME = std::chrono::seconds(3);
// The grid between pixels shows from this scale up.
constexpr double GRID_MIN_SCALE = 3.0;
// The share of the desktop a window opened at the default scale may take.
constexpr double DESKTOP_SHARE = 0.9;

bool has_desktop_display() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

SDL_Renderer* create_renderer(SDL_Window* window) {
    // Prefer a synchronised accelerated renderer, but a window that shows
    // at all beats none.
    constexpr Uint32 TRIES[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                                SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : TRIES) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) return renderer;
    }
    return nullptr;
}

// The largest whole scale at which the window fits `share` of the desktop
// (1 at least); 0 when the desktop's size is not known.
int fitting_scale(double share) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 0;
    const double by_width = usable.w * share / machine::Screen::WIDTH;
    const double by_height = usable.h * share / machine::Screen::HEIGHT;
    return std::clamp(static_cast<int>(std::min(by_width, by_height)), 1, MAX_SCALE);
}

// SDL's drivers that draw into memory: their desktop's size is made up.
bool off_screen_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// The scale the window opens at: the one asked for where it fits the
// desktop, else the largest that does (and a word saying so).
int opening_scale(const WindowScale& asked) {
    if (asked.factor == 0) {
        const int fitting = fitting_scale(DESKTOP_SHARE);
        return fitting > 0 ? fitting : 2;
    }
    const int fitting = off_screen_driver() ? 0 : fitting_scale(1.0);
    if (fitting == 0 || asked.factor <= fitting) return asked.factor;
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    std::fprintf(stderr,
                 "quolex: --scale %d makes a window of %d x %d, larger than the desktop's %d x %d: the window "
                 "opens at scale %d\n",
                 asked.factor, machine::Screen::WIDTH * asked.factor, machine::Screen::HEIGHT * asked.factor, usable.w,
                 usable.h, fitting);
    return fitting;
}

// The border around the screen: the clear colour a fifth of the way to the set one.
std::uint32_t border_colour(const WindowPalette& palette) {
    auto channel = [&](int shift) {
        const int light = static_cast<int>((palette.light >> shift) & 0xFF);
        const int dark = static_cast<int>((palette.dark >> shift) & 0xFF);
        return static_cast<std::uint32_t>(light + (dark - light) / 5) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

bool ctrl_with_letter(const SDL_Keysym& keysym, char letter, SDL_Scancode position, bool by_position) {
    if ((keysym.mod & KMOD_CTRL) == 0 || (keysym.mod & (KMOD_ALT | KMOD_SHIFT)) != 0) return false;
    return by_position ? keysym.scancode == position : keysym.sym == letter;
}

}  // namespace

bool window_display_available() {
    if (!has_desktop_display()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<WindowFrontend> WindowFrontend::open(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<WindowFrontend> frontend(new WindowFrontend());
    frontend->settings_ = settings;
    auto fail = [&](const char* what) {
        error = std::string("--display window: ") + what + ": " + SDL_GetError();
        return nullptr;
    };
    // Without a desktop SDL may still find a video driver (the console's
    // DRM device) and open a window nobody sees; a driver asked for by name
    // is the user's own choice.
    if (!has_desktop_display() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        error = "--display window: no display ($DISPLAY and $WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Without a GPU, Mesa's software renderer wakes a thread a core for each
    // frame, which costs more than drawing the small picture in our own
    // thread; the user's own setting stays. A GPU driver ignores it.
    setenv("LP_NUM_THREADS", "0", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    frontend->video_started_ = true;

    const int scale = opening_scale(settings.scale);
    frontend->window_ =
        SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, machine::Screen::WIDTH * scale,
                         machine::Screen::HEIGHT * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (frontend->window_ == nullptr) return fail("cannot open a window");
    SDL_SetWindowMinimumSize(frontend->window_, machine::Screen::WIDTH, machine::Screen::HEIGHT);

    frontend->renderer_ = create_renderer(frontend->window_);
    if (frontend->renderer_ == nullptr) return fail("cannot draw in the window");

    frontend->texture_ = SDL_CreateTexture(frontend->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           machine::Screen::WIDTH, machine::Screen::HEIGHT);
    if (frontend->texture_ == nullptr) return fail("cannot make the screen's texture");
    // An accelerated renderer makes SDL replace the window it was given with
    // one of another visual; it is shown only now, so the desktop never sees
    // the first one come and go.
    SDL_ShowWindow(frontend->window_);

    // Printable keys come as text in the user's layout; by position they
    // come from key-down events alone, and text input would type each twice.
    if (settings.keys_by_position) SDL_StopTextInput();
    else SDL_StartTextInput();
    return frontend;
}

WindowFrontend::~WindowFrontend() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontend::full_screen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowFrontend::toggle_full_screen() {
    // Asked of a bare X server, SDL would take the window for full screen
    // and lay it out for the whole desktop while it stays as it was.
    if (!full_screen() && !window_manager_present(window_)) {
        set_title_note("no full screen: no window manager runs");
        return;
    }
    SDL_SetWindowFullscreen(window_, full_screen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_needed_ = true;
}

void WindowFrontend::keep_minimum_size() {
    // A window manager keeps the minimum size; without one, anyone may
    // resize the window below it.
    if (full_screen()) return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width >= machine::Screen::WIDTH && height >= machine::Screen::HEIGHT) return;
    SDL_SetWindowSize(window_, std::max(width, machine::Screen::WIDTH), std::max(height, machine::Screen::HEIGHT));
}

void WindowFrontend::follow_mode(machine::Machine& machine) {
    const std::uint8_t mode = machine.graphics().mode();
    // Entering text mode clears the text screen, as the mode set does.
    if (mode == machine::GFX_MODE_TEXT && seen_mode_ != machine::GFX_MODE_TEXT) {
        console_.clear();
        console_view_ = false;
    }
    seen_mode_ = mode;
}

bool WindowFrontend::console_on_screen(machine::Machine& machine) const {
    return program_running_ || console_view_ || machine.graphics().mode() == machine::GFX_MODE_TEXT;
}

const machine::Screen& WindowFrontend::picture(machine::Machine& machine) {
    if (console_on_screen(machine)) return console_.screen();
    return machine.graphics().screen();
}

bool WindowFrontend::picture_stale(machine::Machine& machine) {
    const machine::Screen& screen = picture(machine);
    return &screen != uploaded_screen_ || screen.change_count() != uploaded_changes_;
}

void WindowFrontend::upload(const machine::Screen& screen) {
    // Only the rows that differ from the last upload go to the texture.
    int first = 0;
    int last = machine::Screen::HEIGHT - 1;
    if (uploaded_bits_.size() == machine::Screen::SIZE_BYTES) {
        auto same_row = [&](int y) {
            return std::equal(screen.row(y), screen.row(y) + machine::Screen::ROW_BYTES,
                              uploaded_bits_.data() + y * machine::Screen::ROW_BYTES);
        };
        while (first <= last && same_row(first)) ++first;
        while (last >= first && same_row(last)) --last;
    }
    uploaded_screen_ = &screen;
    uploaded_changes_ = screen.change_count();
    if (first > last) return;
    const int rows = last - first + 1;
    const std::uint32_t dark = argb(settings_.palette.dark);
    const std::uint32_t light = argb(settings_.palette.light);
    pixel_row_.resize(static_cast<std::size_t>(machine::Screen::WIDTH) * static_cast<std::size_t>(rows));
    for (int y = first; y <= last; ++y) {
        std::uint32_t* out = pixel_row_.data() + static_cast<std::size_t>((y - first) * machine::Screen::WIDTH);
        const std::uint8_t* row = screen.row(y);
        for (int x = 0; x < machine::Screen::WIDTH; ++x) {
            const bool set = ((row[x / 8] >> (7 - x % 8)) & 1U) != 0;
            out[x] = set ? dark : light;
        }
    }
    const SDL_Rect rect{0, first, machine::Screen::WIDTH, rows};
    if (SDL_UpdateTexture(texture_, &rect, pixel_row_.data(),
                          machine::Screen::WIDTH * static_cast<int>(sizeof(std::uint32_t))) != 0) {
        uploaded_screen_ = nullptr;  // try the whole picture again next time
        uploaded_bits_.clear();
        return;
    }
    uploaded_bits_.assign(screen.data(), screen.data() + machine::Screen::SIZE_BYTES);
    uploaded_rows_ += static_cast<std::uint64_t>(rows);
    ++uploads_;
}

SDL_Rect WindowFrontend::screen_rect() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    double scale = std::min(static_cast<double>(width) / machine::Screen::WIDTH,
                            static_cast<double>(height) / machine::Screen::HEIGHT);
    // Below scale 1 the picture shrinks to fit rather than lose its edges.
    // (The whole part of a scale of at least 1 is its truncation.)
    if (settings_.scale.mode == ScaleMode::whole && scale >= 1.0) scale = static_cast<double>(static_cast<int>(scale));
    const int w = static_cast<int>(round_non_negative(machine::Screen::WIDTH * scale));
    const int h = static_cast<int>(round_non_negative(machine::Screen::HEIGHT * scale));
    return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

void WindowFrontend::draw_grid(const SDL_Rect& rect) {
    const double scale = static_cast<double>(rect.w) / machine::Screen::WIDTH;
    if (!settings_.lcd_grid || scale < GRID_MIN_SCALE) return;
    // A faint line on the first row and column of every pixel, darkening
    // set and clear pixels alike.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0x30);
    for (int x = 1; x < machine::Screen::WIDTH; ++x) {
        const int at = rect.x + static_cast<int>(round_non_negative(x * scale));
        SDL_RenderDrawLine(renderer_, at, rect.y, at, rect.y + rect.h - 1);
    }
    for (int y = 1; y < machine::Screen::HEIGHT; ++y) {
        const int at = rect.y + static_cast<int>(round_non_negative(y * scale));
        SDL_RenderDrawLine(renderer_, rect.x, at, rect.x + rect.w - 1, at);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

void WindowFrontend::draw(machine::Machine& machine) {
    follow_mode(machine);
    if (picture_stale(machine)) upload(picture(machine));
    const std::uint32_t border = border_colour(settings_.palette);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(border >> 16), static_cast<Uint8>(border >> 8),
                           static_cast<Uint8>(border), 0xFF);
    SDL_RenderClear(renderer_);
    const SDL_Rect rect = screen_rect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &rect);
    draw_grid(rect);
}

void WindowFrontend::present(machine::Machine& machine) {
    draw(machine);
    SDL_RenderPresent(renderer_);
    redraw_needed_ = false;
    pacer_.shown();
    last_present_ = SteadyClock::now();
    ++presents_;
}

bool WindowFrontend::read_pixels(machine::Machine& machine, std::vector<std::uint32_t>& pixels, int& width,
                                 int& height) {
    draw(machine);
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                width * static_cast<int>(sizeof(std::uint32_t))) == 0;
}

void WindowFrontend::set_title_note(const std::string& note) {
    SDL_SetWindowTitle(window_, (base_title_ + " - " + note).c_str());
    title_note_shown_ = true;
    title_note_until_ = SteadyClock::now() + TITLE_NOTE_TIME;
}

void WindowFrontend::expire_title_note() {
    if (!title_note_shown_ || SteadyClock::now() < title_note_until_) return;
    SDL_SetWindowTitle(window_, base_title_.c_str());
    title_note_shown_ = false;
}

void WindowFrontend::set_base_title(std::string title) {
    base_title_ = std::move(title);
    if (!title_note_shown_) SDL_SetWindowTitle(window_, base_title_.c_str());
}

void WindowFrontend::save_screenshot(machine::Machine& machine) {
    SnapshotResult saved =
        save_snapshot(picture(machine), settings_.palette, settings_.screenshot_dir, std::time(nullptr));
    if (saved.ok) {
        set_title_note("saved " + saved.path.filename().string());
    } else {
        std::fprintf(stderr, "quolex: screenshot: %s\n", saved.error.c_str());
        set_title_note("screenshot failed: " + saved.error);
    }
}

// The window's own keys, never given to the program: full screen and screenshot.
bool WindowFrontend::handle_window_key(machine::Machine& machine, const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
    const bool alt_enter = (keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                           (keysym.mod & KMOD_ALT) != 0;
    if (keysym.scancode == SDL_SCANCODE_F11 || alt_enter) {
        if (event.repeat == 0) toggle_full_screen();
        return true;
    }
    if (keysym.scancode == SDL_SCANCODE_F12) {
        if (event.repeat == 0) save_screenshot(machine);
        return true;
    }
    return false;
}

void WindowFrontend::handle_key(machine::Machine& machine, const SDL_KeyboardEvent& event) {
    if (const std::optional<ModifierKey> modifier = modifier_key_for(event.keysym.scancode)) {
        held_.set(*modifier, event.type == SDL_KEYDOWN);
        held_.show_on(machine.keyboard());
        return;
    }
    if (event.type != SDL_KEYDOWN || handle_window_key(machine, event)) return;
    if (program_running_) {
        type_console_key(console_, event);
        return;
    }
    const bool ctrl_o = ctrl_with_letter(event.keysym, 'o', SDL_SCANCODE_O, settings_.keys_by_position);
    if (console_view_) {
        // Looking at the console: Ctrl-O (or Esc) goes back; nothing else reaches the menu.
        if (ctrl_o || event.keysym.scancode == SDL_SCANCODE_ESCAPE) {
            console_view_ = false;
            redraw_needed_ = true;
        }
        return;
    }
    if (ctrl_o && machine.graphics().mode() != machine::GFX_MODE_TEXT) {
        console_view_ = true;
        redraw_needed_ = true;
        return;
    }
    std::optional<std::uint16_t> code;
    if (settings_.keys_by_position) code = key_code_for_event(event);
    else if (!key_down_types_text(event.keysym)) code = key_code_for_layout_event(event);
    // A full buffer drops the key, as the BIOS does.
    if (code) machine.keyboard().push(*code);
}

void WindowFrontend::handle_text(machine::Machine& machine, const char* text) {
    if (program_running_) {
        console_.type_text(text);
        return;
    }
    if (console_view_ || settings_.keys_by_position) return;
    for (std::uint16_t code : key_codes_for_text(text)) machine.keyboard().push(code);
}

void WindowFrontend::process_events(machine::Machine& machine) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handle_key(machine, event.key); break;
            case SDL_TEXTINPUT: handle_text(machine, event.text.text); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The key-up of a key held while focus moved never comes.
                    held_.release_all();
                    held_.show_on(machine.keyboard());
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quit_ = true;
                } else {
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keep_minimum_size();
                    redraw_needed_ = true;
                }
                break;
            default: break;
        }
    }
    expire_title_note();
}

void WindowFrontend::wait_for_event_or_tick(machine::Machine& machine) {
    const SteadyClock::duration until = tick_wait_.next(machine.clock());
    if (until == SteadyClock::duration::zero()) return;
    // Rounded up: waking before the tick is due would only mean waiting again.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(until).count();
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp<long long>(milliseconds, 1, 60)));
}

machine::PollAnswer WindowFrontend::quit(machine::Machine& machine) {
    // Keys typed as the window closed must not reach whatever runs next.
    machine.keyboard().clear();
    return machine::PollAnswer::quit;
}

void WindowFrontend::play_script(KeyScript script) {
    script_player_ = std::make_unique<HeadlessFrontend>(std::move(script));
}

machine::PollAnswer WindowFrontend::on_poll(machine::Machine& machine, machine::PollKind kind) {
    follow_mode(machine);
    process_events(machine);
    if (quit_) return quit(machine);
    if (script_player_) {
        if (redraw_needed_ || picture_stale(machine)) present(machine);
        return script_player_->on_poll(machine, kind);
    }
    const bool waits = kind == machine::PollKind::key
                           ? machine.keyboard().empty()
                           : (machine.keyboard().status() & (machine::STATUS_CTRL | machine::STATUS_ALT)) != 0;
    if (!waits) return machine::PollAnswer::go_on;
    if (redraw_needed_ || picture_stale(machine)) present(machine);
    wait_for_event_or_tick(machine);
    process_events(machine);
    return quit_ ? quit(machine) : machine::PollAnswer::go_on;
}

void WindowFrontend::mark_dirty() { pacer_.changed(SteadyClock::now()); }

void WindowFrontend::present_if_due(machine::Machine& machine) {
    if (pacer_.due(SteadyClock::now())) present(machine);
}

void WindowFrontend::on_screen_changed(machine::Machine& machine) {
    follow_mode(machine);
    mark_dirty();
    present_if_due(machine);
}

void WindowFrontend::on_text_output(machine::Machine& machine, const char* text, unsigned long length) {
    follow_mode(machine);
    console_.write_machine(text, length);
    mark_dirty();
    present_if_due(machine);
}

}  // namespace frontends
