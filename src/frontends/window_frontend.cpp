/*
 * Shows the machine's screen in an SDL window and passes the window's keys to the machine. The
 * machine's polls and output notices drive it: follow_mode first catches a change of mode, then a
 * poll drains SDL's event queue, while output repaints at most once per FRAME_PERIOD. A repaint
 * uploads the texture only if the picture has changed. When a poll has to wait, the latest picture
 * is shown and the thread sleeps until an event comes or the next clock tick is due.
 */
#include "frontends/window_frontend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frontends/headless_frontend.h"
#include "frontends/window_keys.h"
#include "machine/clock.h"
#include "machine/graphics_services.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen.h"

namespace frontends {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto TICK_PERIOD = std::chrono::duration<double>(1.0 / machine::Clock::TICKS_PER_SECOND);
// Repaints while the program draws come at most this often; a wait for a
// key always shows the latest picture first.
constexpr auto FRAME_PERIOD = std::chrono::milliseconds(16);

// A variable that is set but empty counts as not set.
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
    // The -1 lets SDL take the first driver that supports the flags, so null comes back only after
    // all three tries fail.
    for (Uint32 flags : TRIES) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) return renderer;
    }
    return nullptr;
}

}  // namespace

// Probes by starting video and stopping it again. SDL counts these starts, so a window that is
// already open keeps its video.
bool window_display_available() {
    if (!has_desktop_display()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<WindowFrontend> WindowFrontend::open(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<WindowFrontend> frontend(new WindowFrontend());
    // The message is built before the return destroys `frontend`, whose destructor calls SDL and
    // could change what SDL_GetError gives.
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
    // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture;
    // "0" picks nearest-pixel scaling, which keeps pixel edges sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    // Set only after a successful start, so that the destructor's quit pairs with it.
    frontend->video_started_ = true;

    const int scale = std::clamp(settings.scale, 1, 8);
    frontend->window_ = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         machine::Screen::WIDTH * scale, machine::Screen::HEIGHT * scale,
                                         SDL_WINDOW_RESIZABLE);
    if (frontend->window_ == nullptr) return fail("cannot open a window");
    SDL_SetWindowMinimumSize(frontend->window_, machine::Screen::WIDTH, machine::Screen::HEIGHT);

    frontend->renderer_ = create_renderer(frontend->window_);
    if (frontend->renderer_ == nullptr) return fail("cannot draw in the window");
    // Drawing now uses the screen's own coordinates and SDL enlarges it by a whole factor. A 1500
    // x 500 window has room for 2.34 times the width and 2.5 times the height, so the picture is
    // 1280 x 400, centred.
    SDL_RenderSetLogicalSize(frontend->renderer_, machine::Screen::WIDTH, machine::Screen::HEIGHT);
    SDL_RenderSetIntegerScale(frontend->renderer_, SDL_TRUE);

    frontend->texture_ = SDL_CreateTexture(frontend->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           machine::Screen::WIDTH, machine::Screen::HEIGHT);
    if (frontend->texture_ == nullptr) return fail("cannot make the screen's texture");

    // Keys come from key-down events alone; text input would type each
    // character a second time.
    SDL_StopTextInput();
    return frontend;
}

// Releases in reverse order of creation, as the texture belongs to the renderer and the renderer
// to the window. The null checks serve an open() that gave up halfway.
WindowFrontend::~WindowFrontend() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string WindowFrontend::renderer_name() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    return info.name;
}

// Must run before new text reaches the console: run afterwards, the clear on entering text mode
// would wipe that text. Only the change into text mode clears; staying in it does not.
void WindowFrontend::follow_mode(machine::Machine& machine) {
    const std::uint8_t mode = machine.graphics().mode();
    // Entering text mode clears the text screen, as the mode set does.
    if (mode == machine::GFX_MODE_TEXT && seen_mode_ != machine::GFX_MODE_TEXT) console_.clear();
    seen_mode_ = mode;
}

