#include "app/frontend_choice.h"

#include "frontends/headless_frontend.h"
#include "frontends/terminal_frontend.h"
#include "frontends/window/window_frontend.h"

namespace app {

DisplayKind resolve_display(DisplayKind asked, bool scripted) {
    if (asked != DisplayKind::auto_choice) return asked;
    if (frontends::window_display_available()) return DisplayKind::window;
    // The terminal reads its keys from the person at it: a key script plays headless.
    if (!scripted && frontends::terminal_display_available()) return DisplayKind::terminal;
    return DisplayKind::none;
}

machine::Expected<std::unique_ptr<machine::Frontend>> make_frontend(DisplayKind display, frontends::KeyScript script) {
    const bool scripted = !script.tokens.empty();
    switch (resolve_display(display, scripted)) {
        case DisplayKind::none:
        case DisplayKind::auto_choice:
            break;
        case DisplayKind::window: {
            std::string error;
            std::unique_ptr<frontends::WindowFrontend> window =
                frontends::WindowFrontend::open(frontends::WindowSettings{}, error);
            if (!window) return machine::HostError{error};
            if (scripted) window->play_script(std::move(script));
            return std::unique_ptr<machine::Frontend>(std::move(window));
        }
        case DisplayKind::terminal: {
            if (scripted) {
                return machine::HostError{"--display terminal: a key script cannot be played in the terminal; "
                                          "use --display none or window"};
            }
            frontends::TerminalFrontendResult terminal = frontends::make_terminal_frontend();
            if (!terminal.frontend) return machine::HostError{terminal.error};
            return std::move(terminal.frontend);
        }
    }
    return std::unique_ptr<machine::Frontend>(std::make_unique<frontends::HeadlessFrontend>(std::move(script)));
}

}  // namespace app
