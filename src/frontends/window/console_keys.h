#pragma once
// Keys typed while a program runs on the window's console: sent to it as a
// terminal sends them. Text comes from SDL's text input (the user's
// layout, in UTF-8); key-downs give the keys that are not text, and Ctrl or
// Alt with a character.

#include "frontends/console/vterm_console.h"
#include "frontends/window/sdl_on_demand.h"

namespace frontends {

// Types the key-down on the console; false when it types nothing (text
// input will bring it, or the terminal has no such key).
bool type_console_key(VtermConsole& console, const SDL_KeyboardEvent& event);

}  // namespace frontends