const machine::Screen& WindowFrontend::picture(machine::Machine& machine) const {
    if (machine.graphics().mode() == machine::GFX_MODE_TEXT) return console_.screen();
    return machine.graphics().screen();
}

// The address is compared as well as the count, because the console and the graphics screen are
// separate objects and could have equal counts when the mode switches between them.
bool WindowFrontend::picture_stale(machine::Machine& machine) const {
    const machine::Screen& screen = picture(machine);
    return &screen != uploaded_screen_ || screen.change_count() != uploaded_changes_;
}

void WindowFrontend::upload(const machine::Screen& screen) {
    void* pixels = nullptr;
    int pitch = 0;
    // On failure the uploaded_ fields keep their old values, so the picture still counts as stale
    // and the next draw tries again.
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < machine::Screen::HEIGHT; ++y) {
        // The pitch is in bytes and may be more than WIDTH * 4, so the row is found by bytes
        // before the cast.
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        const std::uint8_t* row = screen.row(y);
        for (int x = 0; x < machine::Screen::WIDTH; ++x) {
            // Bit 7 is the leftmost pixel of its byte: x = 10 reads row[1] shifted right by 5.
            const bool set = ((row[x / 8] >> (7 - x % 8)) & 1U) != 0;
            out[x] = set ? LCD_DARK_PIXEL : LCD_LIGHT_PIXEL;
        }
    }
    SDL_UnlockTexture(texture_);
    uploaded_screen_ = &screen;
    uploaded_changes_ = screen.change_count();
    ++uploads_;
}

void WindowFrontend::draw(machine::Machine& machine) {
    follow_mode(machine);
    if (picture_stale(machine)) upload(picture(machine));
    SDL_SetRenderDrawColor(renderer_, 0x8C, 0x9A, 0x7C, 0xFF);
    // This fills the whole window, including the bars that whole-number scaling leaves around the
    // picture.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

// Stamps last_present_, from which the output handlers and the script path measure FRAME_PERIOD.
void WindowFrontend::present(machine::Machine& machine) {
    draw(machine);
    SDL_RenderPresent(renderer_);
    redraw_needed_ = false;
    last_present_ = SteadyClock::now();
}

// Gives the window's pixels as ARGB, with `width` and `height` set to the output size rather than
// the screen's. It draws without presenting, because the back buffer's content is undefined after
// a present.
bool WindowFrontend::read_pixels(machine::Machine& machine, std::vector<std::uint32_t>& pixels, int& width,
                                 int& height) {
    draw(machine);
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // The logical size would clip the read to the screen's area; read the
    // whole output.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                          width * static_cast<int>(sizeof(std::uint32_t)));
    // Restored even when the read failed, or later draws would lose their scaling.
    SDL_RenderSetLogicalSize(renderer_, machine::Screen::WIDTH, machine::Screen::HEIGHT);
    return read == 0;
}

// Left and right keys are tracked apart, so letting go of left Ctrl while right Ctrl is down keeps
// the status bit set.
void WindowFrontend::apply_held_modifiers(machine::Machine& machine) {
    machine::Keyboard& keyboard = machine.keyboard();
    keyboard.set_held(machine::STATUS_CTRL, held_[0] || held_[1]);
    keyboard.set_held(machine::STATUS_ALT, held_[2] || held_[3]);
}

void WindowFrontend::handle_key(machine::Machine& machine, const SDL_KeyboardEvent& event) {
    const HeldModifier modifier = held_modifier_for(event.keysym.scancode);
    if (modifier != HeldModifier::none) {
        // HeldModifier starts at 1 after none, so left_ctrl goes to slot 0 and right_alt to slot
        // 3, the order apply_held_modifiers reads.
        held_[static_cast<std::size_t>(modifier) - 1] = event.type == SDL_KEYDOWN;
        apply_held_modifiers(machine);
        return;
    }
    if (event.type != SDL_KEYDOWN) return;
    // A full buffer drops the key, as the BIOS does.
    if (std::optional<std::uint16_t> code = key_code_for_event(event)) machine.keyboard().push(*code);
}

void WindowFrontend::process_events(machine::Machine& machine) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                handle_key(machine, event.key);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The key-up of a key held while focus moved never comes.
                    held_.fill(false);
                    apply_held_modifiers(machine);
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quit_ = true;
                } else {
                    // Other window events, such as a resize or an uncovered window, may have
                    // spoilt what is on show even though the picture itself is unchanged.
                    redraw_needed_ = true;
                }
                break;
            default:
                break;
        }
    }
}

