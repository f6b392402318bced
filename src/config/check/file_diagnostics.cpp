/*
 * Turns a finished scan of the INI file into warnings. Three passes append to one list: the
 * reader's own events, then repeated sections and entries together with entries that have no
 * header above them, then UTF-8 characters in the lines. A section counts as the one in use when
 * scan.find_section returns that very object, and only such sections have their entries compared.
 */
#include "config/check/file_diagnostics.h"

#include <map>

#include "config/check/cp437_text.h"
#include "config/ini_file.h"

namespace config {
namespace {

constexpr std::size_t LINE_MAX = INI_LINE_SIZE - 1;

std::string line_text(const ScannedLine& line) { return "line " + std::to_string(line.place.line); }

// What a piece of a split line is read as.
std::string read_as(const std::string& text) {
    // The piece is parsed by itself and the name and value are cut from it by the offsets found,
    // so a piece that lost its "=" to the split is described as a line without one.
    const IniLine parsed = parse_ini_line(text.c_str());
    const std::string name = text.substr(parsed.name_begin, parsed.name_length);
    switch (parsed.kind) {
        case IniLineKind::ignored: return "a comment";
        case IniLineKind::section: return "section header " + section_text(name);
        case IniLineKind::bad_header: return "a header without \"]\"";
        case IniLineKind::key: return "a line without \"=\", " + quoted(name);
        // Leaves the switch for the return below; with no default label, a compiler can still warn
        // about a kind that has no case.
        case IniLineKind::key_value: break;
    }
    return "an entry " + quoted(name) + " = " + quoted(text.substr(parsed.value_begin, parsed.value_length));
}

void check_events(const IniScan& scan, Diagnostics& out) {
    for (const ScanEvent& event : scan.events) {
        // The hint's place is filled in even for events that set no hint; the empty hint text is
        // what marks it as absent.
        Diagnostic d{Severity::warning, event.place, "", "", event.place};
        switch (event.kind) {
            case ScanEventKind::lone_carriage_return:
                d.message = "a carriage return without a line feed is dropped: the text on both sides is one line";
                d.hint = "end every line with CR LF or LF";
                break;
            case ScanEventKind::ctrl_z:
                d.message = "Ctrl-Z ends the file: this line and everything after it are not read";
                break;
            case ScanEventKind::nul_byte:
                d.message = "a NUL byte ends the line: " + quoted(event.text) + " after it is not read";
                break;
            case ScanEventKind::line_split:
                d.message = "the line is longer than " + std::to_string(LINE_MAX) +
                            " characters: it is split here into " + read_as(event.first_piece) +
                            ", and the rest is read as " + read_as(event.text);
                d.hint = "shorten the line to " + std::to_string(LINE_MAX) + " characters";
                break;
            case ScanEventKind::last_line_unended:
                d.message = "the last line has no line end: it is not read";
                d.hint = "end the file with a line break";
                break;
            case ScanEventKind::bad_header:
                d.message = "section header without \"]\": the rest of the file is not read";
                break;
        }
        out.push_back(d);
    }
}

void check_repeats(const IniScan& scan, Diagnostics& out) {
    // The sections must be taken by reference: they are told apart by address, and a copy would
    // never match what find_section returns.
    for (const ScannedSection& section : scan.sections) {
        const ScannedSection* found = scan.find_section(section.name);
        if (found == nullptr || found == &section) continue;
        const bool after = section.header->place.line > found->header->place.line;
        out.push_back({Severity::warning, section.header->place,
                       after ? "a second section " + section_text(section.name) + ": the one on " +
                                   line_text(*found->header) + " is used, this one is never read"
                             : "section " + section_text(section.name) + " has no entries: the one on " +
                                   line_text(*found->header) + " is used",
                       "this one is used", found->header->place});
    }
    for (const ScannedSection& section : scan.sections) {
        // Comparing entries makes sense only in the section that lookups reach; where another
        // section took its place, the loop above has reported it.
        if (scan.find_section(section.name) != &section) continue;
        std::map<std::string, const ScannedEntry*> first;
        for (const ScannedEntry& entry : section.entries) {
            auto [earlier, added] = first.emplace(entry.key(), &entry);
            if (added) continue;
            const FilePlace place = entry.line->place_of(entry.line->parsed.name_begin);
            out.push_back({Severity::warning, place,
                           "a second entry " + quoted(entry.key()) + " in " + section_text(section.name) +
                               ": lookups find the one on " + line_text(*earlier->second->line),
                           "the first one is here",
                           earlier->second->line->place_of(earlier->second->line->parsed.name_begin)});
        }
    }
    // One warning, placed at the first such entry, stands for all of them.
    if (!scan.leading_entries.empty()) {
        const ScannedLine& line = *scan.leading_entries.front().line;
        out.push_back({Severity::warning, line.place,
                       scan.sections.empty()
                           ? "entries without any section header are dropped"
                           : "entries above the first section header join " + section_text(scan.sections.front().name),
                       "put a section header above them", line.place});
    }
}

// Every UTF-8 character of a line, each with the byte to write instead.
void check_encoding(const IniScan& scan, Diagnostics& out) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (const ScannedLine& line : scan.lines) {
        // Going on from the end of the character just found gives each character one warning and
        // keeps the loop moving.
        for (Utf8Run run = find_utf8_run(line.text); run.found;
             run = find_utf8_run(line.text, run.offset + run.length)) {
            const std::string as_utf8 = line.text.substr(run.offset, run.length);
            const int byte = cp437_byte_of(run.code);
            std::string hint = "code page 437 has no \"" + as_utf8 +
                               "\": write it in plain ASCII (iconv -f UTF-8 -t CP437 stops at it)";
            // The letter é, bytes C3 A9 in UTF-8, is 0x82 in code page 437: the shift picks the
            // digit 8 and the mask picks 2. The euro sign has no such byte and keeps the hint
            // above.
            if (byte >= 0) {
                hint = std::string("code page 437 has it as the byte 0x") + HEX[byte >> 4] + HEX[byte & 0xF] +
                       ": convert the whole file with iconv -f UTF-8 -t CP437 QUOLEX.INI > NEW.INI and put NEW.INI in "
                       "its place";
            }
            const FilePlace place = line.place_of(run.offset);
            out.push_back({Severity::warning, place,
                           "\"" + as_utf8 + "\" is UTF-8, but the menu shows code page 437: " + quoted(as_utf8) +
                               " in " + quoted(line.text),
                           hint, place});
        }
    }
}

}  // namespace

// Appends to `out` without clearing or sorting it, so findings come grouped by pass. sort_by_place
// keeps the order of findings at one place, so the order of these calls decides which of them
// comes first there.
void check_file(const IniScan& scan, Diagnostics& out) {
    check_events(scan, out);
    check_repeats(scan, out);
    check_encoding(scan, out);
}

}  // namespace config
