// Every way the launcher ends hands the timer-tick vector back as it found
// it (the machine, like DOS, puts back only 22h to 24h by itself) and leaves
// the screen in the mode that way out calls for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/program_main.h"
#include "launcher/startup.h"
#include "machine/graphics_services.h"
#include "platform/dos_memory.h"
#include "platform/fatal_error.h"
#include "platform/program_state.h"
#include "support/key_codes.h"
#include "support/test_machine.h"

namespace {

using test_support::TestMachine;

constexpr std::uint8_t TIMER_TICK = 0x1C;
constexpr int TEXT_MODE = 3;
constexpr int GRAPHICS_MODE = 6;

const std::string BANNER =
    "Quolex 0.1 - menu shell for the palmtop\n"
    "Screen toolkit: windows, menus and message boxes\n";

const std::string SIMPLE_MENU = "[MSDOS]\n&Edit=edit notes.txt\n";

// The text comes to nearly 11,000 bytes: the 300 entries with three-digit numbers take 28 bytes
// each, 8,400 in all. That is well over the 4 KB of memory the library abort case allows.
std::string big_menu() {
    std::string text = "[MSDOS]\n";
    for (int i = 0; i < 400; ++i) text += "Entry" + std::to_string(i) + "=command number " + std::to_string(i) + "\n";
    return text;
}

// One run of the program: the first fields set it up, and status, screen_mode and banner are what
// it must leave behind. The ini pointer is borrowed, so its text must outlive the case.
struct WayOut {
    const char* name;
    const char* ini;  // nullptr: no configuration file
    machine::HostPicture host;
    std::vector<std::uint16_t> keys;
    std::vector<std::string> args;
    int status;
    int screen_mode;
    bool banner;
};

TEST(WaysOut, EachPutsTheTimerVectorBackAndLeavesItsScreen) {
    // Kept in a named local because the last case holds only a pointer into it; a temporary would
    // be gone before the loop runs.
    const std::string big = big_menu();
    const WayOut cases[] = {
        {"Esc in plain DOS", SIMPLE_MENU.c_str(), machine::HostPicture::dos, {test_keys::ESC}, {}, 0, TEXT_MODE, true},
        {"Esc under SysMgr",
         SIMPLE_MENU.c_str(),
         machine::HostPicture::sysmgr,
         {test_keys::ESC},
         {},
         0,
         GRAPHICS_MODE,
         false},
        {"launch", SIMPLE_MENU.c_str(), machine::HostPicture::dos, {test_keys::ENTER}, {}, 51, TEXT_MODE, false},
        {"launch keeping graphics",
         "[MSDOS]\nEd=edit\x9C\\\x9C"
         "2\n",
         machine::HostPicture::maxdos,
         {test_keys::ENTER},
         {},
         53,
         GRAPHICS_MODE,
         false},
        {"no configuration", nullptr, machine::HostPicture::sysmgr, {test_keys::ENTER}, {"c"}, 1, TEXT_MODE, false},
        {"device error",
         SIMPLE_MENU.c_str(),
         machine::HostPicture::dos,
         {test_keys::ENTER},
         {"bc"},
         1,
         TEXT_MODE,
         false},
        {"missing sub-menu",
         "[MSDOS]\nGone=*\n",
         machine::HostPicture::dos,
         {test_keys::ENTER},
         {},
         0,
         TEXT_MODE,
         true},
        {"no menu section",
         "[Other]\nA=a\n",
         machine::HostPicture::maxdos,
         {test_keys::ENTER},
         {},
         0,
         GRAPHICS_MODE,
         false},
        {"library abort", big.c_str(), machine::HostPicture::dos, {test_keys::ESC}, {}, 103, GRAPHICS_MODE, false},
    };
    for (const WayOut& c : cases) {
        SCOPED_TRACE(c.name);
        machine::MachineConfig config;
        config.host = c.host;
        // Set for every case, but only the device error case names drive b in its arguments.
        config.device_error_drives = "B";
        // The expected status doubles as the switch for the small memory, so a new case expecting
        // 103 would get 4 KB too.
        if (c.status == 103) config.memory_kb = 4;
        TestMachine tm(config);
        if (c.ini != nullptr) tm.write_file("QUOLEX.INI", c.ini);
        // Keys are queued before the run, since run_main returns only once the program has ended.
        for (std::uint16_t key : c.keys) tm.type_keys({key});
        // Read from this case's own fresh machine, before the program can touch the vector, so the
        // later comparison needs no fixed address.
        const platform::FarPtr before = platform::dos_get_vector(TIMER_TICK);
        // The program's own path comes first, as argv[0]; the case's arguments follow it.
        std::vector<std::string> args = {"C:\\QUOLEX.EXE"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const machine::RunResult result = tm.run_main(launcher::program_main, args);
        EXPECT_EQ(result.status, c.status) << tm.program_stderr();
        // The program must end by itself on the keys given, not because it asked for more than
        // were typed.
        EXPECT_FALSE(result.input_exhausted);
        EXPECT_EQ(platform::dos_get_vector(TIMER_TICK), before);
        EXPECT_EQ(tm.machine().graphics().mode(), c.screen_mode);
        // Cases without the banner must print nothing at all. It is expected just where the
        // program ends with status 0 in text mode.
        EXPECT_EQ(tm.program_stdout(), c.banner ? BANNER : "");
    }
}

// No memory to save the screen under a window ends the program from the
// drawing layer, far from the launcher's own ways out.
TEST(WaysOut, FatalErrorPutsTheTimerVectorBack) {
    TestMachine tm;
    const platform::FarPtr before = platform::dos_get_vector(TIMER_TICK);
    // This body stands in for program_main, so it does the reset and the start-up itself before
    // failing. Without start_program nothing would have had a chance to change the vector, and the
    // last check would prove little.
    const machine::RunResult result = tm.run_main([](int argc, char** argv) -> int {
        platform::reset_program_state();
        launcher::start_program(argc, argv);
        // Control does not come back from here, which is why the lambda needs no return value
        // after it.
        platform::fatal_error("Out of memory", 1, false);
    });
    EXPECT_EQ(result.status, 1);
    // The whole output is compared, so the prefix and the newline added to the message count too.
    EXPECT_EQ(tm.program_stderr(), "Fatal Error: Out of memory\n");
    EXPECT_EQ(platform::dos_get_vector(TIMER_TICK), before);
}

}  // namespace
