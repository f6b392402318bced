// Only here do libpng's own names stand for its functions.
#include <png.h>

#include <dlfcn.h>

#include <string>

#include "machine/host/libpng_functions.h"
#include "machine/host/library_loading.h"

#define QUOLEX_LIBPNG_POINTER(name) decltype(&::name) quolex_##name = nullptr;
QUOLEX_LIBPNG_FUNCTIONS(QUOLEX_LIBPNG_POINTER)
#undef QUOLEX_LIBPNG_POINTER

namespace machine {
namespace {

// The library's own name only: a development link (libpng16.so) found
// after a broken libpng16.so.16 would hide that it is broken.
constexpr const char* LIBRARY_NAME = "libpng16.so.16";

bool load(std::string& error) {
    void* library = dlopen(LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* said = dlerror();
        error = std::string("libpng could not be loaded (") + (said != nullptr ? said : LIBRARY_NAME) +
                "); it comes with the libpng16-16 package";
        return false;
    }
#define QUOLEX_LIBPNG_TAKE(name) \
    if (!take_symbol(library, "libpng", #name, quolex_##name, error)) return false;
    QUOLEX_LIBPNG_FUNCTIONS(QUOLEX_LIBPNG_TAKE)
#undef QUOLEX_LIBPNG_TAKE
    return true;
}

}  // namespace

bool load_libpng(std::string& error) { return load_once<load>(error); }

}  // namespace machine
