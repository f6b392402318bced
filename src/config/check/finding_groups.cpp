/*
 * Writes findings as text and cuts short those of a kind that occurs often. finding_kind reduces a
 * message to its fixed wording, which format_diagnostics uses as a key: a first pass counts each
 * kind, and a second writes the first few in full and then one summary line. The counts must be
 * complete before writing starts, because the summary tells how many are left.
 */
#include "config/check/finding_groups.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace config {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// `total` and `last_line` are final after the first pass; `written` and `last_written_line`
// advance in the second.
struct KindCount {
    std::size_t total = 0;
    std::size_t written = 0;
    std::uint32_t last_line = 0;
    std::uint32_t last_written_line = 0;
};

std::string summary_line(const std::string& file, const Diagnostic& first_left_out, const KindCount& count) {
    // `written` must still equal the limit here: with 10 findings and a limit of 3, this says 7
    // more, the one at this place included.
    Diagnostic summary{first_left_out.severity, first_left_out.place,
                       "and " + std::to_string(count.total - count.written) + " more like the one on line " +
                           std::to_string(count.last_written_line) + ", up to line " + std::to_string(count.last_line),
                       "", first_left_out.place};
    return format_diagnostic(file, summary);
}

}  // namespace

std::string finding_kind(const Diagnostic& diagnostic) {
    std::string kind(1, diagnostic.severity == Severity::error ? 'E' : 'W');
    const std::string& message = diagnostic.message;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        const char closing = c == '"' ? '"' : c == '[' ? ']' : '\0';
        if (closing != '\0') {
            // Without a closing mark, the opening one is kept as plain text.
            const std::size_t end = message.find(closing, i + 1);
            if (end != std::string::npos) {
                kind += c;
                kind += closing;
                i = end;
                continue;
            }
        }
        if (is_digit(c)) {
            while (i + 1 < message.size() && is_digit(message[i + 1])) ++i;
            kind += '#';
            continue;
        }
        kind += c;
    }
    return kind;
}

std::string format_diagnostics(const std::string& file, const Diagnostics& diagnostics) {
    std::vector<std::string> kinds;
    kinds.reserve(diagnostics.size());
    std::unordered_map<std::string, KindCount> counts;
    for (const Diagnostic& d : diagnostics) {
        kinds.push_back(finding_kind(d));
        KindCount& count = counts[kinds.back()];
        ++count.total;
        // The last finding in list order wins, so the list must already be sorted by place for "up
        // to line" to hold.
        count.last_line = d.place.line;
    }
    std::string text;
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        KindCount& count = counts[kinds[i]];
        if (count.written < FINDINGS_OF_A_KIND_SHOWN) {
            ++count.written;
            count.last_written_line = diagnostics[i].place.line;
            text += format_diagnostic(file, diagnostics[i]);
        } else if (count.written == FINDINGS_OF_A_KIND_SHOWN) {
            text += summary_line(file, diagnostics[i], count);
            // The count now stands one past the limit, so later findings of this kind match
            // neither branch.
            ++count.written;  // the summary stands for the rest
        }
    }
    return text;
}

}  // namespace config
