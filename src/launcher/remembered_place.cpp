#include "launcher/remembered_place.h"

#include <cstring>

#include "launcher/launcher_state.h"
#include "platform/dos_text_file.h"
#include "toolkit/key_queue.h"

namespace launcher {
namespace {

// Each sub-menu on the path is opened by one queued Enter.
constexpr int MAX_PLACE_DEPTH = toolkit::KEY_QUEUE_SIZE;
constexpr std::size_t PLACE_LINE_SIZE = 128;

struct Place {
    const toolkit::Menu* menus[MAX_PLACE_DEPTH + 1] = {};
    std::int16_t items[MAX_PLACE_DEPTH + 1] = {};
    int depth = 0;  // levels filled
};

// Depth-first search for the command item; fills `place` on the way back.
bool find_command(const toolkit::Menu& menu, toolkit::MenuResult command, Place& place, int level) {
    if (level > MAX_PLACE_DEPTH || menu.items == nullptr) return false;
    for (std::int16_t i = 0; i < menu.count; ++i) {
        const toolkit::MenuItem& item = menu.items[i];
        const bool here = item.kind() == toolkit::MI_VALUE && item.value.number == command;
        const bool below = item.kind() == toolkit::MI_SUBMENU && item.value.submenu != nullptr &&
                           find_command(*item.value.submenu, command, place, level + 1);
        if (here || below) {
            place.menus[level] = &menu;
            place.items[level] = i;
            if (here) place.depth = level + 1;
            return true;
        }
    }
    return false;
}

std::int16_t item_with_text(const toolkit::Menu& menu, const char* text) {
    for (std::int16_t i = 0; i < menu.count; ++i) {
        if (menu.items[i].text != nullptr && std::strcmp(menu.items[i].text, text) == 0) return i;
    }
    return -1;
}

// One line without its line end; false at the end, on a failure, or for a
// line that does not fit (the file is then not one of ours).
bool read_place_line(platform::TextReader& reader, char* line) {
    const platform::LineRead read = reader.read_line(line, PLACE_LINE_SIZE);
    if (read.failed || read.at_end || read.length == 0 || line[read.length - 1] != '\n') return false;
    line[read.length - 1] = '\0';
    return true;
}

void place_path_of_config(char* path) { place_file_path(launcher_state().found_config_path, path); }

}  // namespace

void place_file_path(const char* config_path, char* path) {
    std::strncpy(path, config_path != nullptr ? config_path : "", PLACE_PATH_SIZE - 1);
    path[PLACE_PATH_SIZE - 1] = '\0';
    char* dot = std::strrchr(path, '.');
    if (dot != nullptr && dot + 4 < path + PLACE_PATH_SIZE) std::strcpy(dot, ".rem");
}

void restore_place(toolkit::Menu& top_menu) {
    char path[PLACE_PATH_SIZE];
    place_path_of_config(path);
    platform::TextReader reader;
    if (!reader.open(path)) return;
    char line[PLACE_LINE_SIZE] = {};
    if (!read_place_line(reader, line) || std::strcmp(line, launcher_state().top_section_name) != 0) return;

    // The whole path is matched before anything changes.
    toolkit::Menu* menus[MAX_PLACE_DEPTH + 1] = {};
    std::int16_t items[MAX_PLACE_DEPTH + 1] = {};
    toolkit::Menu* menu = &top_menu;
    int depth = 0;
    while (read_place_line(reader, line)) {
        if (menu == nullptr || depth > MAX_PLACE_DEPTH) return;
        const std::int16_t index = item_with_text(*menu, line);
        if (index < 0) return;
        menus[depth] = menu;
        items[depth] = index;
        ++depth;
        const toolkit::MenuItem& item = menu->items[index];
        menu = item.kind() == toolkit::MI_SUBMENU ? item.value.submenu : nullptr;
    }
    // The place ends on a command entry, never on a sub-menu item.
    if (depth == 0 || menu != nullptr) return;
    for (int level = 0; level < depth; ++level) {
        menus[level]->current = items[level];
        if (level + 1 < depth) toolkit::push_keys(toolkit::SEQ_ENTER);
    }
}

void keep_place(const toolkit::Menu& top_menu, toolkit::MenuResult command) {
    Place place;
    if (command < 0 || !find_command(top_menu, command, place, 0)) return;
    char path[PLACE_PATH_SIZE];
    place_path_of_config(path);
    platform::TextWriter writer;
    if (!writer.create(path)) return;
    writer.write(launcher_state().top_section_name);
    writer.write("\n");
    for (int level = 0; level < place.depth; ++level) {
        writer.write(place.menus[level]->items[place.items[level]].text);
        writer.write("\n");
    }
    writer.close();
}

}  // namespace launcher
