#pragma once
// Loading a monochrome PCX picture (one plane, one bit per pixel) into an
// ImageRecord.

#include <cstdint>

namespace platform {

inline constexpr std::uint16_t PCX_HEADER_SIZE = 128;

// A new ImageRecord from program memory, owned by the caller (program_free),
// or nullptr: no file, a short header, dimensions that make no picture, no
// memory, or a run count of 0. With `as_stored` 0 every byte is inverted.
// Each stored line of BytesPerLine bytes is cut to the record's row length;
// a row its line does not fill, and data missing at the end of the file,
// hold 0 (0xFF when inverting).
std::uint8_t* load_pcx_image(const char* path, int as_stored);

}  // namespace platform
