#pragma once
// What a library writes on standard error while it works (libical prints
// its parser's complaints there), caught in an unnamed temporary file so
// that it reaches the user as a problem of the file being read, not as
// stray lines across a terminal the front end draws on.

#include <string>

namespace machine {

class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture (once) and gives what was written, at most 16 KiB.
    std::string finish();

private:
    int saved_ = -1;
    int file_ = -1;
};

}  // namespace machine
