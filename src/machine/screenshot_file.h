#pragma once
// Writes a Screen to a file: PBM (P4) for ".pbm", PNG for ".png" (1-bit
// grey, dark pixels black), chosen by the extension, case-insensitively.

#include <string>

#include "machine/screen.h"

namespace machine {

struct ScreenshotResult {
    bool ok = false;
    std::string error;  // empty when ok
};

ScreenshotResult write_screenshot(const Screen& screen, const std::string& path);

}  // namespace machine
