/*
 * Turns loaded contents into text that tests can compare in one step. dump_contents walks the
 * outer list, names each section through quoted and passes a stored entry list to dump_entries. An
 * object of an unexpected class becomes a visible marker in the text instead of being cast.
 */
#pragma once
// Loaded configuration contents as readable text: one line per section,
// "[<name>]" and its entries "<key>=<value>" or "<key>"; a section stored
// as a bare name has no entries on its line.

#include <string>

#include "config/list.h"
#include "config/no_object.h"
#include "config/pair.h"
#include "config/string_object.h"

namespace config {

// The angle brackets make leading, trailing and lone spaces visible, so an entry stored as one
// space reads "< >".
inline std::string quoted(const Object& object) {
    if (object.class_id() != STRING_CLASS) return "<?class " + std::to_string(object.class_id()) + ">";
    const auto& text = static_cast<const String&>(object);
    return "<" + std::string(text.text(), text.length()) + ">";
}

// Each entry is preceded by a space, so the text of a non-empty list starts with one.
inline std::string dump_entries(const Object& entries) {
    if (entries.class_id() != LIST_CLASS) return " ?not a list";
    std::string out;
    // The loop header has no step because advance() in the body moves the iterator.
    for (ListIterator it = static_cast<const List&>(entries).iterator(); it.has_current();) {
        Object& entry = it.advance();
        out += " ";
        if (entry.is_pair()) {
            const auto& pair = static_cast<const Pair&>(entry);
            out += quoted(pair.key()) + "=" + quoted(pair.value());
        } else {
            out += quoted(entry);
        }
    }
    return out;
}

// No contents gives "NoObject" while an empty list gives "", which lets tests tell a failed open
// from a file without sections.
inline std::string dump_contents(const Object& contents) {
    if (is_nothing(contents)) return "NoObject";
    if (contents.class_id() != LIST_CLASS) return "?not a list";
    std::string out;
    for (ListIterator it = static_cast<const List&>(contents).iterator(); it.has_current();) {
        Object& element = it.advance();
        if (!out.empty()) out += "\n";
        if (element.is_pair()) {
            const auto& section = static_cast<const Pair&>(element);
            out += "[" + quoted(section.key()) + "]" + dump_entries(section.value());
        } else {
            out += "[" + quoted(element) + "]";
        }
    }
    return out;
}

}  // namespace config
