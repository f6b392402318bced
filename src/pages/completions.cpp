/*
 * Builds the two completion scripts as text, walking the option table so that each row supplies
 * its names, help and kind of value. The kind selects a piece of shell code, through bash_value
 * for one shell and zsh_action for the other. Some of those pieces are calls to
 * _quolex_drive_folder and _quolex_drive_prefix, which each script defines for itself before its
 * main part. The names used in the two switches must therefore match the functions written into
 * the scripts.
 */
#include "pages/completions.h"

#include <string_view>

#include "app/option_table.h"

namespace pages {
namespace {

using app::OptionRow;
using app::ValueKind;

// Separated by spaces because compgen -W and a zsh word list both split on them; bash_completion
// also walks it letter by letter.
constexpr std::string_view DRIVE_LETTERS = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z";

// The row's names as a case pattern: "--help|-h".
std::string case_pattern(const OptionRow& row) {
    std::string pattern(row.name);
    if (!row.short_name.empty()) {
        pattern += '|';
        pattern += row.short_name;
    }
    return pattern;
}

// The bash lines that complete the value of `row`, or empty for free text.
std::string bash_value(const OptionRow& row) {
    // The returned line runs inside _quolex or a helper's caller, where cur holds the word being
    // typed, and leaves its matches in COMPREPLY.
    switch (row.kind) {
        case ValueKind::word: return "COMPREPLY=($(compgen -W \"" + std::string(row.words) + "\" -- \"$cur\"))";
        case ValueKind::drive:
            // The typed word is put in upper case before matching, so "c" finds C.
            return "COMPREPLY=($(compgen -W \"" + std::string(DRIVE_LETTERS) + "\" -- \"${cur^^}\"))";
        case ValueKind::drive_folder: return "_quolex_drive_folder";
        case ValueKind::drive_number: return "_quolex_drive_prefix";
        case ValueKind::file:
        case ValueKind::optional_file: return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\"))";
        case ValueKind::folder: return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\"))";
        case ValueKind::none:
        case ValueKind::number:
        case ValueKind::text: break;
    }
    // Free text: the values the row suggests, if any.
    if (!row.words.empty()) return "COMPREPLY=($(compgen -W \"" + std::string(row.words) + "\" -- \"$cur\"))";
    // Empty tells bash_completion to write no completion line for this row.
    return "";
}

// Text inside one single-quoted zsh _arguments option description: no
// quote, and the characters _arguments gives a meaning escaped.
std::string zsh_text(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A quote cannot be escaped within single quotes, so this closes the string, adds an
        // escaped quote and opens it again: don't becomes don'\''t.
        if (c == '\'') out += "'\\''";
        else if (c == '[' || c == ']' || c == ':' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out;
}

// The last part of an _arguments specification: a list in brackets offers fixed words, and a name
// calls a completion function.
std::string zsh_action(const OptionRow& row) {
    switch (row.kind) {
        case ValueKind::word: return "(" + std::string(row.words) + ")";
        case ValueKind::drive: return "(" + std::string(DRIVE_LETTERS) + ")";
        case ValueKind::drive_folder: return "_quolex_drive_folder";
        case ValueKind::drive_number: return "_quolex_drive_prefix";
        case ValueKind::file:
        case ValueKind::optional_file: return "_files";
        case ValueKind::folder: return "_files -/";
        case ValueKind::none:
        case ValueKind::number:
        case ValueKind::text: break;
    }
    if (!row.words.empty()) return "(" + std::string(row.words) + ")";
    // A lone space makes _arguments show the value's description without offering matches.
    return " ";
}

}  // namespace

std::string bash_completion() {
    std::string out =
        "# bash completion for quolex\n"
        "\n"
        "# X=DIR: a drive letter, then a folder. Where bash breaks words at the\n"
        "# equals sign, the folder is a word of its own.\n"
        "_quolex_drive_folder() {\n"
        "    if [[ $cur == [A-Za-z]=* ]]; then\n"
        "        local prefix=${cur:0:2}\n"
        "        [[ $COMP_WORDBREAKS == *=* ]] && prefix=\n"
        "        [[ -z $prefix ]] && compopt -o filenames 2>/dev/null\n"
        "        COMPREPLY=($(compgen -d -P \"$prefix\" -- \"${cur:2}\"))\n"
        "    else\n"
        "        _quolex_drive_prefix\n"
        "    fi\n"
        "}\n"
        "\n"
        "# X=...: the drive letter and its equals sign.\n"
        "_quolex_drive_prefix() {\n"
        "    compopt -o nospace 2>/dev/null\n"
        "    COMPREPLY=($(compgen -W \"";
    // Each letter gains an equals sign and the spaces stay, giving "A= B= C=" and so on.
    for (char c : DRIVE_LETTERS) out += c == ' ' ? std::string(" ") : std::string(1, c) + "=";
    out +=
        "\" -- \"${cur^^}\"))\n"
        "}\n"
        "\n"
        "_quolex() {\n"
        "    local cur prev words cword split i\n"
        "    if declare -F _init_completion >/dev/null; then\n"
        "        _init_completion -s || return\n"
        "    else\n"
        "        # Without bash-completion's helpers: --option=value split by hand.\n"
        "        cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "        words=(\"${COMP_WORDS[@]}\") cword=$COMP_CWORD\n"
        "        if [[ $cur == = ]]; then\n"
        "            cur=\n"
        "        elif [[ $prev == = ]] && ((cword >= 2)); then\n"
        "            prev=${words[cword-2]}\n"
        "        fi\n"
        "    fi\n"
        "    COMPREPLY=()\n"
        "    # After --: the program's own arguments.\n"
        "    for ((i = 1; i < cword; i++)); do\n"
        "        [[ ${words[i]} == -- ]] && return 0\n"
        "    done\n"
        "    case $prev in\n";
    // One case branch for each option that takes a value, chosen by the word before the cursor.
    // Flags get none, so the word after a flag is completed like any other.
    for (const OptionRow& row : app::option_table()) {
        if (row.kind == ValueKind::none) continue;
        out += "        " + case_pattern(row) + ")\n";
        std::string value = bash_value(row);
        // A file that may be left out: an option may come instead.
        if (row.kind == ValueKind::optional_file) {
            // A word starting with a dash skips the return, leaves the case and reaches the list
            // of option names below.
            out += "            if [[ $cur != -* ]]; then\n";
            out += "                " + value + "\n";
            out += "                return 0\n";
            out += "            fi ;;\n";
            continue;
        }
        if (!value.empty()) out += "            " + value + "\n";
        // Returns even when there is nothing to suggest, so that option names are not offered
        // where a value belongs.
        out += "            return 0 ;;\n";
    }
    // Reached when the previous word takes no value. If split is true, the word was --option=value
    // for an option without a branch, so there is nothing to offer.
    out +=
        "    esac\n"
        "    [[ $split == true ]] && return 0\n"
        "    COMPREPLY=($(compgen -W \"";
    // Only the long names are offered; short ones are still recognised in the case patterns above.
    // The space after each name keeps it apart from the next, and from the closing "--".
    for (const OptionRow& row : app::option_table()) {
        out += row.name;
        out += ' ';
    }
    out +=
        "--\" -- \"$cur\"))\n"
        "}\n"
        "complete -F _quolex quolex\n";
    return out;
}

std::string zsh_completion() {
    std::string out =
        "#compdef quolex\n"
        "\n"
        "# X=DIR: a drive letter, then a folder.\n"
        "_quolex_drive_folder() {\n"
        "    if compset -P '[A-Za-z]='; then\n"
        "        _files -/\n"
        "    else\n"
        "        _quolex_drive_prefix\n"
        "    fi\n"
        "}\n"
        "\n"
        "# X=...: the drive letter and its equals sign.\n"
        "_quolex_drive_prefix() {\n"
        "    compadd -S '=' -- {A..Z}\n"
        "}\n"
        "\n"
        "_arguments -S \\\n";
    // A row with a value becomes '*--name=[help]:value name:action', and a flag just
    // '--name[help]'. Each line ends in a backslash because all the specifications are arguments
    // of one _arguments command.
    for (const OptionRow& row : app::option_table()) {
        out += "    '";
        // Offered again once given, except for flags and single choices.
        if (row.kind != ValueKind::none && row.kind != ValueKind::word) out += '*';
        out += row.name;
        // The equals sign lets zsh accept the value either after "=" in the same word or as the
        // next word.
        if (row.kind != ValueKind::none) out += '=';
        out += "[" + zsh_text(row.help) + "]";
        if (row.kind != ValueKind::none) {
            // "::" marks an argument that may be left out.
            out += row.kind == ValueKind::optional_file ? "::" : ":";
            // The value name is escaped because a bare colon in it would end that field early.
            out += zsh_text(app::shown_value_name(row)) + ":" + zsh_action(row);
        }
        out += "' \\\n";
        if (!row.short_name.empty())
            out += "    '" + std::string(row.short_name) + "[" + zsh_text(row.help) + "]' \\\n";
    }
    // The last specification has no backslash, which ends the command. It takes all remaining
    // words as the program's arguments.
    out += "    '*::program arguments: '\n";
    return out;
}

}  // namespace pages
