/*
 * Takes one HeldModifiers through presses and releases of the left and right Ctrl and Alt keys,
 * copies its state to an emulated keyboard and reads the status byte back. The stages share the
 * same objects, so each one starts from the keys the last one left down.
 */
#include "frontends/kit/key_modifiers.h"

#include <gtest/gtest.h>

#include "machine/keyboard.h"
#include "machine/memory_image.h"

namespace {

using frontends::HeldModifiers;
using frontends::ModifierKey;

// Either side holds its modifier until both are let go, and the status
// byte's bits follow.
TEST(HeldModifiersTest, EitherSideHoldsItsModifierAndTheStatusByteShowsIt) {
    HeldModifiers held;
    machine::MemoryImage memory;
    machine::Keyboard keyboard(memory);
    held.set(ModifierKey::left_ctrl, true);
    held.set(ModifierKey::right_ctrl, true);
    held.set(ModifierKey::left_ctrl, false);
    EXPECT_TRUE(held.ctrl());
    EXPECT_FALSE(held.alt());
    held.show_on(keyboard);
    EXPECT_EQ(keyboard.status() & (machine::STATUS_CTRL | machine::STATUS_ALT), machine::STATUS_CTRL);

    held.set(ModifierKey::right_ctrl, false);
    held.set(ModifierKey::right_alt, true);
    held.show_on(keyboard);
    EXPECT_FALSE(held.ctrl());
    EXPECT_TRUE(held.alt());
    EXPECT_EQ(keyboard.status() & (machine::STATUS_CTRL | machine::STATUS_ALT), machine::STATUS_ALT);

    // Right Alt is still down from the stage before, so release_all has a key of each modifier to
    // let go.
    held.set(ModifierKey::left_ctrl, true);
    held.release_all();
    held.show_on(keyboard);
    EXPECT_FALSE(held.ctrl() || held.alt());
    EXPECT_EQ(keyboard.status() & (machine::STATUS_CTRL | machine::STATUS_ALT), 0);
}

}  // namespace
