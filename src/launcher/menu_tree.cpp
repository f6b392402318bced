#include "launcher/menu_tree.h"

#include <cstring>
#include <new>

#include "config/ini_file.h"
#include "config/library.h"
#include "config/list.h"
#include "config/no_object.h"
#include "config/pair.h"
#include "config/string_object.h"
#include "launcher/command_table.h"
#include "launcher/menu_hooks.h"
#include "platform/program_state.h"
#include "toolkit/error_box.h"

namespace launcher {
namespace {

using toolkit::MenuItem;

struct MenuTreeState {
    std::int16_t next_command_id = 0;
};

MenuTreeState tree;

// The sections being built, innermost first, on the builders' own frames.
struct BuildFrame {
    const char* name = nullptr;
    const BuildFrame* outer = nullptr;
};

bool being_built(const BuildFrame* frame, const char* name) {
    for (; frame != nullptr; frame = frame->outer) {
        if (std::strcmp(frame->name, name) == 0) return true;
    }
    return false;
}

const config::String& as_string(const config::Object& object) { return static_cast<const config::String&>(object); }

std::int16_t count_items(const config::List& entries) {
    std::int16_t count = 0;
    for (config::ListIterator it = entries.iterator(); it.has_current();) {
        if (it.advance().is_pair()) ++count;
    }
    return count;
}

void destroy_submenus(MenuItem* items, std::int16_t count) {
    for (std::int16_t i = 0; i < count; ++i) {
        if (items[i].kind() == toolkit::MI_SUBMENU) toolkit::menu_destroy(items[i].value.submenu);
    }
}

BuildResult build(config::IniFile& file, CommandTable& commands, const char* name, const BuildFrame* outer);

// Fills `items` from the section's entries; false after an error was shown.
bool fill_items(config::IniFile& file, CommandTable& commands, const config::List& entries, const BuildFrame& frame,
                MenuItem* items, std::int16_t& filled) {
    for (config::ListIterator it = entries.iterator(); it.has_current();) {
        config::Object& entry = it.advance();
        if (!entry.is_pair()) continue;  // a bare key makes no item
        const auto& pair = static_cast<const config::Pair&>(entry);
        const config::String& key = as_string(pair.key());
        config::String& value = static_cast<config::String&>(pair.value());
        MenuItem& item = items[filled];
        item.text = key.text();
        if (value.equals(SUBMENU_MARKER)) {
            if (being_built(&frame, key.text())) {
                toolkit::show_error("Sub Menu loop at item ", key.text());
                return false;
            }
            const BuildResult sub = build(file, commands, key.text(), &frame);
            if (sub.outcome == BuildOutcome::failure) return false;
            if (sub.outcome == BuildOutcome::none) {
                toolkit::show_error("No Sub Menu found for item ", key.text());
                return false;
            }
            item.flags = toolkit::MI_SUBMENU;
            item.value.submenu = sub.menu;
        } else {
            item.flags = toolkit::MI_VALUE;
            item.value.number = tree.next_command_id;
            commands.add(value);
            ++tree.next_command_id;
        }
        ++filled;
    }
    return true;
}

BuildResult build(config::IniFile& file, CommandTable& commands, const char* name, const BuildFrame* outer) {
    config::Object& found = file.find_section(name);
    if (config::is_nothing(found)) return {BuildOutcome::none, nullptr};
    const auto& entries = static_cast<const config::List&>(found);
    const std::int16_t count = count_items(entries);
    // A section of bare keys only would give a menu without items, which
    // the key handling cannot run: it counts as missing, like an empty one.
    if (count == 0) return {BuildOutcome::none, nullptr};

    auto* items = static_cast<MenuItem*>(config::new_storage(sizeof(MenuItem) * static_cast<std::size_t>(count)));
    for (std::int16_t i = 0; i < count; ++i) new (&items[i]) MenuItem{};

    const BuildFrame frame{name, outer};
    std::int16_t filled = 0;
    if (!fill_items(file, commands, entries, frame, items, filled)) {
        destroy_submenus(items, filled);
        config::free_storage(items);
        return {BuildOutcome::failure, nullptr};
    }

    std::uint16_t flags = 0;
    for (std::int16_t i = 0; i < count; ++i) {
        if (items[i].kind() == toolkit::MI_SUBMENU) flags = toolkit::MF_OWNS_SUBMENUS;
    }
    auto* menu = new ProgramMenu(items, count, count, flags, 0, 0, toolkit::MENU_WINDOW_FLAGS, nullptr);
    if (menu != nullptr && menu->items == nullptr) {
        // The menu could not copy its items: it must not run without them.
        delete menu;
        menu = nullptr;
    }
    if (menu == nullptr) {
        // No memory for the menu or its items: the section is there, so this
        // is the library's out-of-memory end, never "No menu section found".
        destroy_submenus(items, count);
        config::free_storage(items);
        config::library_error(config::ERR_OUT_OF_MEMORY);
        return {BuildOutcome::failure, nullptr};  // not reached: the reporter ends the program
    }
    config::free_storage(items);
    return {BuildOutcome::menu, menu};
}

}  // namespace

toolkit::KeyCode ProgramMenu::read_key() { return program_read_key(); }

toolkit::MenuResult ProgramMenu::unhandled_key(toolkit::KeyCode key) { return program_unhandled_key(key); }

BuildResult build_menu(config::IniFile& file, CommandTable& commands, const char* name) {
    return build(file, commands, name, nullptr);
}

std::int16_t next_command_id() { return tree.next_command_id; }

void reset_menu_tree_state() { tree = MenuTreeState{}; }
const platform::RegisteredReset registered_reset{reset_menu_tree_state};

}  // namespace launcher
