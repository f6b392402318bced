#pragma once
// The findings of the configuration checker before they are written out.

#include <string>

#include "config/check/diagnostic.h"
#include "launcher/check/check_settings.h"

namespace launcher {

// Every finding, sorted by place.
config::Diagnostics collect_findings(const std::string& bytes, const CheckSettings& settings);

}  // namespace launcher
