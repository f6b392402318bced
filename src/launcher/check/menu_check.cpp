/*
 * Walks the menus that the configuration builds and reports what would go wrong in them. The names
 * a menu can start from are looked up first: the mode sections, the section named on the command
 * line, and the fallback from one mode to the next. Then each start section is walked down through
 * its sub-menus, where items and commands are checked. The walks share one record of visited
 * sections, so a menu reached from several places is reported once.
 */
#include "launcher/check/menu_check.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "config/char_class.h"
#include "launcher/check/command_check.h"
#include "launcher/check/near_names.h"
#include "launcher/launcher_state.h"
#include "launcher/menu_tree.h"
#include "toolkit/menu.h"

namespace launcher {
namespace {

using config::Diagnostic;
using config::ScannedEntry;
using config::ScannedSection;
using config::Severity;

// A vertical menu's item is its text in the 10-pixel font plus 44 pixels;
// the box, with its frame and shadow, fits the 640-pixel screen up to 633.
constexpr std::size_t FONT_WIDTH_PX = 10;
constexpr std::size_t ITEM_EXTRA_PX = 44;
constexpr std::size_t MENU_WIDTH_MAX_PX = 633;
// (633 - 44) / 10 is 58 after rounding down: 58 characters take 624 pixels, and a 59th would make
// it 634, one too many.
constexpr std::size_t FITTING_CHARACTERS = (MENU_WIDTH_MAX_PX - ITEM_EXTRA_PX) / FONT_WIDTH_PX;

// Counts only the lines with "=", so a section of bare lines has zero items and builds no menu.
std::size_t item_count(const ScannedSection& section) {
    return static_cast<std::size_t>(std::count_if(section.entries.begin(), section.entries.end(),
                                                  [](const ScannedEntry& e) { return e.has_value(); }));
}

std::string line_text(const config::ScannedLine& line) { return "line " + std::to_string(line.place.line); }

config::FilePlace key_place(const ScannedEntry& entry) { return entry.line->place_of(entry.line->parsed.name_begin); }

// The text a menu shows for a key: without its first '&'.
std::string shown_text(const std::string& key) {
    // Only one mark goes: "E&xit" shows as "Exit", but "A&&B" still shows as "A&B".
    std::string text = key;
    const std::size_t mark = text.find(toolkit::HOTKEY_MARKER);
    if (mark != std::string::npos) text.erase(mark, 1);
    return text;
}

// The hot key of an item text, folded as the menu folds it; 0 for none.
char hotkey_of(const std::string& key) {
    // "E&xit" gives 'X'. A mark that ends the key has no character after it, which counts as no
    // hot key.
    const std::size_t mark = key.find(toolkit::HOTKEY_MARKER);
    if (mark == std::string::npos || mark + 1 >= key.size()) return '\0';
    return config::upper_char(key[mark + 1]);
}

// Keeps references to the scan, the settings and the findings, and the addresses of sections, so
// all of these must outlive it and the scan must not change meanwhile. The visits last for the
// life of the object, across calls of walk().
class TreeCheck {
public:
    TreeCheck(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out)
        : scan_(scan), settings_(settings), out_(out), separators_(field_separators_of(scan)) {}

    // The section that builds a menu for this name, or nullptr.
    const ScannedSection* menu_section(const std::string& name) const {
        const ScannedSection* section = scan_.find_section(name);
        return section != nullptr && item_count(*section) > 0 ? section : nullptr;
    }

