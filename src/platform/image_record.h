#pragma once
// ImageRecord: 16-bit little-endian words 1, 1, width, height, then height
// rows of ceil(width / 8) bytes, bit 7 leftmost, one bit per pixel.

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::size_t IMAGE_HEADER_SIZE = 8;

inline std::size_t image_row_bytes(std::uint16_t width) { return (std::size_t{width} + 7) / 8; }
inline std::size_t image_record_size(std::uint16_t width, std::uint16_t height) {
    return IMAGE_HEADER_SIZE + image_row_bytes(width) * height;
}
inline std::uint16_t image_word(const std::uint8_t* record, int index) {
    return static_cast<std::uint16_t>(record[2 * index] | (record[2 * index + 1] << 8));
}
inline void set_image_word(std::uint8_t* record, int index, std::uint16_t value) {
    record[2 * index] = static_cast<std::uint8_t>(value & 0xFF);
    record[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline std::uint16_t image_width(const std::uint8_t* record) { return image_word(record, 2); }
inline std::uint16_t image_height(const std::uint8_t* record) { return image_word(record, 3); }

}  // namespace platform
