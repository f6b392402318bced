/*
 * Ends the program after an error: graphics mode is left first, then the message goes to standard
 * error, a key is awaited if asked for, the exit hook runs, and DOS is told to end the program.
 * The key reader and the hook are kept as module state, so other code can install them beforehand.
 */
#include "platform/fatal_error.h"

#include <cstring>

#include "platform/dos_services.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"

namespace platform {

namespace {

KeyCode wait_for_keyboard_key() {
    while (key_available() == 0) {
    }
    return read_keyboard_key();
}

struct FatalErrorModule {
    FatalKeyReader key_reader = nullptr;
    FatalExitHook exit_hook = nullptr;
};

FatalErrorModule& module() {
    static FatalErrorModule instance;
    return instance;
}

void write_error(const char* text) {
    if (text != nullptr) dos_write_stderr(text, std::strlen(text));
}

}  // namespace

void set_fatal_key_reader(FatalKeyReader reader) { module().key_reader = reader; }

void set_fatal_exit_hook(FatalExitHook hook) { module().exit_hook = hook; }

void fatal_error(const char* message, int status, bool wait_for_key) {
    leave_graphics_mode();
    write_error("Fatal Error: ");
    write_error(message);
    if (wait_for_key) {
        write_error("\nPress Any Key");
        // With no reader installed, the default polls the keyboard directly.
        const FatalKeyReader reader = module().key_reader != nullptr ? module().key_reader : wait_for_keyboard_key;
        reader();
    }
    write_error("\n");
    const FatalExitHook hook = module().exit_hook;
    // Cleared before the call, so a fatal_error raised inside the hook does not run it a second
    // time but goes on to dos_exit.
    module().exit_hook = nullptr;
    if (hook != nullptr) hook();
    dos_exit(status);
}

void reset_fatal_error_state() { module() = FatalErrorModule{}; }
const platform::RegisteredReset registered_reset{reset_fatal_error_state};

}  // namespace platform
