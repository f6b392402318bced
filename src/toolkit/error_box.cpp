#include "toolkit/error_box.h"

#include "toolkit/message_box.h"

namespace toolkit {

namespace {

struct ErrorBoxModule {
    ErrorObserver observer = nullptr;
};

ErrorBoxModule& module() {
    static ErrorBoxModule instance;
    return instance;
}

}  // namespace

void set_error_observer(ErrorObserver observer) { module().observer = observer; }

void show_error(const char* message, const char* detail) {
    if (module().observer != nullptr) module().observer(message, detail);
    message_box(" Error! ", message, detail);
}

}  // namespace toolkit
