// Only here do libical's own names stand for its functions.
#include <libical/ical.h>

#include <dlfcn.h>

#include <string>

#include "machine/host/library_loading.h"
#include "machine/libical_functions.h"

#define QUOLEX_LIBICAL_POINTER(name) decltype(&::name) quolex_##name = nullptr;
QUOLEX_LIBICAL_FUNCTIONS(QUOLEX_LIBICAL_POINTER)
#undef QUOLEX_LIBICAL_POINTER

namespace machine {
namespace {

const char* const LIBRARY_NAMES[] = {"libical.so.3", "libical.so"};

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
    if (!take_symbol(library, "libical", #name, quolex_##name, error)) return false;
    QUOLEX_LIBICAL_FUNCTIONS(QUOLEX_LIBICAL_TAKE)
#undef QUOLEX_LIBICAL_TAKE
    return true;
}

}  // namespace

bool load_libical(std::string& error) { return load_once<load>(error); }

}  // namespace machine
