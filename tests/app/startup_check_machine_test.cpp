// The start-up findings are worked out on the machine the program then
// runs on: the check enters the entries' folders and must leave every drive
// as the boot made it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/config_check.h"
#include "launcher/program_main.h"
#include "machine/dos.h"
#include "support/host_files.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace {

TEST(StartUpCheckMachine, EntersTheEntriesFoldersAndLeavesEveryDriveAsBooted) {
    test_support::TempFolder c{"quolex-startup-c"};
    test_support::TempFolder d{"quolex-startup-d"};
    std::filesystem::create_directories(c / "BIN");
    std::filesystem::create_directories(d / "DATA" / "OLD");
    test_support::write_file(c / "QUOLEX.INI",
                             "[Options]\r\nseparator=|\r\n[MSDOS]\r\n"
                             "Bin=ls|C:\\BIN|0\r\nData=ls|D:\\DATA\\OLD|0\r\nGone=ls|D:\\NOWHERE|0\r\nHere=ls\r\n");
    machine::Expected<app::AppOptions> options =
        app::parse_options({"--drive", "C=" + c.path().string(), "--drive", "D=" + d.path().string()});
    ASSERT_TRUE(options.ok()) << options.error();
    test_support::TestMachine test_machine(options.value().machine);
    machine::Dos& dos = test_machine.machine().dos();
    const std::uint8_t booted_drive = dos.current_drive();

    testing::internal::CaptureStderr();
    app::report_startup_diagnostics(options.value(), test_machine.machine(), launcher::program_main);
    const std::string findings = testing::internal::GetCapturedStderr();

    // It did look: the missing folder is among the findings.
    EXPECT_NE(findings.find("NOWHERE"), std::string::npos) << findings;
    EXPECT_EQ(findings.find("BIN"), std::string::npos) << findings;
    EXPECT_EQ(dos.current_drive(), booted_drive);
    for (char letter : {'C', 'D'}) EXPECT_EQ(dos.current_directory(letter), "\\") << letter;
}

}  // namespace
