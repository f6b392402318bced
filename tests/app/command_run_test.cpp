#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;
using test_support::QuolexRun;
using test_support::QuolexRunOptions;
using test_support::run_quolex;

std::uint32_t big_endian_32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended, which would set all the
    // higher bits. The bytes 00 00 02 80 give 2 * 256 + 128 = 640. The caller makes sure that four
    // bytes exist from `at` on.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The pixel rows of a P4 file: "P4", white space, width, height, one white
// space, then rows of whole bytes. Empty when the header is not that.
std::string pbm_pixels(const std::string& file, int& width, int& height) {
    width = height = 0;
    if (file.size() < 3 || file.compare(0, 2, "P4") != 0) return {};
    std::size_t at = 2;
    auto number = [&]() {
        while (at < file.size() && std::isspace(static_cast<unsigned char>(file[at]))) ++at;
        int value = 0;
        while (at < file.size() && std::isdigit(static_cast<unsigned char>(file[at])))
            value = value * 10 + (file[at++] - '0');
        return value;
    };
    width = number();
    height = number();
    ++at;
    return at <= file.size() ? file.substr(at) : std::string();
}

int dark_pixels(const std::string& rows) {
    int count = 0;
    for (char byte : rows) {
        // In a P4 file a set bit is a black pixel, eight to a byte: 0xA1 adds 3 to the count.
        for (int bit = 0; bit < 8; ++bit) count += (static_cast<unsigned char>(byte) >> bit) & 1;
    }
    return count;
}

// A run on a C: drive of its own (a copy of the demo drive), in a scratch folder.
class QuolexRunTest : public ::testing::Test {
protected:
    QuolexRun run(std::vector<std::string> args, const QuolexRunOptions& options = {}) {
        args.insert(args.begin(), {"--drive", "C=" + drive_c_.string(), "--clock", "2024-06-23 13:05:00"});
        return run_quolex(args, options);
    }

    // GoogleTest builds a new fixture for each test, so files written to the folder or the drive
    // by one test are not seen by the next.
    test_support::TempFolder scratch_{"quolex-app"};
    test_support::DriveFolder drive_c_ = test_support::DriveFolder::demo_copy();
};

TEST_F(QuolexRunTest, ScreenshotAsPbmIsA640By200P4File) {
    fs::path shot = scratch_ / "s.pbm";
    QuolexRun result = run({"--once", "--display", "none", "--screenshot", shot.string()});
    EXPECT_EQ(result.exit_status, 124) << result.err;
    int width = 0;
    int height = 0;
    std::string rows = pbm_pixels(read_file(shot), width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 200);
    // One bit per pixel makes 640 / 8 = 80 bytes a row, 16000 bytes for 200 rows.
    ASSERT_EQ(rows.size(), 80u * 200u);
    // The menu was on the screen when the keys ran out, not a blank one.
    EXPECT_GT(dark_pixels(rows), 1000);
}

TEST_F(QuolexRunTest, ScreenshotAsPngHasTheSignatureAndA640By200Header) {
    fs::path shot = scratch_ / "s.png";
    QuolexRun result = run({"--once", "--display", "none", "--screenshot", shot.string()});
    EXPECT_EQ(result.exit_status, 124) << result.err;
    std::string png = read_file(shot);
    // The 8-byte signature plus a whole IHDR chunk: 4 bytes of length, 4 of type, 13 of data and 4
    // of checksum. The test stops here on a shorter file because the reads below do no bounds
    // check.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(big_endian_32(png, 8), 13u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The header's data starts at 8 + 4 + 4 = 16 with the width, and the height follows at 20.
    EXPECT_EQ(big_endian_32(png, 16), 640u);
    EXPECT_EQ(big_endian_32(png, 20), 200u);
}

TEST_F(QuolexRunTest, AScriptThatRunsOutGives124AfterItsKeysAndShots) {
    fs::path early = scratch_ / "early.pbm";
    fs::path last = scratch_ / "last.pbm";
    QuolexRun result =
        run({"--keys", "wait:0.5 shot:" + early.string() + " Down Right", "--screenshot", last.string()});
    EXPECT_EQ(result.exit_status, 124) << result.err;
    int width = 0;
    int height = 0;
    std::string early_rows = pbm_pixels(read_file(early), width, height);
    EXPECT_EQ(early_rows.size(), 16000u);
    std::string last_rows = pbm_pixels(read_file(last), width, height);
    EXPECT_EQ(last_rows.size(), 16000u);
    // The sub-menu opened after the first shot, so the screens differ.
    EXPECT_NE(early_rows, last_rows);
}

// A shot: that cannot be written ends the run there with status 2, as
// --screenshot does; the "g" after it (a launch) is never typed. The same
// in the window, which plays key scripts too (on SDL's dummy driver here).
TEST_F(QuolexRunTest, ShotThatCannotBeWrittenEndsTheRunWithStatus2) {
    fs::path nowhere = scratch_ / "no-such-folder" / "s.png";
    QuolexRunOptions window;
    window.environment = {
        {"SDL_VIDEODRIVER", "dummy"},
        {"DISPLAY", ":0"},
        {"LSAN_OPTIONS", "suppressions=" QUOLEX_SOURCE_DIR "/tests/support/lsan_system_libraries.supp"}};
    for (const char* display : {"none", "window"}) {
        fs::remove(drive_c_ / "-1.BAT");
        QuolexRun result = run({"--once", "--display", display, "--keys", "wait:0.2 shot:" + nowhere.string() + " g"},
                               std::string(display) == "window" ? window : QuolexRunOptions{});
        EXPECT_EQ(result.exit_status, 2) << display << ": " << result.err;
        EXPECT_NE(result.err.find("shot:" + nowhere.string()), std::string::npos) << display << ": " << result.err;
        EXPECT_FALSE(fs::exists(drive_c_ / "-1.BAT")) << display;
    }
}