    // Every menu reachable from `top`, each once, depth first as the
    // program opens them. The path of open menus is a stack of its own, so a
    // chain of sub-menus as deep as the file allows cannot exhaust the
    // program's stack.
    void walk(const ScannedSection& top) {
        // One menu on the path from the top down to the current one. next_entry is where its
        // reading goes on once the sub-menus below it are finished.
        struct OpenMenu {
            const ScannedSection* section = nullptr;
            std::size_t next_entry = 0;
        };
        std::vector<OpenMenu> path;
        // The mark is set as the menu goes on the path, before any of its entries is read, so that
        // an entry that opens its own section is seen as a loop. The items are checked here too,
        // which makes it once per section.
        auto open = [&](const ScannedSection& section) {
            visits_[&section] = Visit::open;
            path.push_back({&section, 0});
            check_items(section);
        };
        open(top);
        while (!path.empty()) {
            OpenMenu& menu = path.back();
            // All entries are read, so the menu leaves the path and the one above it goes on. From
            // now on it is done and no longer open: another menu may open it without making a
            // loop.
            if (menu.next_entry == menu.section->entries.size()) {
                visits_[menu.section] = Visit::done;
                path.pop_back();
                continue;
            }
            // The index moves on before the entry is handled. Otherwise the walk would come back
            // from a sub-menu to the same entry. The entry lies in the scan and not in the path,
            // so it stays valid when the path grows.
            const ScannedEntry& entry = menu.section->entries[menu.next_entry++];
            if (!entry.has_value()) continue;
            if (entry.value() != SUBMENU_MARKER) {
                check_command(entry, "entry " + config::quoted(entry.key()), separators_, settings_.environment, out_);
                continue;
            }
            const ScannedSection* sub = menu_section(entry.key());
            if (sub == nullptr) {
                report_missing_submenu(entry);
                continue;
            }
            // A section not seen yet is opened. One that is still open lies on the current path,
            // so the entry closes a loop: if A opens B and B opens A, the error stands at the
            // entry in B and the note at the header of A. One that is done needs nothing more, as
            // two menus may share a sub-menu.
            const auto seen = visits_.find(sub);
            if (seen == visits_.end()) {
                open(*sub);  // `menu` may move: it is not used past here
            } else if (seen->second == Visit::open) {
                out_.push_back({Severity::error, key_place(entry),
                                "sub-menu " + config::quoted(entry.key()) + " opens " +
                                    config::section_text(sub->name) +
                                    " inside itself: a loop (the program shows \"Sub Menu loop at item\")",
                                "the loop starts at this section", sub->header->place});
            }
        }
    }

    // Why a section is not there, as a note: another spelling, or no entries.
    void report_missing_submenu(const ScannedEntry& entry) {
        const std::string key = entry.key();
        // The hint starts empty, with the entry itself as its place. Both stay that way when no
        // reason is found.
        Diagnostic d{Severity::error, key_place(entry),
                     "sub-menu " + config::quoted(key) + " has no section " + config::section_text(key) +
                         " (the program shows \"No Sub Menu found for item\")",
                     "", key_place(entry)};
        add_why_missing(d, key);
        out_.push_back(d);
    }

    // Meant for a name that gave no menu: that a section of this very name has no entries is taken
    // from the caller and not tested again. The exact name goes before near spellings, and of
    // several near ones only the first in the file is named.
    void add_why_missing(Diagnostic& d, const std::string& name) const {
        const std::vector<const ScannedSection*>& same = scan_.sections_named(name);
        if (!same.empty()) {
            d.hint = "section " + config::section_text(name) + " here has no entries with \"=\"";
            d.hint_place = same.front()->header->place;
            return;
        }
        const std::vector<NearName> near = near_names_.of(name);
        if (!near.empty()) {
            d.hint = "section " + config::section_text(near.front().section->name) + " differs only by " +
                     near.front().difference;
            d.hint_place = near.front().section->header->place;
        }
    }

    // One menu's items: lines without '=', clashing hot keys, texts too wide.
    void check_items(const ScannedSection& section) {
        // The first item to claim a letter keeps it, since emplace leaves an existing entry alone.
        // With "&Edit", "&exec" and "&End", the second and the third are both reported against
        // "&Edit".
        std::map<char, const ScannedEntry*> hotkeys;
        for (const ScannedEntry& entry : section.entries) {
            const std::string key = entry.key();
            // Such a line is no item, so it claims no hot key and its width does not matter.
            if (!entry.has_value()) {
                out_.push_back({Severity::warning, key_place(entry),
                                "line without \"=\" in menu " + config::section_text(section.name) + " makes no entry",
                                "write TEXT=COMMAND", key_place(entry)});
                continue;
            }
            const char hotkey = hotkey_of(key);
            if (hotkey != '\0') {
                auto [first, added] = hotkeys.emplace(hotkey, &entry);
                if (!added) {
                    const std::string letter(1, hotkey);
                    out_.push_back({Severity::warning, key_place(entry),
                                    "hot key " + config::quoted(letter) + " of " + config::quoted(key) +
                                        " is taken: the key picks " + config::quoted(first->second->key()) + " on " +
                                        line_text(*first->second->line),
                                    config::quoted(first->second->key()) + " has the hot key here",
                                    key_place(*first->second)});
                }
            }
            // The width counts the text without its mark: a key of 59 characters with one '&'
            // shows 58 and still fits.
            const std::string shown = shown_text(key);
            if (shown.size() > FITTING_CHARACTERS) {
                out_.push_back({Severity::warning, key_place(entry),
                                "entry text " + config::quoted(key) + " is " + std::to_string(shown.size()) +
                                    " characters wide: the menu box holds " + std::to_string(FITTING_CHARACTERS) +
                                    " on the screen, and the rest is cut off",
                                "", key_place(entry)});
            }
        }
    }

