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

FrontendChoice make_frontend(DisplayKind display, frontends::KeyScript script, const frontends::WindowSettings& window_settings) {
    FrontendChoice choice;
    const bool scripted = !script.tokens.empty();
    switch (resolve_display(display, scripted)) {
        case DisplayKind::none:
        case DisplayKind::auto_choice:
            choice.frontend = std::make_unique<frontends::HeadlessFrontend>(std::move(script));
            break;
        case DisplayKind::window: {
            std::unique_ptr<frontends::WindowFrontend> window =
                frontends::WindowFrontend::open(window_settings, choice.error);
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
            frontends::TerminalFrontendResult terminal = frontends::make_terminal_frontend();
            choice.frontend = std::move(terminal.frontend);
            choice.error = std::move(terminal.error);
            break;
        }
    }
    return choice;
}

}  // namespace app
