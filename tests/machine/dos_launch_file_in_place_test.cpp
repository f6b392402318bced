/*
 * Creates files through DOS over ones that already exist and tells by inode whether the old file
 * was written in place or a new one took its name. A launch file with a single name keeps its
 * inode; one with a second hard link, or a file the config does not list, gets a new one. The
 * tests prepare the files on the host side and close the DOS handle before they read the result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "machine/dos.h"
#include "machine/machine_config.h"
#include "support/host_files.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

machine::MachineConfig launching_config() {
    machine::MachineConfig config;
    config.launch_files = {"C:\\-1.BAT"};
    return config;
}

// ASSERT macros need a void function, so a failed stat is only recorded here and the zeroed struct
// gives 0.
ino_t inode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// The count given to write is 16 bits wide, so text must stay within 65535 bytes; the longest here
// is 5013.
std::int32_t write_text(machine::Dos& dos, std::int16_t handle, const std::string& text) {
    return dos.write(handle, text.data(), static_cast<std::uint16_t>(text.size()));
}

struct OverCase {
    const char* name;
    std::string old_text;
    std::string new_text;
};

TEST(DosLaunchFileInPlaceTest, ALaunchFileOfOursIsWrittenOverInPlaceAndHoldsOnlyTheNewText) {
    // In the shorter and empty cases, old bytes would show after the new text if the file were not
    // cut.
    const OverCase cases[] = {
        {"shorter", std::string(300, 'o') + "\r\n", "@ECHO OFF\r\nECHO p03\r\n"},
        {"longer", "@ECHO OFF\r\n", "@ECHO OFF\r\n" + std::string(5000, 'n') + "\r\n"},
        {"empty", "@ECHO OFF\r\nECHO p01\r\n", ""},
    };
    for (const OverCase& c : cases) {
        test_support::TestMachine tm(launching_config());
        tm.write_file("-1.BAT", c.old_text);
        const ino_t before = inode_of(tm.folder() / "-1.BAT");
        machine::Dos& dos = tm.machine().dos();
        const std::int16_t handle = dos.create("C:\\-1.BAT");
        ASSERT_GE(handle, 0) << c.name;
        EXPECT_EQ(write_text(dos, handle, c.new_text), static_cast<std::int32_t>(c.new_text.size())) << c.name;
        EXPECT_TRUE(dos.close(handle)) << c.name;
        EXPECT_EQ(tm.read_file("-1.BAT"), c.new_text) << c.name;
        EXPECT_EQ(inode_of(tm.folder() / "-1.BAT"), before) << c.name;
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(tm.folder())) ++entries;
        EXPECT_EQ(entries, 1) << c.name << ": nothing is left beside the launch file";
    }
}

TEST(DosLaunchFileInPlaceTest, SeeksInALaunchFileWrittenOverCountFromTheNewTextsEnd) {
    test_support::TestMachine tm(launching_config());
    tm.write_file("-1.BAT", std::string(100, 'o'));
    machine::Dos& dos = tm.machine().dos();
    const std::int16_t handle = dos.create("C:\\-1.BAT");
    ASSERT_GE(handle, 0);
    ASSERT_EQ(write_text(dos, handle, "ABCDEF"), 6);
    EXPECT_EQ(dos.seek(handle, 0, 2), 6) << "the end is the new text's, not the old file's";
    // Two back from 6 is 4, so XY goes over EF and the position is 6 again.
    EXPECT_EQ(dos.seek(handle, -2, 1), 4);
    ASSERT_EQ(write_text(dos, handle, "XY"), 2);
    EXPECT_EQ(dos.seek(handle, -1, 0), -1) << "before the start";
    EXPECT_EQ(dos.seek(handle, 8, 0), 8);
    // Written at 8 in a 6-byte text, Z leaves bytes 6 and 7 to be read as zeros, not as the old
    // file's text.
    ASSERT_EQ(write_text(dos, handle, "Z"), 1);
    EXPECT_TRUE(dos.close(handle));
    // The explicit length of 9 keeps the zeros, at which a plain literal would end.
    EXPECT_EQ(tm.read_file("-1.BAT"), std::string("ABCDXY\0\0Z", 9));
}

TEST(DosLaunchFileInPlaceTest, ALaunchFileWithAnotherNameOrAnyOtherFileIsReplacedAndTheOtherNameKeepsItsText) {
    test_support::TestMachine tm(launching_config());
    tm.write_file("-1.BAT", "OLD\r\n");
    tm.write_file("OTHER.BAT", "OLD OTHER\r\n");
    const fs::path outside = tm.folder() / "KEPT" / "ELSEWHERE.TXT";
    fs::create_directories(outside.parent_path());
    // Both names share one inode, so writing in place through -1.BAT would change this text too.
    fs::create_hard_link(tm.folder() / "-1.BAT", outside);
    const ino_t launch_before = inode_of(tm.folder() / "-1.BAT");
    const ino_t other_before = inode_of(tm.folder() / "OTHER.BAT");

    machine::Dos& dos = tm.machine().dos();
    for (const char* path : {"C:\\-1.BAT", "C:\\OTHER.BAT"}) {
        const std::int16_t handle = dos.create(path);
        ASSERT_GE(handle, 0) << path;
        ASSERT_EQ(write_text(dos, handle, "NEW\r\n"), 5) << path;
        EXPECT_TRUE(dos.close(handle)) << path;
    }
    EXPECT_EQ(tm.read_file("-1.BAT"), "NEW\r\n");
    EXPECT_EQ(tm.read_file("OTHER.BAT"), "NEW\r\n");
    EXPECT_EQ(test_support::read_file(outside), "OLD\r\n") << "a hard link's other name is not written through";
    EXPECT_NE(inode_of(tm.folder() / "-1.BAT"), launch_before);
    EXPECT_NE(inode_of(tm.folder() / "OTHER.BAT"), other_before);
}

}  // namespace
