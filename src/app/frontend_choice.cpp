#include "app/frontend_choice.h"

#include "frontends/headless_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"

namespace app {

DisplayKind resolve_display(DisplayKind asked, bool scripted) {
    if (asked != DisplayKind::auto_choice) return asked;
    // Keys come from the script, not from anyone at a display.
    if (scripted) return DisplayKind::none;
    // Started from a terminal (a desktop's, or over SSH with X forwarded):
    // the menu appears there, not somewhere else.
    if (frontends::terminal_display_available()) return DisplayKind::terminal;
    if (frontends::window_display_available()) return DisplayKind::window;
    return DisplayKind::none;
}

FrontendChoice make_frontend(DisplayKind display, frontends::KeyScript script, const std::string& terminal_method) {
    FrontendChoice choice;
    const bool scripted = !script.tokens.empty();
    switch (resolve_display(display, scripted)) {
        case DisplayKind::none:
        case DisplayKind::auto_choice:
            choice.frontend = std::make_unique<frontends::HeadlessFrontend>(std::move(script));
            break;
        case DisplayKind::window: {
            std::unique_ptr<frontends::WindowFrontend> window =
                frontends::WindowFrontend::open(frontends::WindowSettings{}, choice.error);
            if (window && !script.tokens.empty()) window->play_script(std::move(script));
            choice.frontend = std::move(window);
            break;
        }
        case DisplayKind::terminal: {
            if (scripted) {
                choice.error = "--display terminal: a key script cannot be played in the terminal; "
                               "use --display none or window";
                break;
            }
            frontends::TerminalSetup setup;
            setup.method = frontends::draw_method_for_name(terminal_method);  // none for auto
            choice.frontend = frontends::TerminalFrontend::open(setup, choice.error);
            break;
        }
    }
    return choice;
}

}  // namespace app
