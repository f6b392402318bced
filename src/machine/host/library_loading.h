#pragma once
// What the libraries loaded on first use share: a function taken from the
// opened library by name, and the load made once.

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace machine {

// Sets `fn` to `library`'s function `name`; false, naming what is missing
// in `error`, when it has none.
template <typename Fn>
bool take_symbol(void* library, const char* library_name, const char* name, Fn& fn, std::string& error) {
    void* address = dlsym(library, name);
    if (address == nullptr) {
        error = std::string(library_name) + " has no " + name;
        return false;
    }
    static_assert(sizeof fn == sizeof address);
    std::memcpy(&fn, &address, sizeof fn);
    return true;
}

// Runs `Load` the first time it is called and answers what it answered,
// with its words in `error`, ever after.
template <bool (*Load)(std::string&)>
bool load_once(std::string& error) {
    static std::string load_error;
    static const bool loaded = Load(load_error);
    error = load_error;
    return loaded;
}

}  // namespace machine
