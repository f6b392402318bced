#pragma once
// libpng for the PNG writers (screenshots, the window's snapshots, the
// icon), loaded only when a PNG is first written: linking it would load it
// and the maths library behind it at every start, though most runs write
// no PNG. Sources that write PNGs include this header instead of <png.h>;
// the names of libpng's functions then stand for pointers that
// load_libpng() fills.

#include <png.h>

#include <string>

#include "machine/host/libpng_functions.h"

namespace machine {

// Loads libpng the first time it is called; false, with the loader's words
// in `error`, when it cannot be loaded. Nothing of libpng may be called
// before it answered true.
bool load_libpng(std::string& error);

}  // namespace machine

#define QUOLEX_LIBPNG_POINTER(name) extern decltype(&::name) quolex_##name;
QUOLEX_LIBPNG_FUNCTIONS(QUOLEX_LIBPNG_POINTER)
#undef QUOLEX_LIBPNG_POINTER

#define png_create_info_struct quolex_png_create_info_struct
#define png_create_write_struct quolex_png_create_write_struct
#define png_destroy_write_struct quolex_png_destroy_write_struct
#define png_init_io quolex_png_init_io
#define png_set_IHDR quolex_png_set_IHDR
#define png_set_PLTE quolex_png_set_PLTE
#define png_set_longjmp_fn quolex_png_set_longjmp_fn
#define png_write_end quolex_png_write_end
#define png_write_info quolex_png_write_info
#define png_write_row quolex_png_write_row
