/*
 * Checks the codes that host keys with modifiers give, first against fixed numbers and then
 * against the names and characters that key scripts use. The second check matters because a script
 * and a live keyboard reach the codes by different functions, which must agree for the same key.
 */
#include "frontends/kit/key_mapping.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "frontends/kit/key_names.h"

namespace frontends {
namespace {

struct MappingCase {
    HostKey key = HostKey::none;
    KeyModifiers modifiers;
    std::uint16_t code = 0;
    const char* what = "";
};

// The high byte tells the key and the low byte the character, if there is one: "a" is 0x1E61, with
// Shift 0x1E41, and Alt+x has a low byte of 0. Ctrl+F1 is 0xA4 and Ctrl+F8 is 0xC0, four apart
// from key to key, which makes Ctrl+F4 0xB0; the case with Ctrl and Shift together expects just
// that.
TEST(KeyMapping, KeysWithModifiersGiveThePalmtopCodes) {
    const MappingCase cases[] = {
        {HostKey::a, {}, 0x1E61, "a"},
        {HostKey::a, {.shift = true}, 0x1E41, "Shift+a"},
        {HostKey::c, {.ctrl = true}, 0x2E03, "Ctrl+c"},
        {HostKey::x, {.alt = true}, 0x2D00, "Alt+x"},
        {HostKey::digit_7, {.shift = true}, 0x0826, "Shift+7"},
        {HostKey::digit_1, {.alt = true}, 0x7800, "Alt+1"},
        {HostKey::slash, {.shift = true}, 0x353F, "Shift+/"},
        {HostKey::enter, {}, 0x1C0D, "Enter"},
        {HostKey::escape, {}, 0x011B, "Esc"},
        {HostKey::tab, {.shift = true}, 0x0F00, "Shift+Tab"},
        {HostKey::up, {.ctrl = true}, 0x8D00, "Ctrl+Up"},
        {HostKey::del, {}, 0x5300, "Del"},
        {HostKey::f10, {}, 0x4400, "F10"},
        {HostKey::f9, {.shift = true}, 0x5C00, "Shift+F9"},
        {HostKey::f1, {.ctrl = true}, 0xA400, "Ctrl+F1"},
        {HostKey::f1, {.shift = true}, 0xA700, "Shift+F1"},
        {HostKey::f1, {.alt = true}, 0xAA00, "Alt+F1"},
        {HostKey::f8, {.ctrl = true}, 0xC000, "Ctrl+F8"},
        {HostKey::f8, {.alt = true}, 0xC600, "Alt+F8"},
        {HostKey::f4, {.shift = true, .ctrl = true}, 0xB000, "Ctrl+Shift+F4 (Ctrl counts)"},
        {HostKey::f12, {}, 0x8600, "F12"},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(key_code_for(c.key, c.modifiers), std::optional<std::uint16_t>(c.code)) << c.what;
    }
    // A combination without a code gives an empty optional, not a code of 0.
    EXPECT_EQ(key_code_for(HostKey::semicolon, {.ctrl = true}), std::nullopt);
    EXPECT_EQ(key_code_for(HostKey::none, {}), std::nullopt);
}

TEST(KeyMapping, AgreesWithTheKeyScriptNames) {
    const std::pair<HostKey, const char*> named[] = {
        {HostKey::enter, "Enter"},
        {HostKey::escape, "Esc"},
        {HostKey::space, "Space"},
        {HostKey::tab, "Tab"},
        {HostKey::backspace, "Backspace"},
        {HostKey::up, "Up"},
        {HostKey::down, "Down"},
        {HostKey::left, "Left"},
        {HostKey::right, "Right"},
        {HostKey::home, "Home"},
        {HostKey::end, "End"},
        {HostKey::page_up, "PgUp"},
        {HostKey::page_down, "PgDn"},
        {HostKey::insert, "Ins"},
        {HostKey::del, "Del"},
        {HostKey::f1, "F1"},
        {HostKey::f10, "F10"},
    };
    for (const auto& [key, name] : named) {
        EXPECT_EQ(key_code_for(key, {}), key_code_for_name(name)) << name;
    }
    // App0 to App7 are the names for Ctrl+F1 to Ctrl+F8, hence the k + 1.
    for (int k = 0; k < 8; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "App%d", k);
        EXPECT_EQ(key_code_for(function_key(k + 1), {.ctrl = true}), key_code_for_name(name)) << name;
    }
    // Covers printable ASCII from space to '~'; 0x7F is DEL and stays out. Going from a character
    // to a key and its Shift state and on to a code must end at the code the script gives that
    // character directly.
    for (char c = ' '; c < 0x7F; ++c) {
        std::optional<HostKeyStroke> stroke = host_key_for_char(c);
        // An ASSERT, because the stroke is dereferenced next.
        ASSERT_TRUE(stroke.has_value()) << c;
        EXPECT_EQ(key_code_for(stroke->key, {.shift = stroke->shift}), key_code_for_char(c)) << c;
    }
}

}  // namespace
}  // namespace frontends
