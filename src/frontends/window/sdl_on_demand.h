/*
 * Declares the replacements in frontends::sdl, then redirects SDL's names to them by macro.
 * <SDL.h> has to come before the macros, so that its own declarations are read under their real
 * names. A call to a function that cannot be looked up returns a failure value chosen by its
 * return type: -1 for int, null for a pointer, zero for the others, nothing for void. Output
 * arguments are then left as they were, so callers set them beforehand.
 */
#pragma once
// SDL's functions as the window calls them, taken from the SDL library when
// one is first called (sdl_on_demand.cpp). They are defined under names of
// our own, in frontends::sdl, so that no symbol of SDL's is defined here: a
// copy of SDL that anything else loads keeps its own functions. The names
// below let the window's code read as SDL's. Include this instead of <SDL.h>.

#include <SDL.h>

// Its header brings in X11's and Wayland's; only window_event_fd.cpp needs it.
struct SDL_SysWMinfo;

namespace frontends::sdl {

// The exception to the null for pointers: it gives a fixed message when SDL is not loaded, so the
// text can be appended to a string at once.
const char* GetError();
// SDL counts the starts of a subsystem, so each success needs its own QuitSubSystem.
// window_display_available pairs the two at once, the window front end in its destructor.
int InitSubSystem(Uint32 flags);
void QuitSubSystem(Uint32 flags);
SDL_bool SetHint(const char* name, const char* value);
int PollEvent(SDL_Event* event);
// With a null event SDL leaves the event in its queue, so a wait can be followed by a PollEvent
// loop that handles it.
int WaitEventTimeout(SDL_Event* event, int timeout);
int PushEvent(SDL_Event* event);
void FlushEvents(Uint32 min_type, Uint32 max_type);
void StopTextInput(void);
void StartTextInput(void);
// The caller fills in info->version before the call, since SDL checks it to know the layout of the
// struct.
SDL_bool GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);
int GetDisplayUsableBounds(int display_index, SDL_Rect* rect);
// Null also when no video driver has been started, so test it before comparing names.
const char* GetCurrentVideoDriver(void);
Uint32 GetWindowFlags(SDL_Window* window);
int SetWindowFullscreen(SDL_Window* window, Uint32 flags);
void SetWindowTitle(SDL_Window* window, const char* title);
// In the window's own units, which on a high-density display can differ from the pixels
// GetRendererOutputSize gives.
void GetWindowSize(SDL_Window* window, int* w, int* h);
void SetWindowSize(SDL_Window* window, int w, int h);
int SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode);
int RenderDrawLine(SDL_Renderer* renderer, int x1, int y1, int x2, int y2);
SDL_Keycode GetKeyFromScancode(SDL_Scancode scancode);
SDL_Window* CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
void DestroyWindow(SDL_Window* window);
void SetWindowMinimumSize(SDL_Window* window, int min_w, int min_h);
void ShowWindow(SDL_Window* window);
const char* GetWindowTitle(SDL_Window* window);
Uint32 GetWindowID(SDL_Window* window);
// An index of -1 takes the first driver that supports the flags.
SDL_Renderer* CreateRenderer(SDL_Window* window, int index, Uint32 flags);
void DestroyRenderer(SDL_Renderer* renderer);
int GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h);
int RenderSetLogicalSize(SDL_Renderer* renderer, int w, int h);
int RenderSetIntegerScale(SDL_Renderer* renderer, SDL_bool enable);
int SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int RenderClear(SDL_Renderer* renderer);
int RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target);
void RenderPresent(SDL_Renderer* renderer);
// Read after drawing and before RenderPresent, which leaves the drawn picture undefined.
int RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch);
// The texture belongs to its renderer: destroy it first, then the renderer, then the window.
SDL_Texture* CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
void DestroyTexture(SDL_Texture* texture);
int LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch);
// `pitch` is in bytes, not pixels: a row of 32-bit pixels takes 4 times its width. A null rect
// means the whole texture.
int UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
void UnlockTexture(SDL_Texture* texture);

}  // namespace frontends::sdl

// A function declared above but not listed here would still be called under SDL's own name, which
// needs SDL linked.
#define SDL_GetError frontends::sdl::GetError
// SDL_syswm.h declares the real function and <SDL.h> does not include it, so a file that needs
// both includes SDL_syswm.h first; otherwise this macro would rewrite that declaration and it
// would not compile.
#define SDL_GetWindowWMInfo frontends::sdl::GetWindowWMInfo
#define SDL_InitSubSystem frontends::sdl::InitSubSystem
#define SDL_QuitSubSystem frontends::sdl::QuitSubSystem
#define SDL_SetHint frontends::sdl::SetHint
#define SDL_PollEvent frontends::sdl::PollEvent
#define SDL_WaitEventTimeout frontends::sdl::WaitEventTimeout
#define SDL_PushEvent frontends::sdl::PushEvent
#define SDL_FlushEvents frontends::sdl::FlushEvents
#define SDL_StopTextInput frontends::sdl::StopTextInput
#define SDL_StartTextInput frontends::sdl::StartTextInput
#define SDL_GetDisplayUsableBounds frontends::sdl::GetDisplayUsableBounds
#define SDL_GetCurrentVideoDriver frontends::sdl::GetCurrentVideoDriver
#define SDL_GetWindowFlags frontends::sdl::GetWindowFlags
#define SDL_SetWindowFullscreen frontends::sdl::SetWindowFullscreen
#define SDL_SetWindowTitle frontends::sdl::SetWindowTitle
#define SDL_GetWindowSize frontends::sdl::GetWindowSize
#define SDL_SetWindowSize frontends::sdl::SetWindowSize
#define SDL_SetRenderDrawBlendMode frontends::sdl::SetRenderDrawBlendMode
#define SDL_RenderDrawLine frontends::sdl::RenderDrawLine
#define SDL_GetKeyFromScancode frontends::sdl::GetKeyFromScancode
#define SDL_CreateWindow frontends::sdl::CreateWindow
#define SDL_DestroyWindow frontends::sdl::DestroyWindow
#define SDL_SetWindowMinimumSize frontends::sdl::SetWindowMinimumSize
#define SDL_ShowWindow frontends::sdl::ShowWindow
#define SDL_GetWindowTitle frontends::sdl::GetWindowTitle
#define SDL_GetWindowID frontends::sdl::GetWindowID
#define SDL_CreateRenderer frontends::sdl::CreateRenderer
#define SDL_DestroyRenderer frontends::sdl::DestroyRenderer
#define SDL_GetRendererOutputSize frontends::sdl::GetRendererOutputSize
#define SDL_RenderSetLogicalSize frontends::sdl::RenderSetLogicalSize
#define SDL_RenderSetIntegerScale frontends::sdl::RenderSetIntegerScale
#define SDL_SetRenderDrawColor frontends::sdl::SetRenderDrawColor
#define SDL_RenderClear frontends::sdl::RenderClear
#define SDL_RenderCopy frontends::sdl::RenderCopy
#define SDL_RenderPresent frontends::sdl::RenderPresent
#define SDL_RenderReadPixels frontends::sdl::RenderReadPixels
#define SDL_CreateTexture frontends::sdl::CreateTexture
#define SDL_DestroyTexture frontends::sdl::DestroyTexture
#define SDL_LockTexture frontends::sdl::LockTexture
#define SDL_UpdateTexture frontends::sdl::UpdateTexture
#define SDL_UnlockTexture frontends::sdl::UnlockTexture
