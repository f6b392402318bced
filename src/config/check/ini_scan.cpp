/*
 * Walks the bytes of a file once, piece by piece, and records each line the reader would take,
 * plus an event where it would lose or alter text. The read loop hands a full piece to take, which
 * cuts it at a NUL, parses it and stores it unless it is ignored. Sections are built only after
 * the last line is stored, because they point into the vector of lines, and the name map after
 * that, because it points into the sections. The lookups at the end only consult that map.
 */
#include "config/check/ini_scan.h"

#include "config/char_class.h"
#include "config/ini_file.h"
#include "config/string_object.h"

namespace config {
namespace {

constexpr char CTRL_Z = 0x1A;
// With INI_LINE_SIZE at 120 a piece holds up to 119 characters, a line feed included. A line of
// exactly 119 characters therefore fills one piece and leaves its line feed to a second, blank
// one, which is not reported as a split.
constexpr std::size_t PIECE_MAX = INI_LINE_SIZE - 1;

bool has_text(const std::string& text) {
    for (char c : text) {
        if (!is_space(c)) return true;
    }
    return false;
}

// The pieces of one read of the reader: characters taken so far and the
// file column of each.
struct Piece {
    FilePlace place;
    std::string text;
    std::vector<std::uint32_t> columns;
};

class Scanner {
public:
    explicit Scanner(const std::string& bytes) : bytes_(bytes) {}

    IniScan run() {
        while (read_piece()) {
        }
        build_sections();
        return std::move(scan_);
    }

private:
    FilePlace here() const { return {line_, column_}; }

    void advance(char c) {
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
    }

    // One read_line of at most PIECE_MAX characters; false at the end.
    bool read_piece() {
        Piece piece;
        piece.place = here();
        bool first = true;
        while (piece.text.size() < PIECE_MAX) {
            if (at_ >= bytes_.size()) {
                // The unfinished piece is dropped here without reaching take, so it never becomes
                // a line; blank remains are dropped without an event.
                if (has_text(piece.text)) add_event(ScanEventKind::last_line_unended, piece.place, piece.text);
                return false;
            }
            const char c = bytes_[at_];
            if (c == CTRL_Z) {
                // A closing Ctrl-Z with only whitespace around it loses nothing and gives no
                // event.
                const std::string rest = bytes_.substr(at_ + 1);
                if (has_text(piece.text) || has_text(rest)) add_event(ScanEventKind::ctrl_z, here(), piece.text);
                return false;
            }
            if (first) piece.place = here();
            first = false;
            ++at_;
            if (c == '\r') {
                // A carriage return never enters the text and does not count towards PIECE_MAX,
                // but it still moves the column. In "a\rb" the character b has index 1 in the text
                // and column 3 in the file, which is why columns are kept per character.
                if (at_ >= bytes_.size() || bytes_[at_] != '\n') {
                    add_event(ScanEventKind::lone_carriage_return, {line_, column_}, {});
                }
                advance(c);
                continue;
            }
            piece.text.push_back(c);
            piece.columns.push_back(column_);
            advance(c);
            if (c == '\n') break;
        }
        take(std::move(piece));
        return true;
    }

