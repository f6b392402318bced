// Every example configuration in docs/CONFIG.md reads as the page says: the
// menu of [MSDOS] builds with all its sub-menus and without an error box,
// and no line is cut at the length limit.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/ini_file.h"
#include "config/library.h"
#include "launcher/command_table.h"
#include "launcher/menu_tree.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/test_machine.h"
#include "toolkit/error_box.h"

namespace {

struct Example {
    int line = 0;  // of its opening fence in CONFIG.md
    std::string text;
};

// The ```ini blocks of the page, each ending with a line end.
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

std::vector<std::string> shown_errors;

void observe_error(const char* message, const char* detail) {
    shown_errors.push_back(std::string(message) + (detail != nullptr ? detail : ""));
}

TEST(ConfigExamples, EveryExampleBuildsItsMenuWithoutAnError) {
    const std::vector<Example> examples = ini_examples();
    ASSERT_GE(examples.size(), 3u) << "the examples of CONFIG.md were not found";
    for (const Example& example : examples) {
        std::istringstream lines(example.text);
        std::string line;
        while (std::getline(lines, line)) {
            // 119 characters with the line feed: the carriage return is dropped.
            EXPECT_LE(line.size(), 119u) << "CONFIG.md:" << example.line << ": a line would be cut: " << line;
        }

        test_support::TestMachine tm;
        tm.write_file("QUOLEX.INI", example.text);
        shown_errors.clear();
        launcher::BuildOutcome outcome = launcher::BuildOutcome::none;
        const auto result = tm.run([&] {
            platform::reset_program_state();
            config::library_start();
            platform::open_graphics(true);
            toolkit::set_error_observer(observe_error);
            auto* file = new config::IniFile("C:\\QUOLEX.INI", config::CASE_KEEP);
            file->load();
            outcome = launcher::build_menu(*file, *new launcher::CommandTable(), "MSDOS").outcome;
            toolkit::set_error_observer(nullptr);
            return 0;
        });
        EXPECT_EQ(result.status, 0) << "CONFIG.md:" << example.line;
        EXPECT_EQ(outcome, launcher::BuildOutcome::menu) << "CONFIG.md:" << example.line;
        EXPECT_TRUE(shown_errors.empty()) << "CONFIG.md:" << example.line << ": " << shown_errors.front();
    }
}

}  // namespace
