// The configuration checker on any file: what its scan finds must be what
// the reader loads, section by section and entry by entry, and every
// finding must name a place inside the file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/check/ini_scan.h"
#include "config/ini_file.h"
#include "config/list.h"
#include "config/object.h"
#include "config/pair.h"
#include "config/string_object.h"
#include "fuzz/fuzz_machine.h"
#include "launcher/check/findings.h"

namespace {

// Nothing, or an object that is not a string, becomes "?", and the class is checked before the
// cast. The text is copied by its length, not up to a first NUL.
std::string text_of(config::Object& object) {
    if (config::is_nothing(object) || object.class_id() != config::STRING_CLASS) return "?";
    const auto& text = static_cast<config::String&>(object);
    return std::string(text.text(), text.length());
}

// Sections and entries in one line each: "[name] key=value key".
std::string loaded(config::Object& contents) {
    // The scan's text is either empty or starts with a line feed, so "none" never equals it: a
    // load that gives nothing counts as a difference.
    if (config::is_nothing(contents)) return "none";
    std::string out;
    auto& sections = static_cast<config::List&>(contents);
    for (config::ListIterator it = sections.iterator(); it.has_current();) {
        // advance() returns the current item and steps on, so the loop header has no step of its
        // own.
        config::Object& item = it.advance();
        out += "\n[" + text_of(item.is_pair() ? static_cast<config::Pair&>(item).key() : item) + "]";
        // A section is a pair of name and entry list, or just its name; in the second case there
        // are no entries to add.
        if (!item.is_pair()) continue;
        auto& entries = static_cast<config::List&>(static_cast<config::Pair&>(item).value());
        for (config::ListIterator e = entries.iterator(); e.has_current();) {
            config::Object& entry = e.advance();
            if (entry.is_pair()) {
                auto& pair = static_cast<config::Pair&>(entry);
                out += " " + text_of(pair.key()) + "=" + text_of(pair.value());
            } else {
                out += " " + text_of(entry);
            }
        }
    }
    return out;
}

// Must build exactly the format of loaded(), as the two strings are compared whole. A section S
// with a=1 and a bare b gives "\n[S] a=1 b" in both. has_value() keeps "a=" apart from "a".
std::string scanned(const config::IniScan& scan) {
    std::string out;
    for (const config::ScannedSection& section : scan.sections) {
        out += "\n[" + section.name + "]";
        for (const config::ScannedEntry& entry : section.entries) {
            out += " " + entry.key();
            if (entry.has_value()) out += "=" + entry.value();
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::write_drive_file("T.INI", data, size);
    std::string from_reader;
    fuzz::run_program([&from_reader] {
        // CASE_KEEP leaves letters as they are in the file, to match the scan, which gets the raw
        // bytes and no case mode.
        auto* file = new config::IniFile("C:\\T.INI", config::CASE_KEEP);
        // The contents are turned into a string held outside the program run, so the comparison
        // needs nothing from the file object once it is deleted.
        from_reader = loaded(file->load());
        delete file;
    });
    if (from_reader != scanned(config::scan_ini(bytes))) fuzz::bound_broken("the scan differs from the reader");

    // Counting starts at 1, so an empty file has one line and "a\n" has two: a finding may point
    // at the empty line after the last line feed.
    std::uint32_t lines = 1;
    for (char c : bytes) lines += c == '\n' ? 1 : 0;
    for (const config::Diagnostic& d : launcher::collect_findings(bytes, launcher::CheckSettings{})) {
        // Both places are tested for each finding, so hint_place must hold a line of the file too.
        if (d.place.line < 1 || d.place.line > lines || d.hint_place.line < 1 || d.hint_place.line > lines) {
            fuzz::bound_broken("a finding outside the file");
        }
    }
    return 0;
}
