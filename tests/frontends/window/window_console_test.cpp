// The window's console and its own keys on SDL's dummy driver: host
// programs on a pseudo-terminal, Ctrl-O, F12.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <csignal>

#include "frontends/window/sdl_on_demand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontends/recording/recording_frontend.h"
#include "frontends/window/window_fixture.h"
#include "frontends/window/window_frontend.h"
#include "launcher/leaving.h"
#include "machine/graphics_services.h"
#include "machine/host/host_child.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "support/gif_frames.h"
#include "support/temp_folder.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// The console's row as text (empty cells as spaces), ASCII only.
std::string console_row(frontends::WindowFrontend& window, int row) {
    // Trailing blanks are trimmed below, so a test compares with the bare text and a blank row
    // gives an empty string.
    std::string text;
    for (int column = 0; column < frontends::VtermConsole::COLUMNS; ++column) {
        const char32_t c = window.console().character(column, row);
        text += c == 0 ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The script runs in `folder`, so the relative names it writes, such as asked and pid, land where
// the test looks for them.
machine::HostCommand shell(const std::string& script, const fs::path& folder) {
    return machine::HostCommand{"/bin/sh", {"sh", "-c", script}, folder};
}

// Stands for what a layout's text input gives, without a key-down. The event's text is a small
// fixed array: snprintf cuts longer text short and keeps the terminator. SDL_PushEvent may be
// called from another thread, which the typing thread below relies on.
void push_text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Reads the State line that Linux keeps under /proc. A zombie (Z) has ended and just waits for its
// parent to collect it, so it counts as not running; a process that is gone has no status file,
// the loop reads nothing and the answer is false too.
bool process_runs(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("State:", 0) == 0) return line.find('Z') == std::string::npos;
    }
    return false;
}

class WindowConsoleTest : public WindowFixture {
protected:
    // The settings have to be in place before open_window, which hands them to the new window.
    // With keys_by_position off, characters come from text input, so these tests use push_text for
    // letters; screenshots go to the temporary folder.
    void SetUp() override {
        settings_.keys_by_position = false;
        settings_.screenshot_dir = folder_.path();
        open_window();
    }

    test_support::TempFolder folder_{"window-console"};
};

