/*
 * Tests the SDL window frontend on a real window: the pixels it draws, when it uploads and
 * presents frames, which key codes and status bits SDL events turn into, and how a run ends on
 * closing or when a key script runs out. A test changes the emulated screen or pushes events into
 * SDL's queue, lets the window act through a poll, a present or a whole program run, and then
 * looks at the machine's keyboard, the status byte, the window's counters or a copy of its pixels.
 * Events have to be pushed before the poll that is to handle them, and pixels have to be read
 * again after each change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/kit/key_script.h"
#include "frontends/window/sdl_on_demand.h"
#include "frontends/window/window_fixture.h"
#include "frontends/window/window_frontend.h"
#include "machine/graphics_services.h"
#include "machine/keyboard.h"
#include "machine/keyboard_service.h"
#include "machine/machine.h"
#include "machine/memory_image.h"
#include "machine/program_end.h"
#include "machine/screen.h"

namespace window_test {

// Pops until the buffer gives nothing, so it is empty afterwards. A second call returns only keys
// typed in between, which lets one test check several key presses in turn.
std::vector<std::uint16_t> WindowFixture::take_keys() {
    std::vector<std::uint16_t> keys;
    while (auto key = machine_->keyboard().pop()) keys.push_back(*key);
    return keys;
}

// Works on the copy that the last read_pixels left in pixels_, not on the live window. The
// rectangle has to lie inside width_ by height_. Each row ends in a newline, so a 4 by 2 rectangle
// gives ten characters.
std::string WindowFixture::dump(int x, int y, int width, int height) {
    std::string text;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            // The pixels are stored row by row in the window's own size, not the screen's: (1, 2)
            // is index 2 * 640 + 1 = 1281 at scale one, but 2 * 1280 + 1 = 2561 at scale two.
            const std::uint32_t pixel = pixels_[static_cast<std::size_t>(row * width_ + column)];
            // The comparison is exact over all 32 bits, so a border or a blended colour shows as
            // "?" and fails the expected text instead of passing as dark or light.
            text += pixel == frontends::LCD_DARK_PIXEL ? '#' : pixel == frontends::LCD_LIGHT_PIXEL ? '.' : '?';
        }
        text += '\n';
    }
    return text;
}

namespace {

using frontends::LCD_DARK_PIXEL;

// Counts over the whole picture, so together with the dumps of small rectangles it also catches
// stray dark pixels outside them.
int dark_pixels(const std::vector<std::uint32_t>& pixels) {
    int count = 0;
    for (std::uint32_t pixel : pixels) count += pixel == LCD_DARK_PIXEL ? 1 : 0;
    return count;
}

// An L of three pixels near the top left corner and the two far corners.
void draw_marks(machine::Machine& machine) {
    // The mode comes first because in text mode the window shows the text screen, and the marks
    // would not be seen.
    machine.graphics().set_mode(machine::GFX_MODE_GRAPHICS);
    machine::Screen& screen = machine.graphics().screen();
    screen.set_pixel(1, 1, true);
    screen.set_pixel(1, 2, true);
    screen.set_pixel(2, 2, true);
    // Column 639 and row 199 are the last of the 640 by 200 screen, so a picture that is shifted
    // or cut short loses one of these marks.
    screen.set_pixel(639, 0, true);
    screen.set_pixel(0, 199, true);
}

using WindowFrameTest = WindowFixture;

TEST_F(WindowFrameTest, TitleNamesTheProgram) { EXPECT_STREQ(SDL_GetWindowTitle(window_->window()), "Quolex"); }

TEST_F(WindowFrameTest, ScaleOneShowsEveryPixelOnce) {
    draw_marks(*machine_);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_)) << SDL_GetError();
    ASSERT_EQ(width_, 640);
    ASSERT_EQ(height_, 200);
    EXPECT_EQ(dump(0, 0, 4, 4), "....\n.#..\n.##.\n....\n");
    EXPECT_EQ(dump(636, 0, 4, 2), "...#\n....\n");
    EXPECT_EQ(dump(0, 198, 2, 2), "..\n#.\n");
    // The five marks and nothing else.
    EXPECT_EQ(dark_pixels(pixels_), 5);
}

TEST_F(WindowFrameTest, ScaleTwoShowsEachPixelAsATwoByTwoBlock) {
    window_.reset();
    machine_.reset();
    // SetUp has already opened a window at scale one; this replaces it with a new window and a new
    // machine.
    open_window(2);
    draw_marks(*machine_);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_)) << SDL_GetError();
    ASSERT_EQ(width_, 1280);
    ASSERT_EQ(height_, 400);
    // Screen pixel (1, 1) covers x and y 2 to 3, and (2, 2) covers 4 to 5, so the L keeps its
    // shape at twice the size.
    EXPECT_EQ(dump(0, 0, 7, 7),
              ".......\n"
              ".......\n"
              "..##...\n"
              "..##...\n"
              "..####.\n"
              "..####.\n"
              ".......\n");
    // Screen column 639 covers window columns 1278 and 1279, the last two of the four dumped here.
    EXPECT_EQ(dump(1276, 0, 4, 3), "..##\n..##\n....\n");
    EXPECT_EQ(dark_pixels(pixels_), 5 * 4);
}

TEST_F(WindowFrameTest, TextureIsUploadedOnlyWhenTheScreenChanged) {
    machine_->graphics().set_mode(machine::GFX_MODE_GRAPHICS);
    window_->present(*machine_);
    const std::uint64_t first = window_->texture_uploads();
    // Only a lower bound, because the test is about how the count grows from here on, not about
    // how many uploads led up to it.
    EXPECT_GE(first, 1U);
    window_->present(*machine_);
    window_->present(*machine_);
    EXPECT_EQ(window_->texture_uploads(), first);

    machine_->graphics().screen().set_pixel(10, 10, true);
    window_->present(*machine_);
    EXPECT_EQ(window_->texture_uploads(), first + 1);
    // Setting a pixel that is already set changes nothing.
    machine_->graphics().screen().set_pixel(10, 10, true);
    window_->present(*machine_);
    EXPECT_EQ(window_->texture_uploads(), first + 1);

    // A poll that finds a key waiting repaints nothing new either.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_A);
    EXPECT_EQ(window_->on_poll(*machine_, machine::PollKind::key), machine::PollAnswer::go_on);
    // The typed key goes to the keyboard buffer and leaves the screen as it was, so the poll has
    // nothing to upload.
    EXPECT_EQ(window_->texture_uploads(), first + 1);
}

TEST_F(WindowFrameTest, AClockRedrawInTwoStepsShowsOneFrameOfItsRowsAtTheWait) {
    machine_->graphics().set_mode(machine::GFX_MODE_GRAPHICS);
    window_->present(*machine_);
    // Both counts are taken after a first present, so the checks below see only what the redraw
    // adds.
    const std::uint64_t presents = window_->presents();
    const std::uint64_t rows = window_->uploaded_rows();

    // The title bar's clock: a band cleared, then the new digits, each a
    // screen change at its own service call.
    machine::Screen& screen = machine_->graphics().screen();
    for (int y = 2; y <= 9; ++y) {
        for (int x = 600; x < 640; ++x) screen.set_pixel(x, y, true);
    }
    // Reports the change as a service call would. It must not show the half-drawn clock, which
    // would flicker as a bare band.
    window_->on_screen_changed(*machine_);
    screen.set_pixel(610, 4, false);
    screen.set_pixel(611, 5, false);
    window_->on_screen_changed(*machine_);
    EXPECT_EQ(window_->presents(), presents) << "nothing shows before the program waits";

    // The program waits for a key (the wait lasts until the next tick at
    // most): one frame, with only rows 2..9 uploaded.
    EXPECT_EQ(window_->on_poll(*machine_, machine::PollKind::key), machine::PollAnswer::go_on);
    EXPECT_EQ(window_->presents(), presents + 1);
    // Rows 2 to 9 are eight rows. Uploading at each step would have added ten, eight for the band
    // and two for rows 4 and 5, and a full upload 200.
    EXPECT_EQ(window_->uploaded_rows(), rows + 8);
    EXPECT_EQ(window_->on_poll(*machine_, machine::PollKind::key), machine::PollAnswer::go_on);
    EXPECT_EQ(window_->presents(), presents + 1) << "an unchanged screen shows no new frame";
}

TEST_F(WindowFrameTest, TextModeShowsStandardOutputWithTheEightByEightFont) {
    // The machine starts in text mode. 0xDB is the full block.
    const std::string text = "\xDB\r\n \xDB";
    // The length is passed along, and CR and LF move the cursor instead of drawing, so the second
    // line starts at the left edge, one cell of eight rows down.
    window_->on_text_output(*machine_, text.data(), text.size());
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_)) << SDL_GetError();
    EXPECT_EQ(dump(0, 0, 8, 1), "########\n");
    // Row 7 is the last of the first block. In row 8 the space leaves columns 0 to 7 light and the
    // second block starts at column 8, so the blocks touch only at a corner.
    EXPECT_EQ(dump(0, 7, 9, 2), "########.\n........#\n");
    EXPECT_EQ(dump(7, 8, 10, 1), ".########.\n");
    // The cursor: the last two rows (14, 15) of the cell after the text
    // (x 16 to 23), beside the block's last column (x 15).
    EXPECT_EQ(dump(15, 13, 10, 4), "#.........\n#########.\n#########.\n..........\n");
    // Two full blocks of 8 by 8 pixels and a cursor of 8 by 2: 144 in all.
    EXPECT_EQ(dark_pixels(pixels_), 2 * 64 + 16);

    // Graphics mode shows the graphics screen instead; coming back to text
    // mode starts a clear text screen.
    machine_->graphics().set_mode(machine::GFX_MODE_GRAPHICS);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    // Neither the text nor its cursor shows through in graphics mode.
    EXPECT_EQ(dark_pixels(pixels_), 0);
    machine_->graphics().set_mode(machine::GFX_MODE_TEXT);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    // The old blocks are gone and the cursor is back in the first cell, where its two rows are 6
    // and 7.
    EXPECT_EQ(dump(0, 5, 9, 4), ".........\n########.\n########.\n.........\n");
    EXPECT_EQ(dark_pixels(pixels_), 16);
}

using WindowKeyTest = WindowFixture;

// Each code holds the key's scan code in the high byte and its character in the low byte: 0x1E61
// is key 0x1E with "a" (0x61). Keys without a character, such as Up, have a low byte of zero.
TEST_F(WindowKeyTest, KeyDownEventsTypePalmtopCodesOnce) {
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        Uint16 modifiers;
        std::uint16_t code;
    };
    const Case cases[] = {
        {"a", SDL_SCANCODE_A, KMOD_NONE, 0x1E61},
        {"Shift-a", SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E41},
        {"Caps Lock a", SDL_SCANCODE_A, KMOD_CAPS, 0x1E41},
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C0D},
        {"Up", SDL_SCANCODE_UP, KMOD_NONE, 0x4800},
        {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, KMOD_NONE, 0x4800},
        {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x011B},
        {"Ctrl-C", SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03},
        {"F1", SDL_SCANCODE_F1, KMOD_NONE, 0x3B00},
        {"Ctrl-F3: application key 2", SDL_SCANCODE_F3, KMOD_RCTRL, 0xAC00},
        {"Shift-F3: its Shift variant", SDL_SCANCODE_F3, KMOD_LSHIFT, 0xAF00},
        {"Alt-F1: application key 0's Alt variant", SDL_SCANCODE_F1, KMOD_LALT, 0xAA00},
    };
    // The cases share one window and machine. take_keys empties the buffer each time, so a key
    // left over from one case cannot count for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No Shift, Ctrl or Alt key is pressed here: the modifiers come only from the event's own
        // field, and the code has to follow from that.
        push_key(SDL_KEYDOWN, c.scancode, c.modifiers);
        // The text a key makes comes as well, and must not type it again.
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // The rest of the text is zero, so it is the string "x". No case types an x, so a key made
        // from this event would stand out as a second entry.
        text.text.text[0] = 'x';
        ASSERT_EQ(SDL_PushEvent(&text), 1);
        push_key(SDL_KEYUP, c.scancode, c.modifiers);
        EXPECT_EQ(window_->on_poll(*machine_, machine::PollKind::key), machine::PollAnswer::go_on);
        // Compares the whole list, so a key typed twice, or once more on key-up, fails as well as
        // a wrong code.
        EXPECT_EQ(take_keys(), std::vector<std::uint16_t>{c.code});
    }
}

TEST_F(WindowKeyTest, RepeatsTypeAgainAndModifierKeysAloneTypeNothing) {
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, KMOD_LSHIFT);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, KMOD_LSHIFT, 1);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, KMOD_LSHIFT, 1);
    push_key(SDL_KEYUP, SDL_SCANCODE_DOWN, KMOD_LSHIFT);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    EXPECT_EQ(window_->on_poll(*machine_, machine::PollKind::key), machine::PollAnswer::go_on);
    // One press and its two repeats. Down keeps the same code with Shift held, and neither the
    // Shift and Ctrl presses nor the key-up add anything.
    EXPECT_EQ(take_keys(), (std::vector<std::uint16_t>{0x5000, 0x5000, 0x5000}));
}

TEST_F(WindowKeyTest, HeldCtrlAndAltKeepTheStatusByte) {
    // Polls so that the window handles the pushed events, then checks that the byte in the
    // machine's memory agrees with the keyboard's own status. Only the Ctrl (0x04) and Alt (0x08)
    // bits are returned, so other status bits cannot disturb the comparisons.
    auto status_after_poll = [&] {
        window_->on_poll(*machine_, machine::PollKind::status_byte);
        const std::uint8_t in_memory = machine_->memory().keyboard_status();
        EXPECT_EQ(in_memory, machine_->keyboard().status());
        return in_memory & (machine::STATUS_CTRL | machine::STATUS_ALT);
    };
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    EXPECT_EQ(status_after_poll(), 0x04);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_RALT, KMOD_LCTRL | KMOD_RALT);
    EXPECT_EQ(status_after_poll(), 0x0C);
    // Both Ctrl keys down: letting one go keeps the bit.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, KMOD_CTRL | KMOD_RALT);
    // The modifiers still name the right Ctrl key, as they would on a real keyboard with both keys
    // held.
    push_key(SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_RCTRL | KMOD_RALT);
    EXPECT_EQ(status_after_poll(), 0x0C);
    push_key(SDL_KEYUP, SDL_SCANCODE_RCTRL, KMOD_RALT);
    EXPECT_EQ(status_after_poll(), 0x08);
    push_key(SDL_KEYUP, SDL_SCANCODE_RALT, KMOD_NONE);
    EXPECT_EQ(status_after_poll(), 0x00);

    // Focus moving away while Alt is down: its key-up goes elsewhere.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
    EXPECT_EQ(status_after_poll(), 0x08);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The event has to name this window, since focus events belong to one window.
    focus.window.windowID = SDL_GetWindowID(window_->window());
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    // Without this the machine would go on seeing Alt as held, because no key-up for it ever
    // arrives here.
    EXPECT_EQ(status_after_poll(), 0x00);
    EXPECT_TRUE(take_keys().empty());
}

using WindowQuitTest = WindowFixture;

TEST_F(WindowQuitTest, ClosingTheWindowEndsTheRunWithTheQuitStatus) {
    // The key is queued ahead of the quit event, so it is dropped even though it was typed first.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_X);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    std::vector<std::uint16_t> read;
    // The program loops for ever over its key reads, so only the quit can end the run. Its own
    // return value of 7 is never reached, and the status below must come from the window.
    machine::RunResult result = run_reading_keys(read);
    EXPECT_TRUE(result.quit);
    EXPECT_FALSE(result.input_exhausted);
    EXPECT_EQ(result.status, machine::QUIT_STATUS);
    EXPECT_EQ(result.status, 0);
    // Closing ends the run at once; keys typed with it are dropped, so
    // nothing after the run reads them either.
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(machine_->keyboard().empty());
    // Once closed, every later wait ends at once too.
    EXPECT_EQ(window_->on_poll(*machine_, machine::PollKind::key), machine::PollAnswer::quit);
    // Outside a run there is no program to end, so the wait reports the closed window by returning
    // no key.
    EXPECT_EQ(machine::wait_for_key_outside_run(*machine_), std::nullopt);
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

using WindowScriptTest = WindowFixture;

TEST_F(WindowScriptTest, AKeyScriptTypesInVirtualTimeAndRunsOut) {
    EXPECT_FALSE(window_->virtual_time());
    // With nothing typed, a wait for a key comes back once the next tick is due.
    EXPECT_EQ(window_->on_poll(*machine_, machine::PollKind::key), machine::PollAnswer::go_on);

    // The first machine ran on real time. It goes before the script is set, and the new one is
    // built afterwards, so that it starts on virtual time. The window itself stays.
    machine_.reset();
    machine::Expected<frontends::KeyScript> parse = frontends::parse_key_script("a Enter");
    // The script may only be taken out of the result when parsing succeeded, so a failure has to
    // stop the test here.
    ASSERT_TRUE(parse.ok()) << parse.error();
    window_->play_script(std::move(parse.value()));
    EXPECT_TRUE(window_->virtual_time());
    machine_ = std::make_unique<machine::Machine>(machine::MachineConfig{}, *window_);
    std::vector<std::uint16_t> read;
    machine::RunResult result = run_reading_keys(read);
    // The program never stops reading, so the run ends when it asks for a third key that the
    // script does not have. That counts as exhausted input, not as a closed window.
    EXPECT_TRUE(result.input_exhausted);
    EXPECT_FALSE(result.quit);
    EXPECT_EQ(read, (std::vector<std::uint16_t>{0x1E61, 0x1C0D}));
}

}  // namespace
}  // namespace window_test
