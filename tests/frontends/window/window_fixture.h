#pragma once
// A window on SDL's dummy video driver and a machine shown in it. (The
// offscreen driver loads EGL, whose libraries leak under the sanitizers.)

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontends/window/sdl_on_demand.h"
#include "frontends/window/window_frontend.h"
#include "machine/keyboard_service.h"
#include "machine/machine.h"

namespace window_test {

class WindowFixture : public ::testing::Test {
protected:
    void open_window(int scale = 1) {
        settings_.scale = frontends::WindowScale{frontends::ScaleMode::whole, scale};
        open_window_with(settings_);
    }

    void open_window_with(const frontends::WindowSettings& settings) {
        machine_.reset();
        window_.reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window_ = frontends::WindowFrontend::open(settings, error);
        if (!window_) GTEST_SKIP() << "no SDL video driver works here: " << error;
        machine_ = std::make_unique<machine::Machine>(machine::MachineConfig{}, *window_);
        // Events from an earlier window must not reach this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void SetUp() override { open_window(); }

    void TearDown() override {
        machine_.reset();
        window_.reset();
    }

    // Runs a program that only reads keys, keeping each, until the run ends.
    machine::RunResult run_reading_keys(std::vector<std::uint16_t>& read) {
        return machine_->run_program(
            [&](int, char**) {
                for (;;) read.push_back(machine::wait_for_key(*machine_));
                return 7;
            },
            {"C:\\QUOLEX.EXE"});
    }

    static void push_key(Uint32 type, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.keysym.mod = modifiers;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Every key waiting in the palmtop's buffer, oldest first.
    std::vector<std::uint16_t> take_keys();

    // The window's pixels as "#" (dark) and "." (light) rows of the
    // rectangle, or "?" for any other colour.
    std::string dump(int x, int y, int width, int height);

    // Keys by position unless a test says otherwise: the tests push key-down
    // events alone, without the text input a desktop would add.
    frontends::WindowSettings settings_ = [] {
        frontends::WindowSettings settings;
        settings.keys_by_position = true;
        return settings;
    }();
    std::unique_ptr<frontends::WindowFrontend> window_;
    std::unique_ptr<machine::Machine> machine_;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace window_test
