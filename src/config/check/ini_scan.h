#pragma once
// The configuration file as the reader takes it, with where each piece
// stands in the file: the lines it reads (a long line split into pieces of
// INI_LINE_SIZE - 1 characters), what each piece is, and the loaded
// sections as the lookups see them. Built from the file's bytes for the
// configuration checker; the line rules are the reader's own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/ini_line.h"

namespace config {

// 1-based; columns count bytes of the line as it stands in the file.
struct FilePlace {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
};

// What the reader does not take as it stands in the file.
enum class ScanEventKind : std::uint8_t {
    lone_carriage_return,  // dropped: the text on both sides runs together
    ctrl_z,                // ends the file; the line it is on is not taken
    nul_byte,              // the line ends here for the reader
    line_split,            // the rest of the line is read as a line of its own
    last_line_unended,     // no line feed before the end: the line is not taken
    bad_header,            // "[" without "]": the rest of the file is not read
};

struct ScanEvent {
    ScanEventKind kind = ScanEventKind::ctrl_z;
    FilePlace place;
    std::string text;         // the text concerned: what is lost, or the rest of a split line
    std::string first_piece;  // of a split line: the part before the split
};

// One line as the reader takes it.
struct ScannedLine {
    FilePlace place;                     // where its first character stands
    std::string text;                    // carriage returns dropped, up to a NUL, no line feed
    std::vector<std::uint32_t> columns;  // the file column of each character of `text`
    IniLine parsed;

    std::string name() const { return text.substr(parsed.name_begin, parsed.name_length); }
    std::string value() const { return text.substr(parsed.value_begin, parsed.value_length); }
    FilePlace place_of(std::size_t index) const;
};

struct ScannedEntry {
    const ScannedLine* line = nullptr;
    bool has_value() const { return line->parsed.kind == IniLineKind::key_value; }
    std::string key() const { return line->name(); }
    // The value as stored: an empty one is " ".
    std::string value() const;
};

struct ScannedSection {
    const ScannedLine* header = nullptr;
    std::string name;
    std::vector<ScannedEntry> entries;  // empty: stored as a bare name, never found
};

struct IniScan {
    IniScan() = default;
    // Sections and entries point into `lines`: moving keeps them, copying would not.
    IniScan(const IniScan&) = delete;
    IniScan& operator=(const IniScan&) = delete;
    IniScan(IniScan&&) = default;
    IniScan& operator=(IniScan&&) = default;

    std::vector<ScannedLine> lines;  // every piece the reader takes, in file order
    std::vector<ScanEvent> events;   // in file order
    std::vector<ScannedSection> sections;
    // Entries above the first header (they join it), or of a file without
    // any header (they are dropped).
    std::vector<ScannedEntry> leading_entries;

    // The section that a lookup of `name` finds, or nullptr.
    const ScannedSection* find_section(const std::string& name) const;
    // Every section of that name, found or not, in file order.
    const std::vector<const ScannedSection*>& sections_named(const std::string& name) const;

    // The sections of each name, built with them: a lookup per sub-menu
    // must not walk the whole file.
    struct SectionsOfName {
        std::vector<const ScannedSection*> all;  // in file order
        const ScannedSection* found = nullptr;   // what a lookup finds
    };
    std::unordered_map<std::string, SectionsOfName> sections_by_name;
};

IniScan scan_ini(const std::string& bytes);

}  // namespace config
