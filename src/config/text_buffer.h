#pragma once
// The program's one shared text buffer: a command line or title from
// offset 0, and the three pieces of the launcher's own program path.

#include <cstddef>

namespace config {

inline constexpr std::size_t TEXT_BUFFER_SIZE = 258;
inline constexpr std::size_t DRIVE_PIECE_OFFSET = 80;
inline constexpr std::size_t DRIVE_PIECE_SIZE = 3;
inline constexpr std::size_t DIR_PIECE_OFFSET = 83;
inline constexpr std::size_t DIR_PIECE_SIZE = 66;
inline constexpr std::size_t NAME_PIECE_OFFSET = 149;
inline constexpr std::size_t NAME_PIECE_SIZE = 9;

// TEXT_BUFFER_SIZE bytes.
char* text_buffer();

}  // namespace config
