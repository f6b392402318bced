// The SDL functions the front ends call, taken from the SDL library only
// when one is first called. Linking SDL itself would load it and the sound,
// X11 and Wayland libraries behind it at every start: most of the start-up
// time and memory of a run without a window. When the library cannot be
// loaded, every call fails as SDL's own would (SDL_InitSubSystem answers -1).

// Before the header, whose names stand for ours.
#include <SDL_syswm.h>

#include "frontends/window/sdl_on_demand.h"

#include <dlfcn.h>

#include <cstring>
#include <type_traits>

namespace {

const char* const LIBRARY_NAMES[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

void* library() {
    static void* handle = [] {
        for (const char* name : LIBRARY_NAMES) {
            if (void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return h;
        }
        return static_cast<void*>(nullptr);
    }();
    return handle;
}

template <typename Fn>
Fn symbol(const char* name) {
    void* lib = library();
    void* address = lib != nullptr ? dlsym(lib, name) : nullptr;
    Fn fn = nullptr;
    static_assert(sizeof fn == sizeof address);
    std::memcpy(&fn, &address, sizeof fn);
    return fn;
}

template <typename T>
T unavailable() {
    if constexpr (std::is_void_v<T>) {
        return;
    } else if constexpr (std::is_pointer_v<T>) {
        return nullptr;
    } else if constexpr (std::is_same_v<T, int>) {
        return -1;
    } else {
        return T{};
    }
}

}  // namespace

// Each function looks its namesake up once; the macros of the header have
// made the SDL_ names stand for ours, hence the name in a string. A new
// function goes here without its SDL_ prefix, and into sdl_on_demand.h as a
// declaration and a #define. `ret` is a type, which parentheses would not
// leave one.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QUOLEX_SDL_ON_DEMAND(ret, name, params, args)  \
    ret frontends::sdl::name params {                  \
        using Fn = ret(*) params;                      \
        static const Fn fn = symbol<Fn>("SDL_" #name); \
        if (fn == nullptr) return unavailable<ret>();  \
        return fn args;                                \
    }
// NOLINTEND(bugprone-macro-parentheses)

const char* frontends::sdl::GetError() {
    using Fn = const char* (*)();
    static const Fn fn = symbol<Fn>("SDL_GetError");
    if (fn == nullptr) return "the SDL library (libSDL2-2.0.so.0) could not be loaded";
    return fn();
}

QUOLEX_SDL_ON_DEMAND(int, InitSubSystem, (Uint32 flags), (flags))
QUOLEX_SDL_ON_DEMAND(void, QuitSubSystem, (Uint32 flags), (flags))
QUOLEX_SDL_ON_DEMAND(SDL_bool, SetHint, (const char* name, const char* value), (name, value))
QUOLEX_SDL_ON_DEMAND(int, PollEvent, (SDL_Event * event), (event))
QUOLEX_SDL_ON_DEMAND(int, WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))
QUOLEX_SDL_ON_DEMAND(int, PushEvent, (SDL_Event * event), (event))
QUOLEX_SDL_ON_DEMAND(void, FlushEvents, (Uint32 min_type, Uint32 max_type), (min_type, max_type))
QUOLEX_SDL_ON_DEMAND(void, StopTextInput, (void), ())
QUOLEX_SDL_ON_DEMAND(void, StartTextInput, (void), ())
QUOLEX_SDL_ON_DEMAND(SDL_bool, GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info))
QUOLEX_SDL_ON_DEMAND(int, GetDisplayUsableBounds, (int display_index, SDL_Rect* rect), (display_index, rect))
QUOLEX_SDL_ON_DEMAND(const char*, GetCurrentVideoDriver, (void), ())
QUOLEX_SDL_ON_DEMAND(Uint32, GetWindowFlags, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(int, SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
QUOLEX_SDL_ON_DEMAND(void, SetWindowTitle, (SDL_Window * window, const char* title), (window, title))
QUOLEX_SDL_ON_DEMAND(void, GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
QUOLEX_SDL_ON_DEMAND(void, SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
QUOLEX_SDL_ON_DEMAND(int, SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode mode), (renderer, mode))
QUOLEX_SDL_ON_DEMAND(int, RenderDrawLine, (SDL_Renderer * renderer, int x1, int y1, int x2, int y2),
                     (renderer, x1, y1, x2, y2))
QUOLEX_SDL_ON_DEMAND(SDL_Keycode, GetKeyFromScancode, (SDL_Scancode scancode), (scancode))
QUOLEX_SDL_ON_DEMAND(SDL_Window*, CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                     (title, x, y, w, h, flags))
QUOLEX_SDL_ON_DEMAND(void, DestroyWindow, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(void, SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h), (window, min_w, min_h))
QUOLEX_SDL_ON_DEMAND(void, ShowWindow, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(const char*, GetWindowTitle, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(Uint32, GetWindowID, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(SDL_Renderer*, CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                     (window, index, flags))
QUOLEX_SDL_ON_DEMAND(void, DestroyRenderer, (SDL_Renderer * renderer), (renderer))
QUOLEX_SDL_ON_DEMAND(int, GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h))
QUOLEX_SDL_ON_DEMAND(int, RenderSetLogicalSize, (SDL_Renderer * renderer, int w, int h), (renderer, w, h))
QUOLEX_SDL_ON_DEMAND(int, RenderSetIntegerScale, (SDL_Renderer * renderer, SDL_bool enable), (renderer, enable))
QUOLEX_SDL_ON_DEMAND(int, SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                     (renderer, r, g, b, a))
QUOLEX_SDL_ON_DEMAND(int, RenderClear, (SDL_Renderer * renderer), (renderer))
QUOLEX_SDL_ON_DEMAND(int, RenderCopy,
                     (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target),
                     (renderer, texture, source, target))
QUOLEX_SDL_ON_DEMAND(void, RenderPresent, (SDL_Renderer * renderer), (renderer))
QUOLEX_SDL_ON_DEMAND(int, RenderReadPixels,
                     (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
                     (renderer, rect, format, pixels, pitch))
QUOLEX_SDL_ON_DEMAND(SDL_Texture*, CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                     (renderer, format, access, w, h))
QUOLEX_SDL_ON_DEMAND(void, DestroyTexture, (SDL_Texture * texture), (texture))
QUOLEX_SDL_ON_DEMAND(int, LockTexture, (SDL_Texture * texture, const SDL_Rect* rect, void** pixels, int* pitch),
                     (texture, rect, pixels, pitch))
QUOLEX_SDL_ON_DEMAND(int, UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                     (texture, rect, pixels, pitch))
QUOLEX_SDL_ON_DEMAND(void, UnlockTexture, (SDL_Texture * texture), (texture))
