/*
 * Hands the keyboard both the Ctrl and Alt states at each call, held or not.
 */
#include "frontends/kit/key_modifiers.h"

#include "machine/keyboard.h"

namespace frontends {

void HeldModifiers::show_on(machine::Keyboard& keyboard) const {
    keyboard.set_held(machine::STATUS_CTRL, ctrl());
    keyboard.set_held(machine::STATUS_ALT, alt());
}

}  // namespace frontends
