// The SDL functions the front ends call, taken from the SDL library only
// when one is first called. Linking SDL itself would load it and the sound,
// X11 and Wayland libraries behind it at every start: most of the start-up
// time and memory of a run without a window. When the library cannot be
// loaded, every call fails as SDL's own would (SDL_InitSubSystem answers -1).

#include <SDL.h>
#include <SDL_syswm.h>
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

#define QUOLEX_SDL_ON_DEMAND(ret, name, params, args)                 \
    extern "C" ret name params {                                     \
        using Fn = ret(*) params;                                    \
        static const Fn fn = symbol<Fn>(#name);                      \
        if (fn == nullptr) return unavailable<ret>();                \
        return fn args;                                              \
    }

extern "C" const char* SDL_GetError(void) {
    using Fn = const char* (*)();
    static const Fn fn = symbol<Fn>("SDL_GetError");
    if (fn == nullptr) return "the SDL library (libSDL2-2.0.so.0) could not be loaded";
    return fn();
}

QUOLEX_SDL_ON_DEMAND(int, SDL_InitSubSystem, (Uint32 flags), (flags))
QUOLEX_SDL_ON_DEMAND(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
QUOLEX_SDL_ON_DEMAND(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
QUOLEX_SDL_ON_DEMAND(int, SDL_PollEvent, (SDL_Event * event), (event))
QUOLEX_SDL_ON_DEMAND(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))
QUOLEX_SDL_ON_DEMAND(int, SDL_PushEvent, (SDL_Event * event), (event))
QUOLEX_SDL_ON_DEMAND(void, SDL_FlushEvents, (Uint32 min_type, Uint32 max_type), (min_type, max_type))
QUOLEX_SDL_ON_DEMAND(void, SDL_StopTextInput, (void), ())
QUOLEX_SDL_ON_DEMAND(void, SDL_StartTextInput, (void), ())
QUOLEX_SDL_ON_DEMAND(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info))
QUOLEX_SDL_ON_DEMAND(int, SDL_GetDisplayUsableBounds, (int display_index, SDL_Rect* rect), (display_index, rect))
QUOLEX_SDL_ON_DEMAND(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
QUOLEX_SDL_ON_DEMAND(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))
QUOLEX_SDL_ON_DEMAND(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
QUOLEX_SDL_ON_DEMAND(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
QUOLEX_SDL_ON_DEMAND(int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode mode), (renderer, mode))
QUOLEX_SDL_ON_DEMAND(int, SDL_RenderDrawLine, (SDL_Renderer * renderer, int x1, int y1, int x2, int y2),
                     (renderer, x1, y1, x2, y2))
QUOLEX_SDL_ON_DEMAND(SDL_Keycode, SDL_GetKeyFromScancode, (SDL_Scancode scancode), (scancode))
QUOLEX_SDL_ON_DEMAND(SDL_Window*, SDL_CreateWindow,
                     (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
QUOLEX_SDL_ON_DEMAND(void, SDL_DestroyWindow, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(void, SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h),
                     (window, min_w, min_h))
QUOLEX_SDL_ON_DEMAND(const char*, SDL_GetWindowTitle, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(Uint32, SDL_GetWindowID, (SDL_Window * window), (window))
QUOLEX_SDL_ON_DEMAND(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                     (window, index, flags))
QUOLEX_SDL_ON_DEMAND(void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
QUOLEX_SDL_ON_DEMAND(int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info), (renderer, info))
QUOLEX_SDL_ON_DEMAND(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h))
QUOLEX_SDL_ON_DEMAND(int, SDL_RenderSetLogicalSize, (SDL_Renderer * renderer, int w, int h), (renderer, w, h))
QUOLEX_SDL_ON_DEMAND(int, SDL_RenderSetIntegerScale, (SDL_Renderer * renderer, SDL_bool enable), (renderer, enable))
QUOLEX_SDL_ON_DEMAND(int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                     (renderer, r, g, b, a))
QUOLEX_SDL_ON_DEMAND(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
QUOLEX_SDL_ON_DEMAND(int, SDL_RenderCopy,
                     (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target),
                     (renderer, texture, source, target))
QUOLEX_SDL_ON_DEMAND(void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
QUOLEX_SDL_ON_DEMAND(int, SDL_RenderReadPixels,
                     (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
                     (renderer, rect, format, pixels, pitch))
QUOLEX_SDL_ON_DEMAND(SDL_Texture*, SDL_CreateTexture,
                     (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                     (renderer, format, access, w, h))
QUOLEX_SDL_ON_DEMAND(void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
QUOLEX_SDL_ON_DEMAND(int, SDL_LockTexture, (SDL_Texture * texture, const SDL_Rect* rect, void** pixels, int* pitch),
                     (texture, rect, pixels, pitch))
QUOLEX_SDL_ON_DEMAND(int, SDL_UpdateTexture,
                     (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                     (texture, rect, pixels, pitch))
QUOLEX_SDL_ON_DEMAND(void, SDL_UnlockTexture, (SDL_Texture * texture), (texture))
