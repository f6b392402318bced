#pragma once
// The terminal's answers as the front end reads them: the bytes through the
// input decoder, its replies into a probe that sent its queries.

#include <string>

#include "frontends/terminal/io/terminal_capabilities.h"

namespace frontends {

// What the probe knows from `bytes` (what came so far, when the device
// attributes did not).
QueryAnswers answers_to(const std::string& bytes);

}  // namespace frontends
