/*
 * Warns about command texts that look written for a Unix shell or for another separator than the
 * one in force. The separators are worked out once for the scan, then the entries of the reached
 * sections and the SysMgr option go through the same two checks. One looks in the uncut value for
 * a pipe that cuts nothing; the other searches the cut command and folder fields for a tilde or a
 * variable. Found words are mapped back to their position in the configuration line, so a warning
 * points at the exact character.
 */
#include "launcher/check/command_text_check.h"

#include <vector>

#include "config/char_class.h"
#include "launch/command_fields.h"
#include "launcher/check/menu_check.h"
#include "launcher/check/reach_check.h"
#include "launcher/launcher_state.h"
#include "launcher/menu_tree.h"

namespace launcher {
namespace {

using config::Severity;

constexpr char PIPE = '|';

// A command's value cut into its fields as the launch cuts it, with where
// each field starts in the line.
class CutValue {
public:
    // Fields are trimmed here once; an absent one stays nullptr, which callers of field() must
    // test for.
    CutValue(const config::ScannedEntry& entry, const std::string& separators) : entry_(entry) {
        const std::string value = entry.value();
        text_.assign(value.begin(), value.end());
        text_.push_back('\0');
        fields_ = launch::cut_fields(text_.data(), separators.c_str());
        for (char*& field : fields_.field) {
            if (field != nullptr) field = launch::trim_field(field);
        }
    }
    // fields_ points into text_, so a copied object would still refer to the first one's buffer.
    CutValue(const CutValue&) = delete;
    CutValue& operator=(const CutValue&) = delete;

    const char* field(int index) const { return fields_.field[index]; }
    // `at` must point into a field of this object, since the offset is measured from text_.
    // Cutting and trimming leave the characters where they were, so it is also the offset in the
    // value.
    config::FilePlace place_of(const char* at) const {
        return entry_.line->place_of(entry_.line->parsed.value_begin + static_cast<std::size_t>(at - text_.data()));
    }

private:
    const config::ScannedEntry& entry_;
    std::vector<char> text_;
    launch::CommandFields fields_;
};

std::string separators_text(const std::string& separators) {
    if (separators == DEFAULT_SEPARATOR) {
        return "the separator is the character 0x9C (\"\xC2\xA3\" in code page 437), as [Options] gives none";
    }
    return "[Options] gives the separator " + config::quoted(separators);
}

void check_pipe(const config::ScannedEntry& entry, const std::string& what, const std::string& separators,
                config::Diagnostics& out) {
    // When the pipe is among the separators it does cut the value, and there is nothing to report.
    if (separators.find(PIPE) != std::string::npos) return;
    const std::string value = entry.value();
    // One warning, at the first pipe, covers the whole value.
    const std::size_t pipe = value.find(PIPE);
    if (pipe == std::string::npos) return;
    const config::FilePlace place = entry.line->place_of(entry.line->parsed.value_begin + pipe);
    out.push_back({Severity::warning, place,
                   "\"|\" in " + what + " separates nothing: " + separators_text(separators) + ", so all of " +
                       config::quoted(value) + " is the command, and its folder and display option are never read",
                   "write separator=| in [Options] to cut it into command | folder | display option", place});
}

// The brace lets "${NAME}" through to the scan for its closing brace. Digits are left out, so "$5"
// is not taken for a variable.
bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '{'; }

bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// "~" at the start of a word ("~", "~/x"), or "$NAME" and "${NAME}": the
// length of the one at `at`, 0 for none.
std::size_t shell_word_at(const char* text, std::size_t at) {
    const char c = text[at];
    // A tilde inside a word, as in "A~1", is ordinary text. The test for 0 comes first because it
    // guards the read of the character before.
    const bool word_start = at == 0 || config::is_space(text[at - 1]);
    if (c == '~' && word_start) {
        const char next = text[at + 1];
        // Only the tilde itself is counted, so "~/x" gives 1; "~x" gives 0.
        return next == '\0' || next == '/' || next == '\\' || config::is_space(next) ? 1 : 0;
    }
    // At the end of the text the next character is the NUL, which is no name start, so a lone "$"
    // gives 0.
    if (c != '$' || !is_name_start(text[at + 1])) return 0;
    std::size_t end = at + 1;
    if (text[end] == '{') {
        while (text[end] != '\0' && text[end] != '}') ++end;
        // "${A}" stops at index 3 and gives 4, with both braces counted; without a closing brace
        // the result is 0.
        return text[end] == '}' ? end + 1 - at : 0;
    }
    while (is_name_char(text[end])) ++end;
    // "$HOME/x" stops at the slash, index 5, and gives 5.
    return end - at;
}

void check_shell_words(const CutValue& cut, int field_index, const std::string& what, config::Diagnostics& out) {
    const char* field = cut.field(field_index);
    if (field == nullptr) return;
    for (std::size_t at = 0; field[at] != '\0'; ++at) {
        const std::size_t length = shell_word_at(field, at);
        if (length == 0) continue;
        const std::string word(field + at, length);
        const config::FilePlace place = cut.place_of(field + at);
        // The advice differs by field: the command's words reach the program unchanged, while the
        // folder has to be a DOS path.
        if (field_index == 0) {
            out.push_back(
                {Severity::warning, place,
                 config::quoted(word) + " in the command of " + what + " is passed as it stands: no shell expands it",
                 word[0] == '~' ? "write the host folder out in full, such as /home/NAME"
                                : "write its value out in full: the words reach the program as written",
                 place});
        } else {
            out.push_back({Severity::warning, place,
                           config::quoted(word) + " in the working folder of " + what +
                               " is not expanded: the folder is a DOS one",
                           "write a folder of a mapped drive, such as C:\\ or C:\\BIN (--drive X=DIR maps one)",
                           place});
        }
        // The loop's own step adds the last character: in "$A$B" the first match has length 2,
        // `at` goes to 1 and then to 2, where "$B" starts.
        at += length - 1;
    }
}

void check_command_text(const config::ScannedEntry& entry, const std::string& what, const std::string& separators,
                        config::Diagnostics& out) {
    check_pipe(entry, what, separators, out);
    // The cut is made once, for both searches; the display option, field 2, is not searched.
    const CutValue cut(entry, separators);
    check_shell_words(cut, 0, what, out);
    check_shell_words(cut, 1, what, out);
}

}  // namespace

void check_command_texts(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out) {
    const std::string separators = field_separators_of(scan);
    for (const config::ScannedSection* section : reached_sections(scan, settings)) {
        for (const config::ScannedEntry& entry : section->entries) {
            // Entries without a value and those that open a submenu hold no command text.
            if (!entry.has_value() || entry.value() == SUBMENU_MARKER) continue;
            check_command_text(entry, "entry " + config::quoted(entry.key()), separators, out);
        }
    }
    const config::ScannedSection* options = scan.find_section("Options");
    if (options == nullptr) return;
    for (const config::ScannedEntry& entry : options->entries) {
        if (entry.has_value() && entry.key() == "SysMgr") {
            check_command_text(entry, "the SysMgr option", separators, out);
            // Only the first SysMgr entry with a value is checked; later duplicates are passed
            // over.
            return;
        }
    }
}

}  // namespace launcher
