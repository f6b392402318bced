#pragma once
// A descriptor that becomes readable when the window's display server sends
// events (the X11 or Wayland connection), so that a wait can poll it beside
// others; -1 where SDL's video driver has none (the dummy driver).

#include "frontends/window/sdl_on_demand.h"

namespace frontends {

int window_event_fd(SDL_Window* window);

}  // namespace frontends
