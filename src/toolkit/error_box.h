#pragma once
// The launcher's one way of showing an error: a message box titled
// " Error! " with the message and an optional detail line.

namespace toolkit {

// `detail` may be nullptr: no second line. Returns once the box is dismissed.
void show_error(const char* message, const char* detail);

// Every error shown also reaches the observer, when one is set (nullptr
// removes it). Tests use it to see which message was shown.
using ErrorObserver = void (*)(const char* message, const char* detail);
void set_error_observer(ErrorObserver observer);

}  // namespace toolkit
