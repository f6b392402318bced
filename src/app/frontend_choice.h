#pragma once
// Chooses and makes the front end the command runs the machine with.

#include <memory>
#include <string>

#include "app/app_options.h"
#include "frontends/keys/key_script.h"
#include "frontends/window/window_settings.h"
#include "machine/expected.h"
#include "machine/frontend.h"

namespace app {

// What `--display auto` becomes on this host: the terminal when standard
// input and output are one; else the window where a desktop display answers
// (a desktop launcher); else none. A key script plays headless.
DisplayKind resolve_display(DisplayKind asked, bool scripted);

// The front end, or why the choice cannot be met. `terminal_method`: a
// --terminal-method word.
machine::Expected<std::unique_ptr<machine::Frontend>> make_frontend(DisplayKind display, frontends::KeyScript script,
                                                                    const frontends::WindowSettings& window_settings,
                                                                    const std::string& terminal_method);

}  // namespace app
