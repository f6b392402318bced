#pragma once
// Cutting a DOS path into drive, directory and file name, each into a
// buffer of fixed size.

#include <cstddef>

#include "config/text_buffer.h"

namespace launch {

inline constexpr std::size_t DRIVE_PIECE_SIZE = config::DRIVE_PIECE_SIZE;  // "C:" and NUL
inline constexpr std::size_t DIR_PIECE_SIZE = config::DIR_PIECE_SIZE;      // "\DIR\SUB\" and NUL
inline constexpr std::size_t NAME_PIECE_SIZE = config::NAME_PIECE_SIZE;    // eight characters and NUL

struct PathPieceBuffers {
    char* drive = nullptr;  // DRIVE_PIECE_SIZE bytes
    char* dir = nullptr;    // DIR_PIECE_SIZE bytes
    char* name = nullptr;   // NAME_PIECE_SIZE bytes
};

struct PathPiecesFound {
    bool drive = false;
    bool dir = false;
    bool name = false;
};

// Every buffer is always NUL-terminated. A directory too long for its buffer
// is not a directory DOS could have made current, so it counts as absent
// (its buffer stays empty); a longer file name is cut to eight characters.
PathPiecesFound split_path(const char* path, const PathPieceBuffers& pieces);

}  // namespace launch
