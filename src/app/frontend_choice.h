#pragma once
// Chooses and makes the front end the command runs the machine with.

#include <memory>
#include <string>

#include "app/app_options.h"
#include "frontends/key_script.h"
#include "machine/frontend.h"

namespace app {

struct FrontendChoice {
    std::unique_ptr<machine::Frontend> frontend;  // none when the choice cannot be met
    std::string error;
};

// What `--display auto` becomes on this host: the terminal when standard
// input and output are one; else the window where a desktop display answers
// (a desktop launcher); else none. A key script plays headless.
DisplayKind resolve_display(DisplayKind asked, bool scripted);

// `terminal_method`: a --terminal-method word.
FrontendChoice make_frontend(DisplayKind display, frontends::KeyScript script, const std::string& terminal_method);

}  // namespace app
