/*
 * Hands an error to the observer, if one is set, and then shows it in a message box.
 */
#include "toolkit/error_box.h"

#include "platform/program_state.h"
#include "toolkit/message_box.h"

namespace toolkit {

namespace {

struct ErrorBoxModule {
    ErrorObserver observer = nullptr;
};

// Built on first use, so it does not depend on the order in which static constructors run.
ErrorBoxModule& module() {
    static ErrorBoxModule instance;
    return instance;
}

void reset_error_box_state() { module() = ErrorBoxModule{}; }
const platform::RegisteredReset registered_reset{reset_error_box_state};

}  // namespace

void set_error_observer(ErrorObserver observer) { module().observer = observer; }

void show_error(const char* message, const char* detail) {
    // Told before the box opens, since message_box returns only once it is dismissed.
    if (module().observer != nullptr) module().observer(message, detail);
    message_box(" Error! ", message, detail);
}

}  // namespace toolkit