TEST_F(QuolexRunTest, OnceExitsWithTheProgramsOwnStatus) {
    QuolexRun left = run({"--once", "--keys", "Esc"});
    EXPECT_EQ(left.exit_status, 0) << left.err;
    EXPECT_FALSE(left.out.empty()) << "leaving in plain DOS mode writes the banner";

    QuolexRun launched = run({"--once", "--keys", "g"});
    // A launch from plain DOS ends with 51, and one under the sysmgr host below with 52.
    EXPECT_EQ(launched.exit_status, 51) << launched.err;
    std::string batch = read_file(drive_c_ / "-1.BAT");
    EXPECT_NE(batch.find("ECHO Hello, World!"), std::string::npos) << batch;

    QuolexRun sysmgr = run({"--once", "--host", "sysmgr", "--keys", "Enter"});
    EXPECT_EQ(sysmgr.exit_status, 52) << sysmgr.err;

    fs::create_directory(scratch_ / "empty");
    // Not through run(), which would map C: to the demo drive as well, and a second mapping of the
    // same letter is refused.
    QuolexRun missing = run_quolex({"--drive", "C=" + (scratch_ / "empty").string(), "--once", "--keys", "Enter"});
    EXPECT_EQ(missing.exit_status, 1) << missing.err;
}

TEST_F(QuolexRunTest, KeyScriptsComeFromFilesAndStandardInput) {
    // Line ends separate the keys just as spaces do.
    write_file(scratch_ / "keys.txt", "wait:0.2\nEsc\n");
    QuolexRun from_file = run({"--once", "--keys-file", (scratch_ / "keys.txt").string()});
    EXPECT_EQ(from_file.exit_status, 0) << from_file.err;

    QuolexRunOptions piped;
    piped.stdin_text = "  g  ";
    QuolexRun from_stdin = run({"--once", "--keys-file", "-"}, piped);
    EXPECT_EQ(from_stdin.exit_status, 51) << from_stdin.err;

    // Esc alone would leave with status 0. Getting 2 shows that the whole script is checked before
    // its first key is played.
    piped.stdin_text = "Esc Nope";
    QuolexRun refused = run({"--once", "--keys-file", "-"}, piped);
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_NE(refused.err.find("Nope"), std::string::npos) << refused.err;
}

TEST_F(QuolexRunTest, ProgramArgumentsFollowTheDoubleDash) {
    // Drive list "b" only: the file is found nowhere.
    QuolexRun result = run({"--once", "--keys", "Enter", "--", "b"});
    EXPECT_EQ(result.exit_status, 1) << result.err;
}

TEST_F(QuolexRunTest, DefaultDriveIsAPerUserCopyOfTheDemoDrive) {
    fs::path data_home = scratch_ / "data";
    QuolexRunOptions options;
    // Points the per-user data folder into the scratch folder, so the test neither reads nor
    // changes the real one.
    options.environment = {{"XDG_DATA_HOME", data_home.string()}};
    fs::path bundled = fs::path(QUOLEX_SOURCE_DIR) / "demo";
    fs::path copy = data_home / "quolex" / "drive-c";

    QuolexRun first = run_quolex({"--once", "--keys", "g"}, options);
    EXPECT_EQ(first.exit_status, 51) << first.err;
    EXPECT_EQ(read_file(copy / "QUOLEX.INI"), read_file(bundled / "QUOLEX.INI"));
    EXPECT_TRUE(fs::exists(copy / "-1.BAT"));
    EXPECT_FALSE(fs::exists(bundled / "-1.BAT")) << "the bundled drive was written";

    // The copy is made once: later runs use it as the user left it.
    write_file(copy / "QUOLEX.INI", "[MSDOS]\r\nOnly=echo changed\r\n");
    QuolexRun second = run_quolex({"--once", "--keys", "Enter"}, options);
    EXPECT_EQ(second.exit_status, 51) << second.err;
    EXPECT_NE(read_file(copy / "-1.BAT").find("ECHO changed"), std::string::npos) << read_file(copy / "-1.BAT");
}

// The program's box says only which letters it tried; once it has ended, the
// command says what each of them is on the host, in the search's order.
TEST_F(QuolexRunTest, NoConfigurationNoteNamesEachDriveSearchedAndItsFolder) {
    const test_support::DriveFolder empty("quolex-empty-drive");
    const QuolexRun run_without = run({"--once", "--display", "none", "--drive", empty.mapping('D'), "--no-disk", "B",
                                       "--keys", "Enter", "--", "dbxa"});
    EXPECT_EQ(run_without.exit_status, 1) << run_without.err;
    EXPECT_EQ(run_without.err,
              "quolex: no drive searched holds QUOLEX.INI:\n"
              "quolex:   D: is " +
                  empty.string() +
                  ", which holds no QUOLEX.INI\n"
                  "quolex:   B: has no disk\n"
                  "quolex:   X: is not mapped to a host folder\n"
                  "quolex:   A: has no disk\n"
                  "quolex: give one with --drive C=DIR, or make one with --new-drive DIR\n");

    // Where the box still stands when the keys run out, the note is the same.
    const QuolexRun unanswered = run({"--once", "--display", "none", "--", "a"});
    EXPECT_EQ(unanswered.exit_status, 124);
    EXPECT_NE(unanswered.err.find("quolex:   A: has no disk\n"), std::string::npos) << unanswered.err;

    // A drive that holds the file: no note, whatever the status.
    const QuolexRun found = run({"--once", "--display", "none", "--", "dc"});
    EXPECT_EQ(found.exit_status, 124);
    EXPECT_EQ(found.err, "");
}

}  // namespace
