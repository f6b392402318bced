/*
 * Makes a user's own drive by copying the bundled starter folder into a new or empty one, then
 * prints the commands that use it. The checks come before the copy, so a refusal leaves existing
 * files alone, and a copy that fails is cleared out again. Each refusal goes through one helper
 * that prints the reason and gives the status for bad options.
 */
#include "app/new_drive.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "app/default_drive.h"
#include "app/quolex_command.h"

namespace app {
namespace {

namespace fs = std::filesystem;

int refuse(const fs::path& folder, const std::string& why) {
    std::fprintf(stderr, "quolex: --new-drive: %s: %s\n", folder.c_str(), why.c_str());
    return STATUS_BAD_OPTIONS;
}

// What the folder holds now, so that a failed copy takes away only its own.
void remove_contents(const fs::path& folder) {
    std::error_code ignored;
    for (auto it = fs::directory_iterator(folder, ignored); !ignored && it != fs::directory_iterator();
         it.increment(ignored)) {
        std::error_code each;
        // An entry that cannot be removed is passed over so that the rest still go; the copy's own
        // error is the one reported.
        fs::remove_all(it->path(), each);
    }
}

// The path as a shell takes it back: quoted when it holds more than the
// characters no shell treats specially.
std::string shell_word(const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::strchr("/._-+,:@%=", c) != nullptr;
    });
    // The test for empty is needed because all_of holds for an empty string, which a shell would
    // drop unless it is written as ''.
    if (plain && !text.empty()) return text;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting reopened: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

fs::path bundled_starter_drive() { return bundled_data_folder() / "starter"; }

int make_new_drive(const fs::path& given) {
    std::error_code code;
    // Made absolute so that the printed commands work from any directory: "../d" given in
    // /home/u/x becomes /home/u/d.
    const fs::path folder = fs::absolute(given, code).lexically_normal();
    if (code) return refuse(given, code.message());
    const fs::path starter = bundled_starter_drive();
    if (!fs::is_directory(starter, code))
        return refuse(folder, "the bundled starter drive " + starter.string() + " is missing");
    if (fs::exists(folder, code)) {
        if (!fs::is_directory(folder, code)) return refuse(folder, "it is not a folder");
        // Insisting on an empty folder is also what allows remove_contents() to delete everything
        // in it after a failed copy.
        if (!fs::is_empty(folder, code)) return refuse(folder, "the folder is not empty; give a new or an empty one");
        if (code) return refuse(folder, code.message());
    } else {
        fs::create_directories(folder, code);
        if (code) return refuse(folder, "cannot make the folder: " + code.message());
    }
    fs::copy(starter, folder, fs::copy_options::recursive, code);
    // A failure here counts as a failed copy, so a drive whose files could not be made writable is
    // not left behind.
    if (!code) make_user_writable(folder, code);
    if (code) {
        remove_contents(folder);
        return refuse(folder, "cannot copy the starter drive: " + code.message());
    }
    // The whole mapping is quoted as one word, so a folder "/home/u/my drive" prints as
    // 'C=/home/u/my drive'.
    const std::string mapping = shell_word("C=" + folder.string());
    std::printf(
        "quolex: %s is a drive of your own: QUOLEX.INI (the menu), _DAT\\SETUP.ENV (the settings) and "
        "_DAT\\START.PCX (the start picture)\n"
        "  run it:    quolex --drive %s\n"
        "  check it:  quolex --drive %s --check\n",
        folder.c_str(), mapping.c_str(), mapping.c_str());
    return 0;
}

}  // namespace app
