/*
 * Checks the DOS file calls and the text reader and writer built for line-based files, on a
 * TestMachine whose drive is a host folder. The tests put files there or read them back from the
 * host side, and go through DOS handles in between. Limited drive space and read faults come from
 * the machine's configuration, which makes short writes and failing reads happen at an exact byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dos_services.h"
#include "platform/dos_text_file.h"
#include "support/test_machine.h"

namespace {

using namespace platform;
using test_support::TestMachine;

TEST(DosFiles, ReadsAreShortAtTheEndAndSeekMoves) {
    TestMachine tm;
    tm.write_file("DATA.BIN", "0123456789");
    FileHandle file = dos_open_read("C:\\DATA.BIN");
    ASSERT_NE(file, NO_FILE);
    char buffer[8] = {};
    EXPECT_EQ(dos_read(file, buffer, 8), 8);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_EQ(dos_read(file, buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    // At the end of the file a read gives 0, which differs from the -1 of a failed one.
    EXPECT_EQ(dos_read(file, buffer, 8), 0);
    EXPECT_EQ(dos_seek(file, 3, SeekFrom::start), 3);
    // Seeks return the new position: 3 + 2 = 5 here, and 10 - 1 = 9 from the end.
    EXPECT_EQ(dos_seek(file, 2, SeekFrom::current), 5);
    EXPECT_EQ(dos_seek(file, -1, SeekFrom::end), 9);
    EXPECT_EQ(dos_read(file, buffer, 8), 1);
    EXPECT_EQ(buffer[0], '9');
    // A position before the start of the file is refused with -1.
    EXPECT_EQ(dos_seek(file, -20, SeekFrom::start), -1);
    EXPECT_TRUE(dos_close(file));
    EXPECT_FALSE(dos_close(file));
    // A closed handle and NO_FILE both fail with -1 instead of looking like the end of a file.
    EXPECT_EQ(dos_read(file, buffer, 1), -1);
    EXPECT_EQ(dos_read(NO_FILE, buffer, 1), -1);
}

TEST(DosFiles, AFullDriveWritesWhatFitsThenNothing) {
    machine::MachineConfig config;
    config.drive_space = {{'C', 10}};
    TestMachine tm(config);
    FileHandle file = dos_create("C:\\OUT.TXT");
    ASSERT_NE(file, NO_FILE);
    EXPECT_EQ(dos_write(file, "123456", 6), 6);
    // Of the 10 bytes 6 are taken, so 4 of these 6 fit. A full drive is reported through the
    // count, not as an error.
    EXPECT_EQ(dos_write(file, "abcdef", 6), 4);
    EXPECT_EQ(dos_write(file, "xyz", 3), 0);
    dos_close(file);
    EXPECT_EQ(tm.read_file("OUT.TXT"), "123456abcd");
}

TEST(DosFiles, ReadsFailOnceTheFaultyStretchIsReached) {
    machine::MachineConfig config;
    config.read_faults = {{'C', 5}};
    TestMachine tm(config);
    tm.write_file("DATA.BIN", "0123456789");
    FileHandle file = dos_open_read("DATA.BIN");
    ASSERT_NE(file, NO_FILE);
    char buffer[8] = {};
    EXPECT_EQ(dos_read(file, buffer, 3), 3);
    // The fault begins after 5 bytes: 3 are already read, so this read returns the 2 good ones and
    // the next one fails.
    EXPECT_EQ(dos_read(file, buffer, 8), 2);
    EXPECT_EQ(dos_read(file, buffer, 8), -1);
    EXPECT_EQ(dos_read(file, buffer, 8), -1);
    dos_close(file);
}

TEST(DosFiles, OpenFilesAreClosedWhenTheRunEnds) {
    TestMachine tm;
    tm.write_file("A.TXT", "a");
    int opened = 0;
    tm.run([&] {
        // The 40 attempts exceed the handles there are, and none is closed, so the following run
        // depends on the cleanup at the end of this one.
        for (int i = 0; i < 40; ++i) opened += dos_open_read("A.TXT") != NO_FILE;
        return 0;
    });
    EXPECT_EQ(opened, 15);  // handles 5 to 19
    FileHandle again = NO_FILE;
    tm.run([&] {
        again = dos_open_read("A.TXT");
        return 0;
    });
    EXPECT_EQ(again, 5);
}

// Reads every line into "[text]" pieces, with "|end" where at_end was reported.
std::string read_lines(const char* path, std::size_t size) {
    // The "|end" and "|failed" marks keep apart a normal end and a read error that follow the same
    // lines.
    TextReader reader;
    if (!reader.open(path)) return "<not open>";
    std::string out;
    char buffer[64];
    // The limit stops the test from hanging if the reader never reports an end.
    for (int guard = 0; guard < 100; ++guard) {
        LineRead line = reader.read_line(buffer, size);
        if (line.failed) return out + "|failed";
        if (line.length > 0) out += "[" + std::string(buffer, line.length) + "]";
        // The reported length must match where the terminating zero stands.
        EXPECT_EQ(std::string(buffer).size(), line.length);
        if (line.at_end) return out + "|end";
    }
    return out + "|no end";
}

TEST(DosTextFiles, ReaderDropsCarriageReturnsAndStopsAtCtrlZ) {
    TestMachine tm;
    struct Case {
        const char* bytes;
        std::size_t size;
        const char* expected;
    } cases[] = {
        {"one\r\ntwo\r\n", 64, "[one\n][two\n]|end"},
        {"one\r\ntwo", 64, "[one\n][two]|end"},
        {"a\rb\n", 64, "[ab\n]|end"},
        {"one\r\n\x1Atwo\r\n", 64, "[one\n]|end"},
        {"on\x1A", 64, "[on]|end"},
        {"abcdefgh\n", 4, "[abc][def][gh\n]|end"},
        {"abc", 4, "[abc]|end"},
        {"", 64, "|end"},
        {"\n\n", 64, "[\n][\n]|end"},
    };
    // A size of 4 leaves room for 3 characters and the zero, so "abcdefgh\n" arrives as "abc",
    // "def" and "gh\n". Carriage returns vanish even inside a line, and nothing after Ctrl-Z
    // (0x1A) is returned.
    for (const Case& c : cases) {
        tm.write_file("T.TXT", c.bytes);
        EXPECT_EQ(read_lines("C:\\T.TXT", c.size), c.expected) << "bytes: " << c.bytes;
    }
    EXPECT_EQ(read_lines("C:\\NONE.TXT", 64), "<not open>");
}

TEST(DosTextFiles, ReaderReportsAFailingRead) {
    machine::MachineConfig config;
    config.read_faults = {{'C', 4}};
    TestMachine tm(config);
    tm.write_file("T.TXT", "ab\ncdef\n");
    // The 4 good bytes are "ab\n" and "c"; the unfinished second line is reported as failed and
    // its "c" is not shown.
    EXPECT_EQ(read_lines("T.TXT", 64), "[ab\n]|failed");
}

TEST(DosTextFiles, WriterEndsLinesWithCarriageReturnLineFeed) {
    TestMachine tm;
    TextWriter writer;
    ASSERT_TRUE(writer.create("C:\\OUT.BAT"));
    EXPECT_TRUE(writer.write("@ECHO OFF\n"));
    // An explicit length of 6 covers the text up to the "m", with the line feed in the middle
    // turned into two bytes.
    EXPECT_TRUE(writer.write("cd \\\nm", 6));
    std::string many(1000, 'x');
    EXPECT_TRUE(writer.write(many.c_str()));
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(writer.is_open());
    EXPECT_EQ(tm.read_file("OUT.BAT"), "@ECHO OFF\r\ncd \\\r\nm" + many);
}

TEST(DosTextFiles, WriterReportsAFullDisk) {
    machine::MachineConfig config;
    config.drive_space = {{'C', 20}};
    TestMachine tm(config);
    TextWriter small;
    ASSERT_TRUE(small.create("C:\\SMALL.TXT"));
    EXPECT_TRUE(small.write("fits\n"));
    EXPECT_TRUE(small.close());  // 6 bytes

    TextWriter writer;
    ASSERT_TRUE(writer.create("C:\\BIG.TXT"));
    // Each line becomes 12 bytes on disk, 24 in all, while SMALL.TXT has left 20 - 6 = 14. The
    // failure surfaces when close writes the buffer out.
    EXPECT_TRUE(writer.write("0123456789\n0123456789\n"));  // buffered: no failure yet
    EXPECT_FALSE(writer.close());                           // only 14 bytes were left
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(tm.read_file("BIG.TXT").size(), 14u);

    TextWriter later;
    ASSERT_TRUE(later.create("C:\\LATER.TXT"));
    std::string long_text(600, 'y');
    EXPECT_FALSE(later.write(long_text.c_str()));  // the first flush is short
    // The failure sticks: this short text is refused too, and close reports it again.
    EXPECT_FALSE(later.write("more"));
    EXPECT_FALSE(later.close());
}

}  // namespace
