#include "frontends/terminal/io/capability_probe.h"

#include <gtest/gtest.h>

#include <chrono>

namespace frontends {
namespace {

using Clock = std::chrono::steady_clock;
using Kind = TerminalReply::Kind;

const TerminalReply SIXEL_ATTRIBUTES{Kind::device_attributes, {62, 4}, ""};
const TerminalReply KEYBOARD_FLAGS{Kind::keyboard_flags, {1}, ""};
const TerminalReply LARGEST_GRAPHIC{Kind::graphics_attributes, {2, 0, 1000, 800}, ""};

TEST(CapabilityProbe, WhatIsKnownChangesOnlyWhenTheDeviceAttributesSettleIt) {
    CapabilityProbe probe({}, std::chrono::milliseconds(150));
    // Before the queries went out a reply is no answer.
    EXPECT_FALSE(probe.take(KEYBOARD_FLAGS));
    EXPECT_FALSE(probe.awaiting());
    const Clock::time_point sent{std::chrono::seconds(10)};
    EXPECT_EQ(probe.take_queries(sent), "\x1b[?u\x1b[?2;1;0S\x1b[c");
    EXPECT_EQ(probe.take_queries(sent), "");
    EXPECT_EQ(probe.answers_due(), sent + std::chrono::milliseconds(150));
    EXPECT_FALSE(probe.take(KEYBOARD_FLAGS));
    EXPECT_FALSE(probe.take(LARGEST_GRAPHIC));
    // Heard, but not yet what is known: the picture is drawn as the environment says.
    EXPECT_FALSE(probe.kitty_keyboard());
    EXPECT_EQ(probe.capable(), DrawMethod::text);
    EXPECT_EQ(probe.pixels_of({80, 24, 1600, 800}).max_graphic_width, 0);
    EXPECT_TRUE(probe.take(SIXEL_ATTRIBUTES));
    EXPECT_FALSE(probe.awaiting());
    EXPECT_TRUE(probe.kitty_keyboard());
    EXPECT_EQ(probe.capable(), DrawMethod::sixel);
    const TerminalPixels pixels = probe.pixels_of({80, 24, 1600, 800});
    EXPECT_EQ(pixels.max_graphic_width, 1000);
    EXPECT_EQ(pixels.max_graphic_height, 800);
    // An image serves where the terminal's pixels hold the screen at a whole
    // scale; where they are unknown the text does.
    EXPECT_EQ(probe.method_for({80, 24, 1600, 800}), DrawMethod::sixel);
    EXPECT_EQ(probe.method_for({80, 24, 0, 0}), DrawMethod::text);
    // Once settled, late replies change nothing.
    EXPECT_FALSE(probe.take({Kind::graphics_attributes, {2, 0, 3000, 3000}, ""}));
    EXPECT_EQ(probe.pixels_of({80, 24, 1600, 800}).max_graphic_width, 1000);
}

TEST(CapabilityProbe, SettlingWithoutTheDeviceAttributesKeepsWhatCame) {
    CapabilityProbe probe({}, std::chrono::milliseconds(150));
    probe.take_queries(Clock::time_point{});
    probe.take(KEYBOARD_FLAGS);
    probe.settle();
    EXPECT_FALSE(probe.awaiting());
    EXPECT_TRUE(probe.kitty_keyboard());
    EXPECT_FALSE(probe.answers().device_attributes);
}

}  // namespace
}  // namespace frontends
