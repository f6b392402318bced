#pragma once
// Chooses and makes the front end the command runs the machine with.

#include <memory>
#include <string>

#include "app/app_options.h"
#include "frontends/key_script.h"
#include "machine/expected.h"
#include "machine/frontend.h"

namespace app {

// What `--display auto` becomes on this host: the window where a display
// answers, else the terminal on a tty (unless keys are scripted), else none.
DisplayKind resolve_display(DisplayKind asked, bool scripted);

// The front end, or why the choice cannot be met.
machine::Expected<std::unique_ptr<machine::Frontend>> make_frontend(DisplayKind display, frontends::KeyScript script);

}  // namespace app
