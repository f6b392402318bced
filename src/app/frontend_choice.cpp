#include "app/frontend_choice.h"

#include "frontends/headless_frontend.h"
#include "frontends/terminal_frontend.h"
#include "frontends/window_frontend.h"

namespace app {

DisplayKind resolve_display(DisplayKind asked) {
    // Only the headless front end exists so far, so auto always chooses it.
    return asked == DisplayKind::auto_choice ? DisplayKind::none : asked;
}

FrontendChoice make_frontend(DisplayKind display, frontends::KeyScript script) {
    FrontendChoice choice;
    switch (resolve_display(display)) {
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
            frontends::TerminalFrontendResult terminal = frontends::make_terminal_frontend();
            choice.frontend = std::move(terminal.frontend);
            choice.error = std::move(terminal.error);
            break;
        }
    }
    return choice;
}

}  // namespace app
