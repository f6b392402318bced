#pragma once
// Writes a Screen to a file: PBM (P4) for ".pbm", PNG for ".png" (1-bit
// grey, dark pixels black), chosen by the extension, case-insensitively.

#include <string>

#include "machine/expected.h"
#include "machine/screen.h"

namespace machine {

Status write_screenshot(const Screen& screen, const std::string& path);
// Whether what writes a screenshot of that name can be had: libpng, loaded
// on first use, for a ".png".
Status screenshot_encoder_ready(const std::string& path);

}  // namespace machine
