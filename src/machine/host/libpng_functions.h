#pragma once
// The libpng functions the PNG writers call, by name, for
// libpng_on_demand.h and its loader.

// clang-format off
#define QUOLEX_LIBPNG_FUNCTIONS(X) \
    X(png_create_info_struct) \
    X(png_create_write_struct) \
    X(png_destroy_write_struct) \
    X(png_init_io) \
    X(png_set_IHDR) \
    X(png_set_PLTE) \
    X(png_set_longjmp_fn) \
    X(png_write_end) \
    X(png_write_info) \
    X(png_write_row)
// clang-format on
