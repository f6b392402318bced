/*
 * Reports sections that no menu opens. The menus are followed from the start section and from
 * every mode's section, whichever host is assumed, and what is left over is unreached. Sections
 * that other findings already account for are taken out first, so that one misspelt name does not
 * give two warnings. The list of reached sections is also offered to other code.
 */
#include "launcher/check/reach_check.h"

#include <algorithm>
#include <set>

#include "config/check/cp437_text.h"
#include "launcher/check/near_names.h"
#include "launcher/launcher_state.h"
#include "launcher/menu_tree.h"

namespace launcher {
namespace {

constexpr const char* OPTIONS_SECTION = "Options";

// The section a lookup of `name` builds a menu from, or nullptr.
const config::ScannedSection* menu_section(const config::IniScan& scan, const std::string& name) {
    // A section whose lines all lack "=" counts as no menu, so it neither is reached nor leads
    // anywhere.
    const config::ScannedSection* section = scan.find_section(name);
    if (section == nullptr) return nullptr;
    const bool has_items = std::any_of(section->entries.begin(), section->entries.end(),
                                       [](const config::ScannedEntry& e) { return e.has_value(); });
    return has_items ? section : nullptr;
}

// The section named on the command line comes first, if there is one, and then the mode sections,
// so it also leads the list of reached ones.
std::vector<std::string> start_names(const CheckSettings& settings) {
    std::vector<std::string> names;
    if (settings.start_section) names.push_back(*settings.start_section);
    for (const char* name : MODE_SECTION_NAMES) names.emplace_back(name);
    return names;
}

void add_all(std::set<const config::ScannedSection*>& set, const std::vector<NearName>& near) {
    for (const NearName& n : near) set.insert(n.section);
}

// Sections that other findings name already: spellings near a name the
// program looks for but does not find.
std::set<const config::ScannedSection*> explained_sections(const config::IniScan& scan, const CheckSettings& settings,
                                                           const std::vector<const config::ScannedSection*>& reached) {
    std::set<const config::ScannedSection*> explained;
    const NearNames near_names(scan);
    add_all(explained, near_names.of(OPTIONS_SECTION));
    for (const std::string& name : start_names(settings)) {
        // Near spellings matter only while the name itself gives no menu. If [MSDOS] works, a
        // section [msdos] next to it is not explained and can be reported as unreached.
        if (menu_section(scan, name) == nullptr) add_all(explained, near_names.of(name));
    }
    for (const config::ScannedSection* section : reached) {
        for (const config::ScannedEntry& entry : section->entries) {
            // Only an entry that asks for a sub-menu and gets none goes on from here.
            if (!entry.has_value() || entry.value() != SUBMENU_MARKER || menu_section(scan, entry.key()) != nullptr) {
                continue;
            }
            // The sub-menu may fail because its section has no items. Then the exact name is
            // there, and the finding about the sub-menu has named it already.
            for (const config::ScannedSection* same : scan.sections_named(entry.key())) explained.insert(same);
            add_all(explained, near_names.of(entry.key()));
        }
    }
    return explained;
}

}  // namespace

std::vector<const config::ScannedSection*> reached_sections(const config::IniScan& scan,
                                                            const CheckSettings& settings) {
    // Both the result and the queue of work: sections are appended while the loop below reads on.
    // If MSDOS opens Tools, the list is MSDOS, then MSDOS and Tools, and the loop reads Tools
    // next.
    std::vector<const config::ScannedSection*> reached;
    std::set<const config::ScannedSection*> seen;
    // The set refuses a section it already holds, so each is appended once, however many menus
    // open it.
    auto reach = [&](const std::string& name) {
        const config::ScannedSection* section = menu_section(scan, name);
        if (section != nullptr && seen.insert(section).second) reached.push_back(section);
    };
    for (const std::string& name : start_names(settings)) reach(name);
    // Each section reached is looked through once, so loops end.
    for (std::size_t next = 0; next < reached.size(); ++next) {
        // reach() may make the list grow and move, which is why the outer loop counts by index.
        // The entries belong to the scan and stay where they are.
        for (const config::ScannedEntry& entry : reached[next]->entries) {
            if (entry.has_value() && entry.value() == SUBMENU_MARKER) reach(entry.key());
        }
    }
    return reached;
}

void check_unreached_sections(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out) {
    const std::vector<const config::ScannedSection*> reached = reached_sections(scan, settings);
    const std::set<const config::ScannedSection*> explained = explained_sections(scan, settings, reached);
    const std::set<const config::ScannedSection*> reached_set(reached.begin(), reached.end());
    for (const config::ScannedSection& section : scan.sections) {
        // Of several sections with one name, only the one that a lookup returns is judged here.
        // The others cannot be opened by name, so advice to open them from a menu would not help.
        if (section.name == OPTIONS_SECTION || scan.find_section(section.name) != &section) continue;
        if (explained.count(&section) != 0 || reached_set.count(&section) != 0) continue;
        const config::FilePlace place = section.header->place;
        out.push_back({config::Severity::warning, place,
                       "section " + config::section_text(section.name) +
                           " is opened by no menu: its entries are never shown, and their commands are not checked",
                       "open it from a menu with the entry " + config::quoted(section.name + "=" + SUBMENU_MARKER) +
                           ", or start the menu there (quolex -- c '" + config::cp437_as_utf8(section.name) + "')",
                       place});
    }
}

}  // namespace launcher
