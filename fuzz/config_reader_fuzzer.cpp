// The configuration reader on any file: a load (with filters and a case
// mode taken from the input), every lookup of what was loaded, and a menu
// build of every section.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "config/ini_file.h"
#include "config/list.h"
#include "config/object.h"
#include "config/pair.h"
#include "config/string_object.h"
#include "fuzz/fuzz_machine.h"
#include "launcher/command_table.h"
#include "launcher/menu_tree.h"

namespace {

// Room for one copied section name with its closing NUL, so at most 199 characters are kept.
constexpr std::size_t NAME_LIMIT = 200;

// Gives null for nothing and for an object that is not a string, so callers must allow for null.
// Here the text is passed on as a pointer, not copied.
const char* text_of(config::Object& object) {
    if (config::is_nothing(object) || object.class_id() != config::STRING_CLASS) return nullptr;
    return static_cast<config::String&>(object).text();
}

// Null passes, so the result of text_of() can be handed over directly. The longest text allowed
// has INI_LINE_SIZE - 1 characters.
void check_text(const char* text) {
    if (text == nullptr) return;
    if (std::strlen(text) >= config::INI_LINE_SIZE) fuzz::bound_broken("a loaded text longer than a line");
}

// Walks the loaded lists and asks the file for each name found there, so the searches run on names
// that exist. With nothing loaded it returns before any search.
void look_up_everything(config::IniFile& file) {
    config::Object& contents = file.contents();
    if (config::is_nothing(contents)) return;
    auto& sections = static_cast<config::List&>(contents);
    for (config::ListIterator it = sections.iterator(); it.has_current(); it.advance()) {
        config::Object& item = it.current();
        const char* section = item.is_pair() ? text_of(static_cast<config::Pair&>(item).key()) : text_of(item);
        check_text(section);
        if (section == nullptr) continue;
        // The answer is not used; the search only has to finish without a crash.
        file.find_section(section);
        if (!item.is_pair()) continue;
        config::Object& entries = static_cast<config::Pair&>(item).value();
        if (config::is_nothing(entries)) continue;
        auto& list = static_cast<config::List&>(entries);
        for (config::ListIterator e = list.iterator(); e.has_current(); e.advance()) {
            config::Object& entry = e.current();
            const char* key = entry.is_pair() ? text_of(static_cast<config::Pair&>(entry).key()) : text_of(entry);
            check_text(key);
            if (entry.is_pair()) check_text(text_of(static_cast<config::Pair&>(entry).value()));
            // Only the length of the value found is checked, not that it is the value of this very
            // entry.
            if (key != nullptr) check_text(text_of(file.find_value(section, key)));
        }
    }
    // Empty names are tried as well, since the walk above only asks for names that were loaded.
    file.find_section("");
    file.find_value("MSDOS", "");
}

void build_every_menu(config::IniFile& file) {
    config::Object& contents = file.contents();
    if (config::is_nothing(contents)) return;
    auto& sections = static_cast<config::List&>(contents);
    // The names are copied before any menu is built, so the builds hold no pointers into the lists
    // being walked. Only the first four sections with a readable name are taken.
    char names[4][NAME_LIMIT];
    int count = 0;
    for (config::ListIterator it = sections.iterator(); it.has_current() && count < 4; it.advance()) {
        config::Object& item = it.current();
        const char* section = item.is_pair() ? text_of(static_cast<config::Pair&>(item).key()) : text_of(item);
        if (section == nullptr) continue;
        std::strncpy(names[count], section, NAME_LIMIT - 1);
        // strncpy writes no NUL when the name fills the space: a name of 250 characters keeps its
        // first 199 and is ended here.
        names[count][NAME_LIMIT - 1] = '\0';
        ++count;
    }
    for (int i = 0; i < count; ++i) {
        auto* commands = new launcher::CommandTable();
        const launcher::BuildResult built = launcher::build_menu(file, *commands, names[i]);
        // The first failure ends the whole function, so the names left are not tried.
        if (built.outcome == launcher::BuildOutcome::failure) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the case mode and the filters; the rest is the file.
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    // Empty input has no mode byte: the mode is 0 and an empty file is written.
    const std::uint8_t* file_bytes = size > 0 ? data + 1 : data;
    const std::size_t file_size = size > 0 ? size - 1 : 0;
    fuzz::write_drive_file("T.INI", file_bytes, file_size);
    fuzz::run_program([mode] {
        // Bits 0 and 1 give a case mode from 0 to 3, and bits 2 and 3 switch on the two filters. A
        // mode of 13 means case mode 1 with both filters.
        auto* file = new config::IniFile("C:\\T.INI", static_cast<std::int16_t>(mode & 3));
        const char* section_filter = (mode & 4) != 0 ? "MSDOS" : nullptr;
        const char* key_filter = (mode & 8) != 0 ? "A" : nullptr;
        file->load(section_filter, key_filter);
        look_up_everything(*file);
        // After a filtered load (bit 2 or 3 set) the same object loads again without filters,
        // which tries a load over earlier contents. The lookups and menu builds below then work on
        // that second load.
        if ((mode & 12) != 0) file->load();
        look_up_everything(*file);
        build_every_menu(*file);
        delete file;
    });
    return 0;
}
