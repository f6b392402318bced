/*
 * Decides where the menu is shown and opens the front end for it. resolve_display turns the
 * automatic choice into a definite one, and make_frontend opens that one, handing the key script
 * to a window or headless front end. nothing_to_draw_on gives the message for an automatic choice
 * that found no display. A window or terminal that cannot be opened comes back as a HostError,
 * with no second try on another display.
 */
#include "app/frontend_choice.h"

#include "frontends/headless/headless_frontend.h"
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

std::string nothing_to_draw_on(DisplayKind asked, bool scripted, DisplayKind resolved) {
    // Only an automatic choice without a script is refused: asking for none, or giving keys, means
    // that running without a display is intended.
    if (asked != DisplayKind::auto_choice || scripted || resolved != DisplayKind::none) return {};
    return "nothing to draw on: standard input and output are not a terminal and no desktop display answers "
           "(DISPLAY, WAYLAND_DISPLAY); start it in a terminal or on a desktop, or headless with "
           "--display none --keys SCRIPT";
}

machine::Expected<std::unique_ptr<frontends::CommandFrontend>> make_frontend(
    DisplayKind display, frontends::KeyScript script, const frontends::WindowSettings& window_settings,
    const TerminalLook& look) {
    const bool scripted = !script.tokens.empty();
    // A display already resolved passes through unchanged, so a caller may give either the asked
    // or the resolved one.
    switch (resolve_display(display, scripted)) {
        // resolve_display never returns auto_choice; its case completes the switch, and none goes
        // on to the headless front end at the end.
        case DisplayKind::none:
        case DisplayKind::auto_choice: break;
        case DisplayKind::window: {
            std::string error;
            std::unique_ptr<frontends::WindowFrontend> window = frontends::WindowFrontend::open(window_settings, error);
            if (!window) return machine::HostError{error};
            if (scripted) window->play_script(std::move(script));
            return std::unique_ptr<frontends::CommandFrontend>(std::move(window));
        }
        case DisplayKind::terminal: {
            // Refused before the terminal is opened, so its state is untouched when the error is
            // reported.
            if (scripted) {
                return machine::HostError{
                    "--display terminal: a key script cannot be played in the terminal; "
                    "use --display none or window"};
            }
            frontends::TerminalSetup setup;
            setup.method = frontends::draw_method_for_name(look.method);  // none for auto
            setup.palette = look.palette;
            std::string error;
            std::unique_ptr<frontends::TerminalFrontend> terminal = frontends::TerminalFrontend::open(setup, error);
            if (!terminal) return machine::HostError{error};
            return std::unique_ptr<frontends::CommandFrontend>(std::move(terminal));
        }
    }
    return std::unique_ptr<frontends::CommandFrontend>(
        std::make_unique<frontends::HeadlessFrontend>(std::move(script)));
}

}  // namespace app
