// The Options keys: numbers as the alarm keys are read, and the defaults.

#include <gtest/gtest.h>

#include "config/ini_file.h"
#include "config/library.h"
#include "config/string_object.h"
#include "launch/launch_state.h"
#include "launcher/launcher_state.h"
#include "launcher/options.h"
#include "launcher/startup.h"
#include "platform/program_state.h"
#include "support/test_machine.h"

namespace {

using launcher::launcher_state;

// Parsing skips leading spaces and tabs, takes one sign and stops at the first character that is
// no digit, so "- 4" gives 0. Larger numbers wrap: 65537 - 65536 = 1 and 40000 - 65536 = -25536.
TEST(Options, DecimalNumbersKeepTheirLow16Bits) {
    const struct {
        const char* text;
        std::int16_t value;
    } cases[] = {{"1", 1},   {"  42x", 42}, {"-3", -3},        {"+7", 7},  {"", 0},     {"abc", 0},
                 {"\t5", 5}, {"65537", 1},  {"40000", -25536}, {"- 4", 0}, {"0012", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(launcher::parse_decimal(c.text), c.value);
    }
}

struct OptionCase {
    const char* name;
    const char* ini;
    launch::HostMode mode;
    const char* separators;
    const char* sysmgr;  // nullptr: none
    std::int16_t watch;
};

TEST(Options, KeysAndTheirDefaultsByHostMode) {
    // Three cases share this text, so the host mode alone decides the watch: 2 from DosAlarms, 3
    // from MaxDosAlarms, or 0.
    const char* all = "[Options]\nseparator=;,\nSysMgr=appman -x\nDosAlarms=2\nMaxDosAlarms=3\n";
    const OptionCase cases[] = {
        {"no Options section", "[MSDOS]\nA=a\n", launch::HOST_PLAIN_DOS, "\x9C", nullptr, 0},
        {"plain DOS", all, launch::HOST_PLAIN_DOS, ";,", "appman -x", 2},
        {"SysMgr reads no alarm key", all, launch::HOST_SYSMGR, ";,", "appman -x", 0},
        {"MaxDos", all, launch::HOST_MAXDOS, ";,", "appman -x", 3},
        {"names match exactly", "[options]\nSeparator=|\nsysmgr=x\n[Options]\ndosalarms=1\n", launch::HOST_PLAIN_DOS,
         "\x9C", nullptr, 0},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TestMachine tm;
        tm.write_file("T.INI", c.ini);
        tm.run([&]() -> int {
            // The states are global, so without this a case would see the separators and command
            // of the one before. It must precede setting host_mode, which it would otherwise
            // clear.
            platform::reset_program_state();
            config::library_start();
            launch::launch_state().host_mode = c.mode;
            auto* file = new config::IniFile("C:\\T.INI", config::CASE_KEEP);
            file->load();
            // read_options takes no argument; it finds the loaded file through this pointer.
            launcher_state().config_file = file;
            launcher::read_options();
            EXPECT_STREQ(launch::launch_state().field_separators, c.separators);
            if (c.sysmgr == nullptr) {
                EXPECT_EQ(launcher_state().sysmgr_command, nullptr);
            } else {
                EXPECT_NE(launcher_state().sysmgr_command, nullptr);
                // EXPECT_NE carries on after a failure, so this return keeps the next line from
                // dereferencing null. An ASSERT macro would not compile here, as its bare return
                // clashes with the lambda's int result.
                if (launcher_state().sysmgr_command == nullptr) return 1;
                EXPECT_STREQ(launcher_state().sysmgr_command->text(), c.sysmgr);
            }
            EXPECT_EQ(launcher_state().alarm_watch, c.watch);
            return 0;
        });
    }
}

}  // namespace
