#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

// A menu too big for the program's 512 KB, at sizes where the failing
// allocation is the library's objects and where it is the menu's own: each
// ends with the out-of-memory status, never as a missing section.
TEST(MenuOutOfMemory, ATooBigMenuEndsWithStatus103) {
    for (int entries : {1600, 1650, 2500}) {
        SCOPED_TRACE(std::to_string(entries) + " entries");
        const test_support::TempFolder drive("quolex-big-menu");
        std::string text = "[MSDOS]\r\n";
        for (int i = 0; i < entries; ++i) text += "E" + std::to_string(i) + "=p\r\n";
        test_support::write_file(drive / "QUOLEX.INI", text);
        const test_support::QuolexRun run = test_support::run_quolex(
            {"--drive", "C=" + drive.string(), "--once", "--display", "none", "--keys", "Esc"});
        EXPECT_EQ(run.exit_status, 103) << run.err;
        EXPECT_EQ(run.err, "\nError:  Out of Memory\nProgram Aborted\n");
    }
}

}  // namespace
