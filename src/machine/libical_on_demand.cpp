// Only here do libical's own names stand for its functions.
#include <libical/ical.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "machine/libical_functions.h"

#define QUOLEX_LIBICAL_POINTER(name) decltype(&::name) quolex_##name = nullptr;
QUOLEX_LIBICAL_FUNCTIONS(QUOLEX_LIBICAL_POINTER)
#undef QUOLEX_LIBICAL_POINTER

namespace machine {
namespace {

const char* const LIBRARY_NAMES[] = {"libical.so.3", "libical.so"};

template <typename Fn>
bool take_symbol(void* library, const char* name, Fn& fn, std::string& error) {
    void* address = dlsym(library, name);
    if (address == nullptr) {
        error = std::string("libical has no ") + name;
        return false;
    }
    static_assert(sizeof fn == sizeof address);
    std::memcpy(&fn, &address, sizeof fn);
    return true;
}

// One branch for each function the table names: long by the table, not by
// what it does.
// NOLINTNEXTLINE(readability-function-size)
bool load(std::string& error) {
    void* library = nullptr;
    for (const char* name : LIBRARY_NAMES) {
        library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) break;
    }
    if (library == nullptr) {
        const char* said = dlerror();
        error = std::string("libical could not be loaded") + (said != nullptr ? std::string(": ") + said : "");
        return false;
    }
#define QUOLEX_LIBICAL_TAKE(name) \
    if (!take_symbol(library, #name, quolex_##name, error)) return false;
    QUOLEX_LIBICAL_FUNCTIONS(QUOLEX_LIBICAL_TAKE)
#undef QUOLEX_LIBICAL_TAKE
    return true;
}

}  // namespace

bool load_libical(std::string& error) {
    static std::string load_error;
    static const bool loaded = load(load_error);
    error = load_error;
    return loaded;
}

}  // namespace machine
