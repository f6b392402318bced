#pragma once
// Section names that the program does not find because they are written
// differently: another case, or '&' marks added or left out.

#include <string>
#include <vector>

#include "config/check/ini_scan.h"

namespace launcher {

struct NearName {
    const config::ScannedSection* section = nullptr;
    const char* difference = "";  // "case", "\"&\"" or "\"&\" and case"
};

// Sections (with or without entries) whose name differs from `name` only
// by case or '&' marks, in file order.
std::vector<NearName> near_names(const config::IniScan& scan, const std::string& name);

}  // namespace launcher