// Sleeps until an event arrives or about when the next tick falls due, so a waiting program does
// not keep the processor busy.
void WindowFrontend::wait_for_event_or_tick(machine::Machine& machine) {
    machine::Clock& clock = machine.clock();
    const std::uint64_t elapsed = clock.elapsed_ticks();
    const std::uint64_t delivered = clock.delivered_ticks();
    // A tick already due goes to the program at once; but when nobody
    // delivers it (no program runs), waiting goes on as usual.
    if (elapsed > delivered && delivered != delivered_when_due_) {
        delivered_when_due_ = delivered;
        return;
    }
    const SteadyClock::time_point now = SteadyClock::now();
    // Only tick counts are read from the clock, so the moment a new count is first noticed is
    // taken as the start of that tick.
    if (elapsed != seen_ticks_) {
        seen_ticks_ = elapsed;
        seen_ticks_at_ = now;
    }
    const auto due = seen_ticks_at_ + std::chrono::duration_cast<SteadyClock::duration>(TICK_PERIOD);
    const double milliseconds = std::chrono::duration<double, std::milli>(due - now).count();
    // Rounding up avoids waking just before the tick, and the lower bound of 1 still sleeps
    // briefly when the due time has passed.
    const int timeout = std::clamp(static_cast<int>(std::ceil(milliseconds)), 1, 60);
    // With a null event SDL leaves what arrived in the queue, for process_events to take.
    SDL_WaitEventTimeout(nullptr, timeout);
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
    // A script answers the poll in place of the keyboard, and this path never sleeps. Window
    // events have been handled by now, so closing the window still ends the run.
    if (script_player_) {
        if (SteadyClock::now() - last_present_ >= FRAME_PERIOD && (redraw_needed_ || picture_stale(machine))) {
            present(machine);
        }
        return script_player_->on_poll(machine, kind);
    }
    // A key poll waits while the buffer is empty; other polls wait only while Ctrl or Alt is held.
    const bool waits = kind == machine::PollKind::key
                           ? machine.keyboard().empty()
                           : (machine.keyboard().status() & (machine::STATUS_CTRL | machine::STATUS_ALT)) != 0;
    if (!waits) return machine::PollAnswer::go_on;
    // FRAME_PERIOD is not checked here: a repaint skipped during fast output would otherwise stay
    // unseen for the whole wait.
    if (redraw_needed_ || picture_stale(machine)) present(machine);
    wait_for_event_or_tick(machine);
    // Takes the event that ended the sleep, so a close counts in this same poll. The answer is
    // go_on even if no key came.
    process_events(machine);
    return quit_ ? quit(machine) : machine::PollAnswer::go_on;
}

void WindowFrontend::on_screen_changed(machine::Machine& machine) {
    follow_mode(machine);
    // A skipped repaint is not lost, since the picture stays stale until a later draw uploads it.
    if (SteadyClock::now() - last_present_ >= FRAME_PERIOD) present(machine);
}

void WindowFrontend::on_text_output(machine::Machine& machine, const char* text, unsigned long length) {
    follow_mode(machine);
    console_.write(text, length);
    if (SteadyClock::now() - last_present_ >= FRAME_PERIOD) present(machine);
}

}  // namespace frontends