    // What the read takes: the text up to a NUL, without its line feed.
    void take(Piece piece) {
        const bool ended = !piece.text.empty() && piece.text.back() == '\n';
        if (ended) {
            piece.text.pop_back();
            piece.columns.pop_back();
        }
        // A split is reported one piece late, since only the next piece shows whether any text was
        // cut off. A line of 300 characters gives pieces of 119, 119 and 62, and so two events.
        if (split_pending_) {
            split_pending_ = false;
            if (has_text(piece.text)) {
                add_event(ScanEventKind::line_split, split_place_, piece.text);
                scan_.events.back().first_piece = split_first_piece_;
            }
        }
        if (!ended) {
            split_pending_ = true;
            split_place_ = {line_, column_};
            split_first_piece_ = piece.text.substr(0, piece.text.find('\0'));
        }
        const std::size_t nul = piece.text.find('\0');
        if (nul != std::string::npos) {
            // The lost text and the column of the NUL must be taken before both vectors are cut to
            // the same length.
            const std::string lost = piece.text.substr(nul + 1);
            if (has_text(lost)) add_event(ScanEventKind::nul_byte, {piece.place.line, piece.columns[nul]}, lost);
            piece.text.resize(nul);
            piece.columns.resize(nul);
        }
        ScannedLine line;
        line.place = piece.place;
        line.text = std::move(piece.text);
        line.columns = std::move(piece.columns);
        line.parsed = parse_ini_line(line.text.c_str());
        if (line.parsed.kind == IniLineKind::ignored) return;
        // After a bad header the bytes are still walked and can give events, but no more lines are
        // stored. The bad header itself still is, as the flag is set after this test.
        if (stopped_) return;
        if (line.parsed.kind == IniLineKind::bad_header) {
            add_event(ScanEventKind::bad_header, line.place, line.text);
            stopped_ = true;
        }
        scan_.lines.push_back(std::move(line));
    }

    void add_event(ScanEventKind kind, FilePlace place, std::string text) {
        scan_.events.push_back({kind, place, std::move(text), {}});
    }

    void build_sections() {
        for (const ScannedLine& line : scan_.lines) {
            switch (line.parsed.kind) {
                case IniLineKind::section: {
                    ScannedSection section;
                    section.header = &line;
                    section.name = line.name();
                    // Only the first section gets the leading entries, so this test must come
                    // before the section is added.
                    if (scan_.sections.empty()) section.entries = scan_.leading_entries;
                    scan_.sections.push_back(std::move(section));
                    break;
                }
                case IniLineKind::key:
                case IniLineKind::key_value:
                    if (scan_.sections.empty()) {
                        scan_.leading_entries.push_back({&line});
                    } else {
                        scan_.sections.back().entries.push_back({&line});
                    }
                    break;
                default: break;
            }
        }
        scan_.sections_by_name.reserve(scan_.sections.size());
        for (const ScannedSection& section : scan_.sections) {
            IniScan::SectionsOfName& named = scan_.sections_by_name[section.name];
            named.all.push_back(&section);
            // The first section with entries wins: for an empty "[a]" followed by an "[a]" with a
            // key, the second is found, while `all` lists both.
            if (named.found == nullptr && !section.entries.empty()) named.found = &section;
        }
    }

    const std::string& bytes_;
    std::size_t at_ = 0;
    std::uint32_t line_ = 1;
    std::uint32_t column_ = 1;
    bool split_pending_ = false;
    FilePlace split_place_;
    std::string split_first_piece_;
    bool stopped_ = false;
    IniScan scan_;
};

}  // namespace

FilePlace ScannedLine::place_of(std::size_t index) const {
    // An index at or past the end gives the column just after the last character, so for "abc" in
    // columns 1 to 3 index 3 gives column 4. A line without text gives its start.
    if (index < columns.size()) return {place.line, columns[index]};
    if (!columns.empty()) return {place.line, columns.back() + 1};
    return place;
}

std::string ScannedEntry::value() const {
    if (!has_value()) return key();
    const std::string text = line->value();
    return text.empty() ? std::string(EMPTY_VALUE) : text;
}

const ScannedSection* IniScan::find_section(const std::string& name) const {
    const auto named = sections_by_name.find(name);
    // The result is also nullptr for a name that is in the map but whose sections have no entries.
    return named != sections_by_name.end() ? named->second.found : nullptr;
}

const std::vector<const ScannedSection*>& IniScan::sections_named(const std::string& name) const {
    // One shared empty vector lets an unknown name return a reference that outlives the call.
    static const std::vector<const ScannedSection*> NONE;
    const auto named = sections_by_name.find(name);
    return named != sections_by_name.end() ? named->second.all : NONE;
}

IniScan scan_ini(const std::string& bytes) { return Scanner(bytes).run(); }

}  // namespace config
