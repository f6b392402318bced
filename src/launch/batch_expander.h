#pragma once
// Copying a batch file into the launch batch file with its parameter
// references (%0 to %9) filled in from the command's words.

#include <cstddef>

#include "platform/dos_text_file.h"

namespace launch {

inline constexpr std::size_t BATCH_LINE_SIZE = 80;

// `name` is the upper-cased command word. Returns 1 when the whole file was
// copied, 0 after the failure has been shown.
int expand_batch(const char* name, platform::TextWriter& output);

}  // namespace launch
