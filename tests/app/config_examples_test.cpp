// Every example configuration in docs/CONFIG.md passes `quolex --check`
// without a finding, on the demo drive that the page's commands refer to.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

struct Example {
    int line = 0;  // of its opening fence in CONFIG.md
    std::string text;
};

// The ```ini blocks of the page, each line ending with CR LF.
std::vector<Example> ini_examples() {
    std::ifstream page(std::string(QUOLEX_SOURCE_DIR) + "/docs/CONFIG.md");
    std::vector<Example> examples;
    std::string line;
    bool inside = false;
    for (int number = 1; std::getline(page, line); ++number) {
        if (!inside && line == "```ini") {
            examples.push_back({number, ""});
            inside = true;
        } else if (inside && line == "```") {
            inside = false;
        } else if (inside) {
            examples.back().text += line + "\r\n";
        }
    }
    EXPECT_FALSE(inside) << "CONFIG.md ends inside an example";
    return examples;
}

TEST(ConfigExamples, EveryExampleChecksWithoutAFinding) {
    const std::vector<Example> examples = ini_examples();
    ASSERT_GE(examples.size(), 3u) << "the examples of CONFIG.md were not found";
    const test_support::DriveFolder drive = test_support::DriveFolder::demo_copy("config-examples");
    const test_support::TempFolder folder("config-examples");
    for (const Example& example : examples) {
        const std::filesystem::path file = folder / ("example-" + std::to_string(example.line) + ".ini");
        test_support::write_file(file, example.text);
        const test_support::QuolexRun run =
            test_support::run_quolex({"--drive", drive.mapping('C'), "--check", file.string()});
        EXPECT_EQ(run.exit_status, 0) << "CONFIG.md:" << example.line << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("no problems found"), std::string::npos) << "CONFIG.md:" << example.line << "\n"
                                                                        << run.out << run.err;
    }
}

}  // namespace
