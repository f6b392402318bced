// SDL's declarations first: the loader's header makes their names stand for its own.
#include <SDL_syswm.h>

#include "frontends/window/window_manager.h"

#include <string>

#include "frontends/window/loaded_function.h"

namespace frontends {

bool window_manager_present(SDL_Window* window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    using DefaultScreen = int (*)(Display*);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using SelectionOwner = ::Window (*)(Display*, Atom);
    auto default_screen = loaded_function<DefaultScreen>("libX11.so.6", "XDefaultScreen");
    auto intern_atom = loaded_function<InternAtom>("libX11.so.6", "XInternAtom");
    auto selection_owner = loaded_function<SelectionOwner>("libX11.so.6", "XGetSelectionOwner");
    if (default_screen == nullptr || intern_atom == nullptr || selection_owner == nullptr) return true;
    // Every window manager of the X conventions owns WM_Sn for its screen n.
    Display* display = info.info.x11.display;
    const std::string selection = "WM_S" + std::to_string(default_screen(display));
    const Atom atom = intern_atom(display, selection.c_str(), False);
    return atom == None || selection_owner(display, atom) != None;
}

}  // namespace frontends
