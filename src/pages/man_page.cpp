/*
 * Assembles a roff manual page as one string from the option table and the help texts. man_page
 * writes the section headings, append_option the options and append_entries the help entries.
 * Table text passes through roff() on its way in, while macros and font changes are added around
 * it unescaped, since escaping them would print them as text.
 */
#include "pages/man_page.h"

#include <cctype>

#include "app/help_sections.h"
#include "app/option_table.h"

namespace pages {
namespace {

// Text as roff shows it: backslashes and dashes escaped, and no line that
// starts with a control character.
std::string roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        // \e prints a backslash, and \- a real minus sign that can be copied into a shell.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // \& has no width but keeps a leading dot or quote from being read as a request: ".ini"
    // becomes "\&.ini".
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    // toupper is undefined for negative values, which a plain char may hold.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void append_option(std::string& out, const app::OptionRow& row) {
    // .TP takes the next line as the tag and indents the text after it, so the names must stay on
    // one line.
    out += ".TP\n\\fB";
    out += roff(row.name);
    out += "\\fR";
    if (!row.short_name.empty()) {
        out += ", \\fB";
        out += roff(row.short_name);
        out += "\\fR";
    }
    if (row.kind != app::ValueKind::none) {
        out += " \\fI";
        out += roff(app::shown_value_name(row));
        out += "\\fR";
    }
    out += '\n';
    std::string text(row.help);
    if (!row.default_value.empty()) {
        text += " (default: ";
        text += row.default_value;
        text += ')';
    }
    out += roff(text);
    out += '\n';
}

void append_entries(std::string& out, std::span<const app::HelpEntry> entries) {
    for (const app::HelpEntry& entry : entries) {
        // An entry without a term is a plain paragraph; .PP also ends the indent of a .TP before
        // it.
        if (entry.term.empty()) {
            out += ".PP\n";
        } else {
            out += ".TP\n\\fB";
            out += roff(entry.term);
            out += "\\fR\n";
        }
        out += roff(entry.text);
        out += '\n';
    }
}

}  // namespace

std::string man_page(std::string_view version) {
    std::string out = ".TH QUOLEX 1 \"\" \"quolex ";
    out += roff(version);
    out += "\" \"User Commands\"\n.SH NAME\nquolex \\- ";
    out += roff(app::SUMMARY);
    out += "\n.SH SYNOPSIS\n.B quolex\n[\\fIOPTIONS\\fR] [\\fB\\-\\-\\fR \\fIPROGRAM ARGUMENTS\\fR]\n";
    out += ".SH DESCRIPTION\n";
    append_entries(out, app::help_description());
    out += ".PP\nThe configuration file is described in \\fBquolex.ini\\fR(5).\n";
    out += ".SH OPTIONS\n";
    for (app::OptionGroup group : app::OPTION_GROUPS) {
        out += ".SS ";
        out += roff(app::group_title(group));
        out += '\n';
        // The table is scanned once per group, so rows keep their table order within it.
        for (const app::OptionRow& row : app::option_table()) {
            if (row.group == group) append_option(out, row);
        }
    }
    for (const app::HelpSection& section : app::help_sections()) {
        out += ".SH ";
        // Upper-casing comes before escaping, as it would otherwise turn the escape \e into \E.
        out += roff(upper(section.title));
        out += '\n';
        append_entries(out, section.entries);
    }
    out += ".SH SEE ALSO\n.BR quolex.ini (5)\n";
    return out;
}

}  // namespace pages