TEST_F(WindowConsoleTest, AProgramGetsAPseudoTerminalOfItsOwnAndReadsWhatIsTyped) {
    // Typed once the program asks (the terminal would echo type-ahead at once).
    const fs::path asked = folder_ / "asked";
    std::thread typist([&] {
        const auto give_up = SteadyClock::now() + std::chrono::seconds(5);
        while (!fs::exists(asked) && SteadyClock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        push_text("Ada");
        push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    });
    // The title names the program while it runs, seen whenever its output changes the picture.
    std::string title_while_running;
    window_->watch_picture(
        [&](machine::Machine&, bool) { title_while_running = SDL_GetWindowTitle(window_->window()); });
    const machine::HostRun run = window_->run_host_program(
        *machine_, shell("tty | cut -c1-9; stty size; echo \"$TERM\"; touch asked; read name; echo \"Hello, $name\"; "
                         "exit 3",
                         folder_.path()));
    typist.join();
    EXPECT_EQ(run.status, 3);
    EXPECT_FALSE(run.quit);
    EXPECT_EQ(title_while_running, "Quolex - sh");
    EXPECT_STREQ(SDL_GetWindowTitle(window_->window()), "Quolex");
    EXPECT_EQ(console_row(*window_, 0), "/dev/pts/");
    EXPECT_EQ(console_row(*window_, 1), "25 80");
    EXPECT_EQ(console_row(*window_, 2), "xterm-256color");
    EXPECT_EQ(console_row(*window_, 3), "Ada");  // the terminal's echo
    EXPECT_EQ(console_row(*window_, 4), "Hello, Ada");
    // What was typed was the program's: nothing reaches the menu afterwards.
    EXPECT_TRUE(machine_->keyboard().empty());
}

TEST_F(WindowConsoleTest, TheMachinesTextAndTheProgramsOutputShareTheConsoleInOrder) {
    const std::string echoed = "C:\\>ECHO before\r\nbefore\r\n";
    window_->on_text_output(*machine_, echoed.data(), echoed.size());
    // `echo` ends its line with a bare newline, which the pseudo-terminal turns into CR LF. That
    // is why "after" starts at column 0 of the next row.
    window_->run_host_program(*machine_, shell("echo from the program", folder_.path()));
    const std::string after = "after\r\n";
    window_->on_text_output(*machine_, after.data(), after.size());
    EXPECT_EQ(console_row(*window_, 0), "C:\\>ECHO before");
    EXPECT_EQ(console_row(*window_, 1), "before");
    EXPECT_EQ(console_row(*window_, 2), "from the program");
    EXPECT_EQ(console_row(*window_, 3), "after");
}

TEST_F(WindowConsoleTest, ClosingTheWindowDuringAProgramHangsItUpAndEndsTheRun) {
    const fs::path pid_file = folder_ / "pid";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The close comes once the program has started.
    std::thread closer([&] {
        const auto give_up = SteadyClock::now() + std::chrono::seconds(5);
        while (!fs::exists(pid_file) && SteadyClock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_PushEvent(&quit);
    });
    const auto started = SteadyClock::now();
    const machine::HostRun run = window_->run_host_program(
        *machine_, shell("echo $$ > pid.tmp && mv pid.tmp pid && exec sleep 37", folder_.path()));
    const auto took = SteadyClock::now() - started;
    closer.join();
    EXPECT_TRUE(run.quit);
    EXPECT_EQ(run.status, 128 + SIGHUP);
    EXPECT_LT(took, std::chrono::seconds(3));
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(process_runs(pid));
    EXPECT_TRUE(window_->quit_requested());
    // Once closed, the next wait for a key ends the run.
    EXPECT_EQ(window_->on_poll(*machine_, machine::PollKind::key), machine::PollAnswer::quit);
}

// A program's hostile output, and how the user ends Quolex meanwhile.
struct HostileRun {
    const char* what;
    const char* output;  // printf's format, before the program sleeps (or floods)
    bool flood;          // the output again and again, as fast as the program can
    bool by_signal;      // SIGTERM, else the window is closed
};

std::ostream& operator<<(std::ostream& os, const HostileRun& c) { return os << c.what; }

class WindowHostileOutputTest : public WindowConsoleTest, public ::testing::WithParamInterface<HostileRun> {};

TEST_P(WindowHostileOutputTest, TheWindowStaysResponsiveAndEndingStillEndsTheRun) {
    const HostileRun& c = GetParam();
    // A console that hangs must fail the test, not hold it.
    alarm(30);
    const fs::path pid_file = folder_ / "pid";
    SteadyClock::time_point asked_to_end{};
    std::thread ender([&] {
        const auto give_up = SteadyClock::now() + std::chrono::seconds(5);
        while (!fs::exists(pid_file) && SteadyClock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        asked_to_end = SteadyClock::now();
        if (c.by_signal) {
            kill(getpid(), SIGTERM);
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const std::string output = std::string("'") + c.output + "'";
    const std::string script = c.flood
                                   ? "echo $$ > pid.tmp && mv pid.tmp pid && exec yes \"$(printf " + output + ")\""
                                   : "printf " + output + " && echo $$ > pid.tmp && mv pid.tmp pid && exec sleep 37";
    const machine::HostRun run = window_->run_host_program(*machine_, shell(script, folder_.path()));
    const auto ended = SteadyClock::now();
    ender.join();
    alarm(0);
    EXPECT_TRUE(run.quit);
    EXPECT_EQ(run.status, 128 + SIGHUP);
    // The hang-up itself is quick: the program ends on SIGHUP.
    EXPECT_LT(ended - asked_to_end, std::chrono::milliseconds(500));
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(process_runs(pid));
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, WindowHostileOutputTest,
    ::testing::Values(HostileRun{"REP first, then the window closed", "\\033[b", false, false},
                      HostileRun{"REP after a cursor move, then SIGTERM", "\\033[H\\033[b", false, true},
                      HostileRun{"REP after a scroll region, then the window closed", "\\033[r\\033[b", false, false},
                      HostileRun{"seventeen parameters, then the window closed",
                                 "\\033[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m", false, false},
                      HostileRun{"a flood of screen alignments, then the window closed", "\\033#8\\033#8\\033#8", true,
                                 false},
                      HostileRun{"a flood of screen alignments, then SIGTERM", "\\033#8\\033#8\\033#8", true, true}));

TEST_F(WindowConsoleTest, CtrlOInTheMenuShowsTheConsoleAndBackAndKeepsOtherKeysFromTheMenu) {
    // In graphics mode the menu's screen is the picture shown, so the console stays hidden until
    // Ctrl-O asks for it.
    machine_->graphics().set_mode(machine::GFX_MODE_GRAPHICS);
    const std::string text = "output";
    window_->on_text_output(*machine_, text.data(), text.size());
    EXPECT_FALSE(window_->console_shown());
    push_key(SDL_KEYDOWN, SDL_SCANCODE_O, KMOD_LCTRL);
    window_->on_poll(*machine_, machine::PollKind::key);
    EXPECT_TRUE(window_->console_shown());
    // Compares addresses: shown_picture must hand out the console's own screen, not a copy that
    // looks the same.
    EXPECT_EQ(&window_->shown_picture(*machine_), &window_->console().screen());
    push_key(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
    push_text("x");
    // This poll takes Down and "x" out of SDL's queue while the console is up, so they cannot turn
    // up later in the menu.
    window_->on_poll(*machine_, machine::PollKind::key);
    EXPECT_TRUE(take_keys().empty());
    push_key(SDL_KEYDOWN, SDL_SCANCODE_O, KMOD_LCTRL);
    window_->on_poll(*machine_, machine::PollKind::key);
    EXPECT_FALSE(window_->console_shown());
    EXPECT_EQ(&window_->shown_picture(*machine_), &machine_->graphics().screen());
    // Neither the swallowed keys nor the two Ctrl-O presses have reached the palmtop's buffer.
    EXPECT_TRUE(take_keys().empty());
}

// A PNG read back as 0xFFRRGGBB pixels.
std::vector<std::uint32_t> read_png(const fs::path& path, int& width, int& height) {
    png_image image{};
    // libpng's simplified interface refuses an image whose version is not set first.
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint32_t> pixels;
    // On failure the result is empty and width and height keep the caller's values, so callers
    // start them at 0 and check them.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return pixels;
    image.format = PNG_FORMAT_BGRA;  // little-endian bytes of 0xAARRGGBB
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // A row stride of 0 means rows packed without gaps, which is what the vector's width * height
    // pixels hold. A picture that fails halfway is dropped whole.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) pixels.clear();
    return pixels;
}

TEST_F(WindowConsoleTest, F12WritesThePictureShownInTheWindowsColours) {
    machine_->graphics().set_mode(machine::GFX_MODE_GRAPHICS);
    machine::Screen& screen = machine_->graphics().screen();
    screen.set_pixel(0, 0, true);
    screen.set_pixel(639, 199, true);
    for (int x = 100; x < 140; ++x) screen.set_pixel(x, 50, true);
    // Names go by the second: start just after one begins, so both shots fall in it.
    const auto now = std::chrono::system_clock::now();
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(now) + std::chrono::milliseconds(20));
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F12);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F12);  // a second in the same second gets a counter
    window_->on_poll(*machine_, machine::PollKind::key);
    EXPECT_TRUE(take_keys().empty()) << "F12 is the window's, not the program's";

    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(folder_.path())) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end(),
              [](const fs::path& a, const fs::path& b) { return a.string().size() < b.string().size(); });
    ASSERT_EQ(shots.size(), 2U);
    const std::string first = shots[0].filename().string();
    EXPECT_EQ(first.size(), std::string("quolex-YYYYMMDD-HHMMSS.png").size()) << first;
    EXPECT_EQ(shots[1].filename().string(), first.substr(0, first.size() - 4) + "-2.png");
    EXPECT_NE(std::string(SDL_GetWindowTitle(window_->window())).find("saved quolex-"), std::string::npos);

    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> png = read_png(shots[0], width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 200);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    ASSERT_EQ(width_, 640);  // scale 1: the window's pixels are the screen's
    EXPECT_EQ(png, pixels_);
    EXPECT_EQ(png[0], frontends::LCD_DARK_PIXEL);
    EXPECT_EQ(png[1], frontends::LCD_LIGHT_PIXEL);
}

TEST_F(WindowConsoleTest, ARecordingTakesWhatTheWindowShowsTheMenuThenTheConsole) {
    const std::string gif = (folder_ / "run.gif").string();
    std::string error;
    auto recorder = frontends::ScreenRecorder::open(gif, frontends::GifColours{}, error);
    ASSERT_TRUE(recorder) << error;
    // The recorder is moved in, so from here on the recording is reached through `recording`
    // alone.
    frontends::RecordingFrontend recording(*window_, std::move(recorder), window_.get());
    machine_->graphics().set_mode(machine::GFX_MODE_GRAPHICS);
    machine_->graphics().screen().set_pixel(320, 100, true);
    // Goes through the recording wrapper and not straight to the window, or the menu's frame would
    // not be recorded.
    recording.on_poll(*machine_, machine::PollKind::key);
    // The menu ends; its launch batch file runs a program in text mode.
    machine_->graphics().set_mode(machine::GFX_MODE_TEXT);
    // A while later than the menu, so the two are not merged into one frame.
    recording.run_host_program(*machine_, shell("sleep 0.1; echo hi", folder_.path()));
    // The movie has to be finished before it is read back below.
    ASSERT_TRUE(recording.finish(*machine_, error)) << error;

    const test_support::GifMovie movie = test_support::read_gif(gif);
    ASSERT_TRUE(movie.ok) << movie.error;
    ASSERT_EQ(movie.frames.size(), 2U);
    EXPECT_EQ(movie.index(movie.frames[0], 320, 100), 1);
    // The console: "hi" in the 8x8 font and the cursor below it; the menu's pixel gone.
    const machine::Screen& console = window_->console().screen();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
            // ASSERT stops at the first pixel that differs; EXPECT could report up to 640 * 200 =
            // 128000 of them.
            ASSERT_EQ(movie.index(movie.frames[1], x, y), console.pixel(x, y) ? 1 : 0) << x << "," << y;
        }
    }
    // Pixel (320,100) lies in console row 100 / 8 = 12, far below the text and the cursor.
    EXPECT_EQ(movie.index(movie.frames[1], 320, 100), 0);
    EXPECT_EQ(console_row(*window_, 0), "hi");
}

