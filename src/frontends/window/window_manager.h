#pragma once
// Whether the desktop has a window manager to make a window full screen.
// On a bare X server nothing answers SDL's request: SDL takes the window
// for full screen while the server keeps it as it was.

#include "frontends/window/sdl_on_demand.h"

namespace frontends {

// False only where it is known that no window manager runs (an X server
// whose screen's manager selection nobody owns).
bool window_manager_present(SDL_Window* window);

}  // namespace frontends
