/*
 * Splits a path into pieces: a drive prefix is taken first, the last separator then divides
 * directory from name, and the extension is dropped.
 */
#include "launch/path_pieces.h"

#include <cstring>

#include "launch/text_chars.h"

namespace launch {

PathPiecesFound split_path(const char* path, const PathPieceBuffers& pieces) {
    PathPiecesFound found;
    pieces.drive[0] = '\0';
    pieces.dir[0] = '\0';
    pieces.name[0] = '\0';
    if (path == nullptr) return found;

    const char* rest = path;
    if (rest[0] != '\0' && rest[1] == ':') {
        pieces.drive[0] = rest[0];
        pieces.drive[1] = ':';
        pieces.drive[2] = '\0';
        found.drive = true;
        rest += 2;
    }

    const char* file = rest;
    for (const char* p = rest; *p != '\0'; ++p) {
        if (is_path_separator(*p)) file = p + 1;
    }
    // The directory keeps its last separator: "C:\APPS\M.EXE" gives "\APPS\", length 6, and the
    // name "M".
    const std::size_t dir_length = static_cast<std::size_t>(file - rest);
    if (dir_length > 0 && dir_length < DIR_PIECE_SIZE) {
        std::memcpy(pieces.dir, rest, dir_length);
        pieces.dir[dir_length] = '\0';
        found.dir = true;
    }

    // The search starts at the file name, so a dot in a directory is not taken for an extension;
    // ".CFG" leaves no name.
    const char* dot = std::strrchr(file, '.');
    std::size_t name_length = dot != nullptr ? static_cast<std::size_t>(dot - file) : std::strlen(file);
    if (name_length > 0) {
        if (name_length > NAME_PIECE_SIZE - 1) name_length = NAME_PIECE_SIZE - 1;
        std::memcpy(pieces.name, file, name_length);
        pieces.name[name_length] = '\0';
        found.name = true;
    }
    return found;
}

}  // namespace launch
