// Paths given for Quolex to read or write that are not regular files: a
// FIFO (which would block for ever) or a link (whose target a write would
// reach) is refused with status 2, and what stands there is left alone.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::QuolexRun;
using test_support::read_file;
using test_support::run_quolex;
using test_support::write_file;

class OutputPathsTest : public ::testing::Test {
protected:
    QuolexRun run(const std::vector<std::string>& more) const {
        std::vector<std::string> args{"--drive", "C=" + std::string(QUOLEX_SOURCE_DIR) + "/demo", "--once", "--display",
                                      "none"};
        args.insert(args.end(), more.begin(), more.end());
        test_support::QuolexRunOptions bounded;
        bounded.timeout = std::chrono::seconds(10);
        return run_quolex(args, bounded);
    }
    // The folder's names, the scratch files Quolex writes beside a target among them.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch_.path())) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    test_support::TempFolder scratch_{"quolex-output-paths"};
};

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;  // PATH stands for the path under test
    const char* file_name;
    const char* said;  // on standard error, or for --check on standard output
    bool writes;       // a link is refused too (reading through one is harmless)
};

std::vector<std::string> with_path(std::vector<std::string> args, const std::string& path) {
    for (std::string& arg : args) {
        const std::size_t at = arg.find("PATH");
        if (at != std::string::npos) arg.replace(at, 4, path);
    }
    return args;
}

TEST_F(OutputPathsTest, AFifoOrALinkIsRefusedWithStatus2AndLeftAlone) {
    const std::vector<RefusedCase> cases = {
        {"--check", {"--check", "PATH"}, "x.ini", "cannot read the file: it is a FIFO, not a regular file", false},
        {"--record", {"--record", "PATH", "--keys", "Esc"}, "x.gif", "--record: cannot write", true},
        {"--screenshot", {"--screenshot", "PATH", "--keys", "Esc"}, "x.png", "--screenshot: cannot write", true},
        {"shot:", {"--keys", "shot:PATH Esc"}, "x.png", "shot:", true},
    };
    const fs::path target = scratch_ / "target";
    for (const RefusedCase& c : cases) {
        const fs::path path = scratch_ / c.file_name;
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        const QuolexRun at_fifo = run(with_path(c.args, path.string()));
        EXPECT_FALSE(at_fifo.timed_out) << c.name;
        EXPECT_EQ(at_fifo.exit_status, 2) << c.name << "\n" << at_fifo.err;
        const std::string said = at_fifo.out + at_fifo.err;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.name << "\n" << said;
        EXPECT_NE(said.find("FIFO"), std::string::npos) << c.name << "\n" << said;
        EXPECT_TRUE(fs::is_fifo(path)) << c.name;
        fs::remove(path);
        if (!c.writes) continue;

        write_file(target, "precious");
        fs::create_symlink(target, path);
        const QuolexRun at_link = run(with_path(c.args, path.string()));
        EXPECT_EQ(at_link.exit_status, 2) << c.name << "\n" << at_link.err;
        EXPECT_NE(at_link.err.find("it is a symbolic link, not a regular file"), std::string::npos) << c.name << "\n"
                                                                                                    << at_link.err;
        EXPECT_EQ(read_file(target), "precious") << c.name;
        EXPECT_TRUE(fs::is_symlink(path)) << c.name;
        fs::remove(path);
        fs::remove(target);
    }
    EXPECT_EQ(names(), std::vector<std::string>{});
}

// A file written over is a new file renamed into place: a second name of
// the old one (a hard link) keeps the old bytes, and nothing is left beside.
TEST_F(OutputPathsTest, AFileWrittenOverIsReplacedNotWrittenThrough) {
    for (const char* option : {"--record", "--screenshot"}) {
        const fs::path path = scratch_ / (std::string(option) == "--record" ? "out.gif" : "out.png");
        const fs::path other_name = scratch_ / "other-name";
        write_file(path, "old bytes");
        chmod(path.c_str(), 0640);
        fs::create_hard_link(path, other_name);
        const QuolexRun done = run({option, path.string(), "--keys", "Esc"});
        EXPECT_EQ(done.exit_status, 0) << option << "\n" << done.err;
        EXPECT_EQ(read_file(other_name), "old bytes") << option;
        const std::string written = read_file(path);
        EXPECT_EQ(written.substr(1, 3), std::string(option) == "--record" ? "IF8" : "PNG") << option;
        // It keeps the permissions of the file it replaced.
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640)) << option;
        EXPECT_EQ(names(), (std::vector<std::string>{"other-name", path.filename().string()})) << option;
        fs::remove(path);
        fs::remove(other_name);
    }
}

}  // namespace
