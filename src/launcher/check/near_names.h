#pragma once
// Section names that the program does not find because they are written
// differently: another case, or '&' marks added or left out.

#include <string>
#include <unordered_map>
#include <vector>

#include "config/check/ini_scan.h"

namespace launcher {

struct NearName {
    const config::ScannedSection* section = nullptr;
    const char* difference = "";  // "case", "\"&\"" or "\"&\" and case"
};

// The sections of a file by their name without case and '&' marks, built
// once, so that a file full of misspelt sub-menus is searched in linear time.
class NearNames {
public:
    explicit NearNames(const config::IniScan& scan);

    // Sections (with or without entries) whose name differs from `name` only
    // by case or '&' marks, in file order.
    std::vector<NearName> of(const std::string& name) const;

private:
    std::unordered_map<std::string, std::vector<const config::ScannedSection*>> by_folded_name_;
};

}  // namespace launcher