    bool visited(const ScannedSection& section) const { return visits_.count(&section) != 0; }
    const NearNames& near_names() const { return near_names_; }

private:
    // A section that is missing from visits_ has not been reached yet.
    enum class Visit : std::uint8_t { open, done };

    const config::IniScan& scan_;
    const CheckSettings& settings_;
    config::Diagnostics& out_;
    const std::string separators_;
    // Reads scan_, so it must stay declared below it: members are initialized in the order of
    // their declaration.
    const NearNames near_names_{scan_};
    std::unordered_map<const ScannedSection*, Visit> visits_;
};

// Gives one warning for each near spelling, placed at that section's header, and nothing when
// there is none.
void warn_near_names(const NearNames& near_names, const std::string& name, const char* why, config::Diagnostics& out) {
    for (const NearName& near : near_names.of(name)) {
        const config::FilePlace place = near.section->header->place;
        out.push_back({Severity::warning, place,
                       "section " + config::section_text(near.section->name) + " is not the " +
                           config::section_text(name) + " " + why + ": it differs by " + near.difference,
                       "write " + config::section_text(name), place});
    }
}

}  // namespace

void check_menus(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out) {
    TreeCheck tree(scan, settings, out);
    // Runs parallel to MODE_SECTION_NAMES: the same index gives a section and the words that
    // describe it.
    const char* const why[] = {"of plain DOS", "of the System Manager", "of MaxDos"};

    // Every mode section is checked, whichever host this run assumes.
    for (int mode = 0; mode < 3; ++mode) {
        const std::string name = MODE_SECTION_NAMES[mode];
        // Warns only when no section has the exact name. One that exists but has no items is left
        // to the lookups below.
        if (scan.find_section(name) == nullptr) warn_near_names(tree.near_names(), name, why[mode], out);
    }
    const ScannedSection* start = nullptr;
    if (settings.start_section) {
        start = tree.menu_section(*settings.start_section);
        if (start == nullptr) {
            warn_near_names(tree.near_names(), *settings.start_section, "named on the command line", out);
            // The name comes from the command line, so no place in the file belongs to it.
            out.push_back({Severity::warning,
                           {1, 1},
                           "no menu section " + config::section_text(*settings.start_section) +
                               " for the section named on the command line: the program shows its mode's menu",
                           "",
                           {1, 1}});
        }
    }
    const ScannedSection* shown = start;
    // Falls back from the host's mode to the lower ones: host mode 2 tries names 2, 1 and 0 and
    // stops at the first that builds a menu. A start section that was found ends the loop before
    // it begins.
    for (int mode = settings.host_mode; mode >= 0 && shown == nullptr; --mode) {
        shown = tree.menu_section(MODE_SECTION_NAMES[mode]);
    }
    if (shown == nullptr) {
        Diagnostic d{Severity::error,
                     {1, 1},
                     "no menu section found for MSDOS: the program shows only an error box",
                     "",
                     {1, 1}};
        tree.add_why_missing(d, "MSDOS");
        out.push_back(d);
    }
    // walk() does not ask whether its top was visited before, so the loop below has to. Without
    // that test, a mode menu already reached from the start section would be reported twice.
    if (start != nullptr) tree.walk(*start);
    for (const char* name : MODE_SECTION_NAMES) {
        const ScannedSection* section = tree.menu_section(name);
        if (section != nullptr && !tree.visited(*section)) tree.walk(*section);
    }
}

}  // namespace launcher
