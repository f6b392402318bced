#pragma once
// Modifiers, in the two ways a front end meets them: those that come with a
// key (Shift, Ctrl, Alt), and which modifier keys are held down now, which
// the palmtop's keyboard status byte shows (Ctrl and Alt, either side).

#include <array>
#include <cstddef>
#include <cstdint>

namespace machine {
class Keyboard;
}

namespace frontends {

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool operator==(const KeyModifiers&) const = default;
};

enum class ModifierKey : std::uint8_t { left_ctrl, right_ctrl, left_alt, right_alt };

class HeldModifiers {
public:
    void set(ModifierKey key, bool down) { down_[static_cast<std::size_t>(key)] = down; }
    // None is held any more: the key-ups may never come (the focus moved away).
    void release_all() { down_.fill(false); }

    bool ctrl() const { return is_down(ModifierKey::left_ctrl) || is_down(ModifierKey::right_ctrl); }
    bool alt() const { return is_down(ModifierKey::left_alt) || is_down(ModifierKey::right_alt); }
    // The status byte's Ctrl and Alt bits set as these keys stand.
    void show_on(machine::Keyboard& keyboard) const;

private:
    bool is_down(ModifierKey key) const { return down_[static_cast<std::size_t>(key)]; }

    std::array<bool, 4> down_{};
};

}  // namespace frontends
