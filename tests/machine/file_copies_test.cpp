// Copies of files the program read whole: given out while the file's stamp
// is the one it had when opened, never for a file read in part, out of
// order, or changed since.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/dos.h"
#include "machine/file_copies.h"
#include "machine/file_stamp.h"
#include "support/host_files.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

machine::FileStamp stamp_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return machine::file_stamp(info);
}

// Written, then waited for until a change in the same tick of the clock is
// no longer possible, as for a file a user wrote before starting the menu.
void write_settled(const fs::path& path, const std::string& bytes) {
    test_support::write_file(path, bytes);
    test_support::wait_until_settled(path);
}

// Reads the file through DOS in pieces of `piece` bytes, `reads` times at most.
void read_file(machine::Dos& dos, const char* path, std::uint16_t piece, int reads) {
    const std::int16_t handle = dos.open_read(path);
    ASSERT_GE(handle, 0) << path;
    char buffer[512];
    for (int i = 0; i < reads; ++i) {
        if (dos.read(handle, buffer, piece) <= 0) break;
    }
    EXPECT_TRUE(dos.close(handle));
}

TEST(FileCopiesTest, AFileReadWholeIsGivenOutUntilItChanges) {
    test_support::TestMachine tm;
    machine::Dos& dos = tm.machine().dos();
    const fs::path file = tm.folder() / "QUOLEX.INI";
    const std::string text = "[MSDOS]\r\nProgram 01=echo p01\r\n" + std::string(700, 'x');
    write_settled(file, text);
    EXPECT_FALSE(dos.read_copy(file).has_value());
    read_file(dos, "C:\\QUOLEX.INI", 100, 100);
    ASSERT_TRUE(dos.read_copy(file).has_value());
    EXPECT_EQ(*dos.read_copy(file), text);
    EXPECT_FALSE(dos.read_copy(tm.folder() / "OTHER.INI").has_value());
    // Changed in place, to the same size: the stamp is no longer the same.
    test_support::write_file(file, std::string(text.size(), 'y'));
    EXPECT_FALSE(dos.read_copy(file).has_value());
}

TEST(FileCopiesTest, NoCopyOfAFileReadInPartOrOutOfOrder) {
    test_support::TestMachine tm;
    machine::Dos& dos = tm.machine().dos();
    const fs::path file = tm.folder() / "DATA.TXT";
    write_settled(file, std::string(1000, 'd'));
    read_file(dos, "C:\\DATA.TXT", 100, 3);
    EXPECT_FALSE(dos.read_copy(file).has_value());

    const std::int16_t handle = dos.open_read("C:\\DATA.TXT");
    ASSERT_GE(handle, 0);
    char buffer[512];
    EXPECT_EQ(dos.seek(handle, 500, 0), 500);
    while (dos.read(handle, buffer, sizeof buffer) > 0) {
    }
    EXPECT_TRUE(dos.close(handle));
    EXPECT_FALSE(dos.read_copy(file).has_value());
}

TEST(FileCopiesTest, AFileJustWrittenOrLargeIsNotCopied) {
    test_support::TempFolder folder;
    const fs::path file = folder / "NEW.TXT";
    test_support::write_file(file, "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Opened in the tick it was written in: a second change could follow
    // in that tick and leave the stamp as it is.
    EXPECT_FALSE(machine::FileCopies::begin(file, info, info.st_ctim).has_value());
    timespec later = info.st_ctim;
    later.tv_sec += 3;
    EXPECT_TRUE(machine::FileCopies::begin(file, info, later).has_value());
    info.st_size = static_cast<off_t>(machine::FileCopies::MAX_FILE_BYTES + 1);
    EXPECT_FALSE(machine::FileCopies::begin(file, info, later).has_value());
}

TEST(FileCopiesTest, TheNewestCopiesAreKept) {
    test_support::TempFolder folder;
    machine::FileCopies copies;
    const int count = static_cast<int>(machine::FileCopies::MAX_FILES) + 1;
    for (int i = 0; i < count; ++i) {
        const fs::path file = folder / ("F" + std::to_string(i));
        test_support::write_file(file, "text " + std::to_string(i));
        copies.keep({file, stamp_of(file), "text " + std::to_string(i)});
    }
    EXPECT_FALSE(copies.find(folder / "F0").has_value());
    for (int i = 1; i < count; ++i) {
        const auto copy = copies.find(folder / ("F" + std::to_string(i)));
        ASSERT_TRUE(copy.has_value()) << i;
        EXPECT_EQ(*copy, "text " + std::to_string(i));
    }
}

}  // namespace
