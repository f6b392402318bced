// PNGs are written with libpng, which Quolex loads only when it first writes
// one. Where it cannot be loaded (here a broken libpng16.so.16 that the
// loader finds first), a PNG shot or screenshot is refused, saying why, and
// nothing is written; a PBM needs no library and is written as ever.

#include <gtest/gtest.h>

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

class PngLibraryTest : public ::testing::Test {
protected:
    PngLibraryTest() {
        fs::create_directory(libraries_);
        write_file(libraries_ / "libpng16.so.16", "not a library\n");
        fs::create_directory(out_);
    }
    QuolexRun run(const std::vector<std::string>& more) const {
        std::vector<std::string> args{"--drive", "C=" + std::string(QUOLEX_SOURCE_DIR) + "/demo", "--once", "--display",
                                      "none"};
        args.insert(args.end(), more.begin(), more.end());
        test_support::QuolexRunOptions options;
        options.timeout = std::chrono::seconds(20);
        options.environment.emplace_back("LD_LIBRARY_PATH", libraries_.string());
        return run_quolex(args, options);
    }
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(out_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    test_support::TempFolder scratch_{"quolex-png-library"};
    fs::path libraries_ = scratch_ / "lib";
    fs::path out_ = scratch_ / "out";
};

TEST_F(PngLibraryTest, APngIsRefusedWithTheLoadersWordsAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string said;  // what stands before the PNG's path on standard error
    };
    const std::string path = (out_ / "shot.png").string();
    const std::vector<Case> cases = {
        {"--screenshot", {"--screenshot", path, "--keys", "Esc"}, "--screenshot: cannot write "},
        {"shot:", {"--keys", "shot:" + path + " Esc"}, "quolex: shot:" + path + ": cannot write "},
    };
    for (const Case& c : cases) {
        const QuolexRun refused = run(c.args);
        EXPECT_EQ(refused.exit_status, 2) << c.name << "\n" << refused.err;
        const std::string expected_start =
            c.said + path + ": libpng could not be loaded (" + (libraries_ / "libpng16.so.16").string() + ": ";
        EXPECT_NE(refused.err.find(expected_start), std::string::npos) << c.name << "\n" << refused.err;
        EXPECT_NE(refused.err.find("it comes with the libpng16-16 package"), std::string::npos) << c.name << "\n"
                                                                                                << refused.err;
        EXPECT_EQ(written(), std::vector<std::string>{}) << c.name;
    }

    const fs::path pbm = out_ / "shot.pbm";
    const QuolexRun plain = run({"--keys", "shot:" + pbm.string() + " Esc"});
    EXPECT_EQ(plain.exit_status, 0) << plain.err;
    EXPECT_EQ(read_file(pbm).substr(0, 11), "P4\n640 200\n");
    EXPECT_EQ(written(), std::vector<std::string>{"shot.pbm"});
}

}  // namespace
