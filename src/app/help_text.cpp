/*
 * Builds the whole --help text in one string: usage, description, options by group, then the other
 * sections. Everything is appended in print order, and append_wrapped does the line breaking for
 * paragraphs, options and terms alike. It relies on the caller to say which column the output has
 * reached, so padding and the column passed must agree.
 */
#include "app/help_text.h"

#include <string_view>

#include "app/help_sections.h"
#include "app/option_table.h"

namespace app {
namespace {

constexpr std::size_t WIDTH = 79;
constexpr std::size_t TERM_COLUMN = 27;  // where an option's or term's text starts

// Appends `text` wrapped at word boundaries, every line starting at `indent`;
// the first line continues what `out` already holds at column `column`.
void append_wrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t column) {
    bool first_word = true;
    while (!text.empty()) {
        std::size_t end = text.find(' ');
        // With no space left, `end` is npos and substr takes the whole rest as the last word.
        std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Spaces in a row give empty words; skipping them prints a single space.
        if (word.empty()) continue;
        // The 1 is the space before the word: from column 70 a word of 8 ends at 79 and fits, one
        // of 9 would reach 80 and wraps. The first word is not wrapped, so a word too long for the
        // line leaves no empty line before it.
        if (!first_word && column + 1 + word.size() > WIDTH) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (!first_word) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first_word = false;
    }
    out += '\n';
}

// "  TERM" then its text from TERM_COLUMN, or from the next line when the term is longer.
void append_term(std::string& out, std::string_view term, std::string_view text) {
    std::string left = "  ";
    left += term;
    out += left;
    std::size_t column = left.size();
    // At least one space must separate term and text. A term of 24 characters ends at column 26
    // and gets one space; one of 25 ends at 27 and sends its text to the next line.
    if (column + 1 > TERM_COLUMN) {
        out += '\n';
        column = 0;
    }
    out.append(TERM_COLUMN - column, ' ');
    append_wrapped(out, text, TERM_COLUMN, TERM_COLUMN);
}

void append_option(std::string& out, const OptionRow& row) {
    std::string term(row.name);
    if (!row.short_name.empty()) {
        term += ", ";
        term += row.short_name;
    }
    // A plain switch takes no value, so only its names are shown.
    if (row.kind != ValueKind::none) {
        term += ' ';
        term += shown_value_name(row);
    }
    std::string text(row.help);
    if (!row.default_value.empty()) {
        text += " (default: ";
        text += row.default_value;
        text += ')';
    }
    append_term(out, term, text);
}

void append_entries(std::string& out, std::span<const HelpEntry> entries) {
    for (const HelpEntry& entry : entries) {
        if (entry.term.empty()) {
            // These two spaces are the indent of the first line; append_wrapped adds it only to
            // the lines after.
            out += "  ";
            append_wrapped(out, entry.text, 2, 2);
        } else {
            append_term(out, entry.term, entry.text);
        }
    }
}

}  // namespace

std::string help_text() {
    std::string out = "Usage: ";
    out += USAGE;
    out += "\n\n";
    for (const HelpEntry& paragraph : help_description()) {
        append_wrapped(out, paragraph.text, 0, 0);
        out += '\n';
    }
    // The table is walked once per group, so rows keep their table order within a group. A row
    // whose group is missing from OPTION_GROUPS would not be printed.
    for (OptionGroup group : OPTION_GROUPS) {
        out += group_title(group);
        out += ":\n";
        for (const OptionRow& row : option_table()) {
            if (row.group == group) append_option(out, row);
        }
        out += '\n';
    }
    for (const HelpSection& section : help_sections()) {
        out += section.title;
        out += ":\n";
        append_entries(out, section.entries);
        out += '\n';
    }
    // Drops the empty line added after the last section; the line break that ends its text stays.
    out.pop_back();  // no blank line at the end
    return out;
}

}  // namespace app
