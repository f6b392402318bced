/*
 * Works out the folders the program reads and keeps its data in, and makes the user's own copy of
 * the demo drive. The paths come from the environment and the executable's place, without creating
 * anything. Only ensure_drive_copy creates folders, and it runs make_user_writable on the copy
 * before giving it its final name. An empty path from user_folder or default_drive_folder means
 * that no absolute base was found.
 */
#include "app/default_drive.h"

#include <unistd.h>

#include <cstdlib>

namespace app {
namespace {

std::filesystem::path absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    // A relative value counts as unset, so the folder never depends on the current directory.
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

}  // namespace

void make_user_writable(const std::filesystem::path& folder, std::error_code& error) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    // A folder comes up before its contents, so it has been made readable and searchable by the
    // time the iterator steps into it.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        fs::perms wanted = it->is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
        fs::permissions(it->path(), wanted, fs::perm_options::add, error);
        if (error) return;
    }
}

std::filesystem::path bundled_data_folder() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::path(QUOLEX_DATA_FROM_BIN);
    // Normalised as text, without looking at the disk: /usr/bin with ../share/quolex becomes
    // /usr/share/quolex.
    return (executable.parent_path() / QUOLEX_DATA_FROM_BIN).lexically_normal();
}

std::filesystem::path bundled_demo_drive() { return bundled_data_folder() / "demo"; }

std::filesystem::path user_folder(const char* variable, const std::filesystem::path& under_home) {
    std::filesystem::path base = absolute_variable(variable);
    if (base.empty()) {
        std::filesystem::path home = absolute_variable("HOME");
        if (home.empty()) return {};
        base = home / under_home;
    }
    return base / "quolex";
}

std::filesystem::path default_drive_folder() {
    const std::filesystem::path data = user_folder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? data : data / "drive-c";
}

bool ensure_drive_copy(const std::filesystem::path& bundled, const std::filesystem::path& target, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::is_directory(target, code)) return true;
    if (!fs::is_directory(bundled, code)) {
        error = "the bundled demo drive " + bundled.string() + " is missing";
        return false;
    }
    fs::create_directories(target.parent_path(), code);
    fs::path partial = target;
    partial += ".partial-" + std::to_string(getpid());
    // Clears what an earlier process with the same number may have left: the copy would fail on
    // files already there.
    fs::remove_all(partial, code);
    fs::copy(bundled, partial, fs::copy_options::recursive, code);
    if (!code) make_user_writable(partial, code);
    // Comes last, once the permissions are set. The partial folder has the same parent as the
    // target, so this only changes a name and moves no data.
    if (!code) fs::rename(partial, target, code);
    if (code) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        // Another run may have made it meanwhile.
        if (fs::is_directory(target, ignored)) return true;
        error = "cannot make the default C: drive at " + target.string() + ": " + code.message();
        return false;
    }
    return true;
}

std::filesystem::path drive_to_read(const std::filesystem::path& bundled, const std::filesystem::path& target) {
    std::error_code code;
    return !target.empty() && std::filesystem::is_directory(target, code) ? target : bundled;
}

}  // namespace app
