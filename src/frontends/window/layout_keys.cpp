/*
 * Gives palmtop key codes by two routes that must not both type the same key. key_down_types_text
 * is the divide: where it is true the character is left to key_codes_for_text, otherwise the
 * key-down goes to key_code_for_layout_event.
 */
#include "frontends/window/layout_keys.h"

#include "frontends/kit/key_mapping.h"
#include "frontends/window/window_keys.h"
#include "machine/code_page_437.h"
#include "machine/host/utf8.h"

namespace frontends {

namespace {

// SDL sets SDLK_SCANCODE_MASK in the keycodes of keys without a character, such as the arrows;
// 0x7F is Delete.
bool is_printable(SDL_Keycode sym) { return sym >= 0x20 && sym != 0x7F && (sym & SDLK_SCANCODE_MASK) == 0; }

}  // namespace

std::vector<std::uint16_t> key_codes_for_text(std::string_view utf8) {
    std::vector<std::uint16_t> codes;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t character = machine::next_code_point(utf8, at);
        if (character >= 0x20 && character < 0x7F) {
            if (std::optional<HostKeyStroke> stroke = host_key_for_char(static_cast<char>(character))) {
                KeyModifiers modifiers;
                modifiers.shift = stroke->shift;
                if (std::optional<std::uint16_t> code = key_code_for(stroke->key, modifiers)) codes.push_back(*code);
            }
            continue;
        }
        // The byte alone leaves the high half, the scan code, at 0: é is 0x82 in code page 437 and
        // gives 0x0082.
        if (std::optional<std::uint8_t> byte = machine::unicode_to_cp437(character); byte && *byte != 0)
            codes.push_back(*byte);
    }
    return codes;
}

bool key_down_types_text(const SDL_Keysym& keysym) {
    if ((keysym.mod & (KMOD_CTRL | KMOD_LALT)) != 0) return false;
    // The keypad's operators always come as text, its digits only with Num
    // Lock on (else they are cursor keys), its Enter never.
    switch (keysym.scancode) {
        case SDL_SCANCODE_KP_DIVIDE:
        case SDL_SCANCODE_KP_MULTIPLY:
        case SDL_SCANCODE_KP_MINUS:
        case SDL_SCANCODE_KP_PLUS: return true;
        case SDL_SCANCODE_KP_ENTER: return false;
        default: break;
    }
    // SDL numbers the keypad 1 to 9, then 0, then the period, so this range is exactly those
    // eleven keys.
    if (keysym.scancode >= SDL_SCANCODE_KP_1 && keysym.scancode <= SDL_SCANCODE_KP_PERIOD)
        return (keysym.mod & KMOD_NUM) != 0;
    return is_printable(keysym.sym);
}

std::optional<std::uint16_t> key_code_for_layout_event(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
    HostKey key = host_key_for_scancode(keysym.scancode, keysym.mod);
    // The layout's letter replaces the key found by position. HostKey's letters must be in
    // alphabetical order: 'c' gives a + 2.
    if ((keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0 && keysym.sym >= 'a' && keysym.sym <= 'z') {
        key = static_cast<HostKey>(static_cast<int>(HostKey::a) + (keysym.sym - 'a'));
    }
    if (key == HostKey::none) return std::nullopt;
    return key_code_for(key, modifiers_for(key, keysym.mod));
}

}  // namespace frontends
