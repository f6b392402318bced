// SDL's declarations first: the loader's header makes their names stand for its own.
#include <SDL_syswm.h>

#include "frontends/window/window_event_fd.h"

#include "frontends/window/loaded_function.h"

namespace frontends {

// The descriptor belongs to the display connection, so the caller may poll it but must not close
// it.
int window_event_fd(SDL_Window* window) {
    SDL_SysWMinfo info{};
    // SDL fills the struct only if it carries the version of the headers it was built with.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
    switch (info.subsystem) {
        case SDL_SYSWM_X11: {
            using ConnectionNumber = int (*)(Display*);
            // Null when libX11 is not already loaded in the process, which ends in -1 like an
            // unknown subsystem.
            auto connection = loaded_function<ConnectionNumber>("libX11.so.6", "XConnectionNumber");
            return connection != nullptr ? connection(info.info.x11.display) : -1;
        }
        case SDL_SYSWM_WAYLAND: {
            using DisplayFd = int (*)(struct wl_display*);
            auto display_fd = loaded_function<DisplayFd>("libwayland-client.so.0", "wl_display_get_fd");
            return display_fd != nullptr ? display_fd(info.info.wl.display) : -1;
        }
        default: return -1;
    }
}

}  // namespace frontends