// The program leaves in plain DOS with its banner and credit lines, each
// ended by a bare line feed: the window, and a recording of it, show two
// lines from column 0, not a staircase.
TEST_F(WindowConsoleTest, TheClosingBannerStandsAsTwoLinesAtColumnZeroInTheWindowAndItsRecording) {
    const std::string gif = (folder_ / "banner.gif").string();
    std::string error;
    auto recorder = frontends::ScreenRecorder::open(gif, frontends::GifColours{}, error);
    ASSERT_TRUE(recorder) << error;
    frontends::RecordingFrontend recording(*window_, std::move(recorder), window_.get());
    machine_->graphics().set_mode(machine::GFX_MODE_TEXT);
    for (const std::string line : {launcher::BANNER_LINE, launcher::CREDIT_LINE}) {
        const std::string text = line + "\n";
        recording.on_text_output(*machine_, text.data(), text.size());
    }
    ASSERT_TRUE(recording.finish(*machine_, error)) << error;
    EXPECT_EQ(console_row(*window_, 0), launcher::BANNER_LINE);
    EXPECT_EQ(console_row(*window_, 1), launcher::CREDIT_LINE);

    const test_support::GifMovie movie = test_support::read_gif(gif);
    ASSERT_TRUE(movie.ok) << movie.error;
    const test_support::GifFrame& last = movie.frames.back();
    // Ink by cells: the first letter of each line in column 0, nothing past
    // either line's end, and row 2 only the cursor (its first cell's last
    // two pixel rows).
    const auto set = [&](int x0, int y0, int x1, int y1) {
        return test_support::count_set(movie, last, x0, y0, x1, y1);
    };
    const int banner_end = static_cast<int>(std::strlen(launcher::BANNER_LINE)) * 8;
    const int credit_end = static_cast<int>(std::strlen(launcher::CREDIT_LINE)) * 8;
    EXPECT_GT(set(0, 0, 7, 7), 0);
    EXPECT_GT(set(0, 8, 7, 15), 0);
    EXPECT_EQ(set(banner_end, 0, 639, 7) + set(credit_end, 8, 639, 15), 0);
    EXPECT_EQ(set(0, 22, 7, 23), 16);
    EXPECT_EQ(set(0, 16, 639, 199), 16);
}

}  // namespace
}  // namespace window_test
