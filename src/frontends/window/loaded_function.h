#pragma once
// A function of a library that SDL has already loaded (X11's, Wayland's),
// looked up without ever loading the library itself.

#include <dlfcn.h>

#include <cstring>

namespace frontends {

template <typename Fn>
Fn loaded_function(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    void* address = dlsym(handle, name);
    dlclose(handle);
    Fn fn = nullptr;
    static_assert(sizeof fn == sizeof address);
    std::memcpy(&fn, &address, sizeof fn);
    return fn;
}

}  // namespace frontends
