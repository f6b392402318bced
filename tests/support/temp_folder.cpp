/*
 * Makes a uniquely named folder and ties its removal to one owner; an empty `path_` means that
 * nothing is owned.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace test_support {

TempFolder::TempFolder(std::string_view stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() { remove(); }

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        // Deletes the folder held so far, which would otherwise be left behind.
        remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void TempFolder::remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    // The error code form keeps a failed deletion from throwing out of the destructor or the
    // noexcept move.
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

}  // namespace test_support
