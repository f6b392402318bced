// Only here do libpng's own names stand for its functions.
#include <png.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "machine/host/libpng_functions.h"

#define QUOLEX_LIBPNG_POINTER(name) decltype(&::name) quolex_##name = nullptr;
QUOLEX_LIBPNG_FUNCTIONS(QUOLEX_LIBPNG_POINTER)
#undef QUOLEX_LIBPNG_POINTER

namespace machine {
namespace {

// The library's own name only: a development link (libpng16.so) found
// after a broken libpng16.so.16 would hide that it is broken.
constexpr const char* LIBRARY_NAME = "libpng16.so.16";

template <typename Fn>
bool take_symbol(void* library, const char* name, Fn& fn, std::string& error) {
    void* address = dlsym(library, name);
    if (address == nullptr) {
        error = std::string("libpng has no ") + name;
        return false;
    }
    static_assert(sizeof fn == sizeof address);
    std::memcpy(&fn, &address, sizeof fn);
    return true;
}

bool load(std::string& error) {
    void* library = dlopen(LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* said = dlerror();
        error = std::string("libpng could not be loaded (") + (said != nullptr ? said : LIBRARY_NAME) +
                "); it comes with the libpng16-16 package";
        return false;
    }
#define QUOLEX_LIBPNG_TAKE(name) \
    if (!take_symbol(library, #name, quolex_##name, error)) return false;
    QUOLEX_LIBPNG_FUNCTIONS(QUOLEX_LIBPNG_TAKE)
#undef QUOLEX_LIBPNG_TAKE
    return true;
}

}  // namespace

bool load_libpng(std::string& error) {
    static std::string load_error;
    static const bool loaded = load(load_error);
    error = load_error;
    return loaded;
}

}  // namespace machine
