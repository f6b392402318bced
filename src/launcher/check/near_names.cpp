/*
 * Finds sections whose names match a wanted one once case and '&' marks are dropped. The
 * constructor groups the sections under such folded names, and a lookup folds its own name the
 * same way, then says how each match differs.
 */
#include "launcher/check/near_names.h"

#include "config/char_class.h"

namespace launcher {
namespace {

std::string without_marks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '&') out.push_back(c);
    }
    return out;
}

std::string folded(const std::string& text) {
    std::string out = without_marks(text);
    for (char& c : out) c = config::upper_char(c);
    return out;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (config::upper_char(a[i]) != config::upper_char(b[i])) return false;
    }
    return true;
}

}  // namespace

// Stores addresses of the sections, so the scan must outlive this object and its results.
NearNames::NearNames(const config::IniScan& scan) {
    by_folded_name_.reserve(scan.sections.size());
    for (const config::ScannedSection& section : scan.sections)
        by_folded_name_[folded(section.name)].push_back(&section);
}

std::vector<NearName> NearNames::of(const std::string& name) const {
    std::vector<NearName> found;
    const auto candidates = by_folded_name_.find(folded(name));
    if (candidates == by_folded_name_.end()) return found;
    for (const config::ScannedSection* section : candidates->second) {
        if (section->name == name) continue;
        // Case is tried first, with the marks in place: for "&File", "&FILE" differs by case,
        // "File" by "&", and "FILE" by both.
        if (same_ignoring_case(section->name, name)) {
            found.push_back({section, "case"});
        } else if (without_marks(section->name) == without_marks(name)) {
            found.push_back({section, "\"&\""});
        } else {
            found.push_back({section, "\"&\" and case"});
        }
    }
    return found;
}

}  // namespace launcher
