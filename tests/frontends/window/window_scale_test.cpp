// The window's scale modes, palette and pixel grid, by the pixels drawn.

#include <gtest/gtest.h>

#include "frontends/window/sdl_on_demand.h"

#include <cstdint>
#include <vector>

#include "frontends/window/window_fixture.h"
#include "frontends/window/window_frontend.h"
#include "machine/graphics_services.h"
#include "machine/machine.h"

namespace window_test {
namespace {

// The palette below is given without alpha, while the pixels read back carry 0xFF in the top byte.
constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// Every test here picks its own scale mode, factor and grid, so each opens its windows itself
// through open.
class WindowScaleTest : public WindowFixture {
protected:
    // Left empty so that the base class does not open a scale-one window first.
    void SetUp() override {}

    // Shows a graphics screen with only pixel (0, 0) set, black on white, so the corner of the
    // picture can be found by its colour.
    void open(frontends::ScaleMode mode, int factor, bool grid) {
        settings_.scale = frontends::WindowScale{mode, factor};
        settings_.palette = frontends::WindowPalette{0x000000, 0xFFFFFF};
        settings_.lcd_grid = grid;
        open_window_with(settings_);
        // The skip inside open_window_with returns only from that function. With no window there
        // is no machine either, so this stops here, and the tests check window_ again for the same
        // reason.
        if (!window_) return;
        machine_->graphics().set_mode(machine::GFX_MODE_GRAPHICS);
        machine_->graphics().screen().set_pixel(0, 0, true);
    }

    std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
};

TEST_F(WindowScaleTest, FitScalesByAnyFactorKeepingTheShapeAndWholeScalesDoNot) {
    open(frontends::ScaleMode::fit, 1, false);
    if (!window_) return;
    // The width allows a factor of 960 / 640 = 1.5 and the height 400 / 200 = 2. The smaller one
    // wins, which leaves borders above and below.
    SDL_SetWindowSize(window_->window(), 960, 400);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    ASSERT_EQ(width_, 960);
    ASSERT_EQ(height_, 400);
    // 1.5 times: 960 x 300 from y = 50; the set pixel is the 1.5 x 1.5 at the corner.
    EXPECT_NE(at(0, 49), BLACK);
    EXPECT_NE(at(0, 49), WHITE);  // the border
    EXPECT_EQ(at(0, 50), BLACK);
    // Three pixels in from the corner is screen pixel (2, 2), well clear of the edge where a
    // factor of 1.5 may blend colours.
    EXPECT_EQ(at(3, 53), WHITE);
    // The picture's last row: 50 + 300 - 1 = 349.
    EXPECT_EQ(at(959, 349), WHITE);
    EXPECT_NE(at(959, 350), WHITE);

    open(frontends::ScaleMode::whole, 1, false);
    // The same window size as before, so only the mode makes the difference. A whole factor of 1
    // leaves (960 - 640) / 2 = 160 columns at each side and (400 - 200) / 2 = 100 rows above and
    // below.
    SDL_SetWindowSize(window_->window(), 960, 400);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    // Whole factors: 1 here, 640 x 200 in the middle.
    EXPECT_EQ(at(160, 100), BLACK);
    EXPECT_EQ(at(161, 100), WHITE);
    EXPECT_NE(at(159, 100), WHITE);
    EXPECT_NE(at(160, 99), WHITE);
}

TEST_F(WindowScaleTest, TheGridDarkensTheFirstRowAndColumnOfEveryPixelFromScaleThree) {
    open(frontends::ScaleMode::whole, 3, true);
    if (!window_) return;
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    ASSERT_EQ(width_, 1920);
    // Pixel (1, 1) of the screen covers x, y = 3..5: its first column and row are darker.
    const std::uint32_t line = at(3, 4);
    EXPECT_NE(line, WHITE);
    // The low byte is enough to tell a light grey line from a dark one.
    EXPECT_GT(line & 0xFF, 0x80U) << "faint, not black";
    // (3, 4) lies on the pixel's column line and (4, 3) on its row line; both have the same
    // colour.
    EXPECT_EQ(at(4, 3), line);
    EXPECT_EQ(at(4, 4), WHITE);
    EXPECT_EQ(at(5, 5), WHITE);
    // The middle of the set pixel (0, 0), which covers 0 to 2, so it is away from the grid lines.
    EXPECT_EQ(at(1, 1), BLACK);

    open(frontends::ScaleMode::whole, 2, true);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    // At scale two screen pixel (1, 1) covers 2 to 3, so x = 2 is its first column, just where a
    // grid line would run.
    EXPECT_EQ(at(2, 3), WHITE) << "no grid below scale 3";
}

TEST_F(WindowScaleTest, BelowTheScreensSizeTheWholePictureShrinksAndTheWindowGrowsBack) {
    open(frontends::ScaleMode::whole, 1, false);
    if (!window_) return;
    // With both far corners set, a picture that is cropped instead of shrunk loses one of them.
    machine_->graphics().screen().set_pixel(639, 199, true);
    // SDL keeps to the window's minimum itself; another X client need not.
    SDL_SetWindowMinimumSize(window_->window(), 1, 1);
    SDL_SetWindowSize(window_->window(), 480, 150);
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    ASSERT_EQ(width_, 480);
    ASSERT_EQ(height_, 150);
    // Three quarters: both set corners show, the pixel beside each is clear.
    EXPECT_EQ(at(0, 0), BLACK);
    // At 480 / 640 = 0.75, window pixel 2 falls on screen pixel 2 and window pixel 477 on screen
    // pixel 636, both clear.
    EXPECT_EQ(at(2, 2), WHITE);
    EXPECT_EQ(at(479, 149), BLACK);
    EXPECT_EQ(at(477, 147), WHITE);

    // Reading pixels left the small size alone; the window goes back to the full screen size
    // during a poll.
    window_->on_poll(*machine_, machine::PollKind::status_byte);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_->window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 200);
}

TEST_F(WindowScaleTest, MouseClicksTypeNothingAndChangeNothing) {
    open(frontends::ScaleMode::whole, 1, false);
    if (!window_) return;
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    const std::vector<std::uint32_t> before = pixels_;
    for (int button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT}) {
        // Press and release both count, since a handler could act on either.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = static_cast<Uint8>(button);
            event.button.x = 20;
            event.button.y = 30;
            event.button.clicks = 1;
            SDL_PushEvent(&event);
        }
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    SDL_PushEvent(&wheel);
    window_->on_poll(*machine_, machine::PollKind::status_byte);
    EXPECT_TRUE(take_keys().empty());
    ASSERT_TRUE(window_->read_pixels(*machine_, pixels_, width_, height_));
    // Compares the whole picture with the copy taken before the events, so a mark anywhere would
    // show.
    EXPECT_EQ(pixels_, before);
}

TEST_F(WindowScaleTest, F11AndAltEnterToggleFullScreenAndTypeNothing) {
    open(frontends::ScaleMode::whole, 1, false);
    if (!window_) return;
    EXPECT_FALSE(window_->full_screen());
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    window_->on_poll(*machine_, machine::PollKind::key);
    EXPECT_TRUE(window_->full_screen());
    // The second shortcut undoes the first, which shows that both toggle the same state.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    window_->on_poll(*machine_, machine::PollKind::key);
    EXPECT_FALSE(window_->full_screen());
    // Checked once for both shortcuts: Enter would otherwise reach the program as a key.
    EXPECT_TRUE(take_keys().empty());
}

}  // namespace
}  // namespace window_test
