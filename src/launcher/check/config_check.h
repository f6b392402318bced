#pragma once
// Everything the configuration checker finds in one file, sorted by place.

#include <string>

#include "config/check/diagnostic.h"
#include "launcher/check/menu_check.h"

namespace launcher {

config::Diagnostics check_configuration(const std::string& bytes, const MenuCheckSettings& settings);

}  // namespace launcher
