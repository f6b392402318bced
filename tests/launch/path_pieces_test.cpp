/*
 * Checks how a program path is split into drive, directory and name, each written to a buffer of
 * fixed size. Every case is split into fresh buffers edged with guard bytes, then the found flags,
 * the texts and the guards are compared. That way a piece that is cut or dropped for its length
 * also proves that nothing was written outside its buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launch/path_pieces.h"

namespace {

// The flags tell whether a piece was found; a piece that was not is expected as an empty string.
struct PathCase {
    const char* path;
    bool drive;
    bool dir;
    bool name;
    const char* drive_piece;
    const char* dir_piece;
    const char* name_piece;
};

// 72 characters with the backslashes, 7 more than the longest that fits.
const std::string long_dir = "\\" + std::string(70, 'D') + "\\";
const std::string longest_dir = "\\" + std::string(63, 'D') + "\\";  // 65 characters: just fits

// Each piece sits between guard bytes, so a write past its size shows.
struct GuardedPieces {
    static constexpr char GUARD = '#';
    // Two bytes more than the piece size: one guard in front and one behind.
    char drive[launch::DRIVE_PIECE_SIZE + 2];
    char dir[launch::DIR_PIECE_SIZE + 2];
    char name[launch::NAME_PIECE_SIZE + 2];

    GuardedPieces() {
        std::memset(drive, GUARD, sizeof drive);
        std::memset(dir, GUARD, sizeof dir);
        std::memset(name, GUARD, sizeof name);
    }
    // Skips the front guard, so the splitter sees exactly the declared size of each buffer.
    launch::PathPieceBuffers buffers() { return {drive + 1, dir + 1, name + 1}; }
    bool guards_intact() const {
        return drive[0] == GUARD && drive[sizeof drive - 1] == GUARD && dir[0] == GUARD &&
               dir[sizeof dir - 1] == GUARD && name[0] == GUARD && name[sizeof name - 1] == GUARD;
    }
};

TEST(PathPieces, SplitsDriveDirectoryAndNameWithinTheirSizes) {
    const std::string overlong_path = "C:" + long_dir + "QUOLEX.EXE";
    const std::string longest_path = "C:" + longest_dir + "Q.EXE";
    // Pieces that are too long are treated differently: a directory is dropped whole and reported
    // as not found, while a name is cut to 8 characters and still found, as AVERYLONGPROGRAMNAME
    // becomes AVERYLON. The two long paths are held in strings above because the cases keep only
    // pointers.
    const PathCase cases[] = {
        {"C:\\QUOLEX.EXE", true, true, true, "C:", "\\", "QUOLEX"},
        {"D:\\TOOLS\\MENU\\QUOLEX.EXE", true, true, true, "D:", "\\TOOLS\\MENU\\", "QUOLEX"},
        {"C:/UTIL/Q.EXE", true, true, true, "C:", "/UTIL/", "Q"},
        {"QUOLEX.EXE", false, false, true, "", "", "QUOLEX"},
        {"BIN\\QUOLEX", false, true, true, "", "BIN\\", "QUOLEX"},
        {"C:QUOLEX.EXE", true, false, true, "C:", "", "QUOLEX"},
        {"C:\\TOOLS\\", true, true, false, "C:", "\\TOOLS\\", ""},
        {"", false, false, false, "", "", ""},
        {"C:\\AVERYLONGPROGRAMNAME.EXE", true, true, true, "C:", "\\", "AVERYLON"},
        {overlong_path.c_str(), true, false, true, "C:", "", "QUOLEX"},
        {longest_path.c_str(), true, true, true, "C:", longest_dir.c_str(), "Q"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string("path \"") + c.path + "\"");
        GuardedPieces pieces;
        const launch::PathPiecesFound found = launch::split_path(c.path, pieces.buffers());
        EXPECT_EQ(found.drive, c.drive);
        EXPECT_EQ(found.dir, c.dir);
        EXPECT_EQ(found.name, c.name);
        EXPECT_STREQ(pieces.drive + 1, c.drive_piece);
        EXPECT_STREQ(pieces.dir + 1, c.dir_piece);
        EXPECT_STREQ(pieces.name + 1, c.name_piece);
        EXPECT_TRUE(pieces.guards_intact());
    }
}

}  // namespace
