#include "frontends/window/layout_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LayoutCase {
    const char* layout;
    const char* key;   // the key pressed, by its US name
    std::string text;  // what that layout's text input gives
    std::vector<std::uint16_t> codes;
};

// The key at the US "q" position types "a" on AZERTY: the palmtop gets "a"
// with the scan code of a US "a" (1Eh), so the menu's hot key A works.
TEST(LayoutKeysTest, TextInputTypesTheCharacterWithItsUsScanCode) {
    const std::vector<LayoutCase> cases = {
        {"us", "a", "a", {0x1E61}},
        {"azerty", "q", "a", {0x1E61}},
        {"azerty", "a", "q", {0x1071}},
        {"azerty", "shift 1", "1", {0x0231}},
        {"azerty", "1", "&", {0x0826}},
        {"qwertz", "y", "z", {0x2C7A}},
        {"qwertz", "shift z", "Y", {0x1559}},
        {"qwertz", "shift 7", "/", {0x352F}},
        {"fr", "2", "\xC3\xA9", {0x0082}},            // é: code page 437's 82h, no US key
        {"de", "[", "\xC3\xBC", {0x0081}},            // ü
        {"de", "shift 3", "\xC2\xA7", {0x0015}},      // §: 15h in code page 437
        {"any", "e with AltGr", "\xE2\x82\xAC", {}},  // €: the palmtop has none
        {"ime", "two at once", "ab", {0x1E61, 0x3062}},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(frontends::key_codes_for_text(c.text), c.codes) << c.layout << " " << c.key;
    }
}

SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    SDL_Keysym k{};
    k.scancode = scancode;
    k.sym = sym;
    k.mod = mod;
    return k;
}

TEST(LayoutKeysTest, OnlyPrintableKeysWithoutCtrlOrAltWaitForText) {
    EXPECT_TRUE(frontends::key_down_types_text(keysym(SDL_SCANCODE_Q, 'a', KMOD_NONE)));
    EXPECT_TRUE(frontends::key_down_types_text(keysym(SDL_SCANCODE_Q, 'a', KMOD_LSHIFT)));
    EXPECT_TRUE(frontends::key_down_types_text(keysym(SDL_SCANCODE_E, 'e', KMOD_RALT)));  // AltGr
    EXPECT_FALSE(frontends::key_down_types_text(keysym(SDL_SCANCODE_Q, 'a', KMOD_LCTRL)));
    EXPECT_FALSE(frontends::key_down_types_text(keysym(SDL_SCANCODE_Q, 'a', KMOD_LALT)));
    EXPECT_FALSE(frontends::key_down_types_text(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE)));
    EXPECT_FALSE(frontends::key_down_types_text(keysym(SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE)));
    EXPECT_FALSE(frontends::key_down_types_text(keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE)));
    EXPECT_TRUE(frontends::key_down_types_text(keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM)));
    EXPECT_TRUE(frontends::key_down_types_text(keysym(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE)));
}

TEST(LayoutKeysTest, CtrlAndAltWithALetterTakeTheLayoutsLetter) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.keysym = keysym(SDL_SCANCODE_Q, 'a', KMOD_LCTRL);  // AZERTY's A
    EXPECT_EQ(frontends::key_code_for_layout_event(event), 0x1E01);
    event.keysym = keysym(SDL_SCANCODE_Q, 'a', KMOD_LALT);
    EXPECT_EQ(frontends::key_code_for_layout_event(event), 0x1E00);
    // Keys that are not characters stay where they are.
    event.keysym = keysym(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE);
    EXPECT_EQ(frontends::key_code_for_layout_event(event), 0x5000);
    event.keysym = keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE);
    EXPECT_EQ(frontends::key_code_for_layout_event(event), 0x011B);
}

}  // namespace
