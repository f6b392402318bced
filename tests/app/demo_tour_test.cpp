// A tour of the bundled demo drive: every entry of its menus reached by
// keys, each giving the launch batch file its configuration line asks for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::QuolexRun;

// A fresh copy of the demo drive for one run.
struct DemoDrive {
    test_support::TempFolder scratch{"demo_tour"};
    fs::path drive_c = scratch / "c";

    DemoDrive() { fs::copy(fs::path(QUOLEX_SOURCE_DIR) / "demo", drive_c, fs::copy_options::recursive); }

    QuolexRun run(const std::string& host, const std::string& keys, bool once = true) const {
        std::vector<std::string> args = {"--display", "none", "--drive", "c=" + drive_c.string(),
                                         "--host",    host,   "--keys",  keys};
        if (once) args.insert(args.begin(), "--once");
        return test_support::run_quolex(args);
    }
};

// The lines back to the menu (the program is C:\QUOLEX.EXE).
const std::string BACK = "C:\r\ncd \\\r\nm\r\n";

// GREET.BAT with its %1 filled in; %0 is the command word, upper-cased.
std::string greet(const std::string& name) {
    return "@ECHO OFF\r\n"
           "REM Greets whoever is named: GREET.BAT NAME\r\n"
           "ECHO Hello, " +
           name +
           "!\r\n"
           "ECHO This was GREET.BAT, expanded into the launch batch file.\r\n"
           "cal\r\n";
}

std::string appkey(const std::string& code) {
    return "@ECHO OFF\r\n"
           "REM The System Manager command: " +
           code +
           " is the application key code.\r\n"
           "ECHO Application key code: " +
           code +
           "\r\n"
           "date\r\n";
}

const std::string ECHO_OFF = "@ECHO OFF\r\n";
const std::string ECHO_ON = "ECHO ON\r\nPAUSE\r\n";  // display option 1: echo on, a pause before
const std::string PAUSE = "PAUSE\r\n";               // ... and one after

struct TourCase {
    const char* entry;
    const char* host;
    const char* keys;
    int status;
    const char* batch_name;
    std::string batch;
};

const std::vector<TourCase>& tour() {
    static const std::vector<TourCase> cases = {
        // [MSDOS]: Files, System, Greeting, Calendar, Date and time, Application key.
        {"Greeting by hot key", "dos", "g", 51, "-1.BAT", ECHO_ON + greet("World") + PAUSE + BACK},
        {"Greeting by cursor", "dos", "Down Down Enter", 51, "-1.BAT", ECHO_ON + greet("World") + PAUSE + BACK},
        {"Calendar", "dos", "c", 51, "-1.BAT", ECHO_ON + "CAL\r\n" + PAUSE + BACK},
        {"Date and time", "dos", "End Up Enter", 51, "-1.BAT", ECHO_ON + "DATE\r\n" + PAUSE + BACK},
        {"Application key", "dos", "Up Enter", 51, "-1.BAT", ECHO_ON + appkey("demo") + PAUSE + BACK},
        // [&Files]
        {"Files / List drive C:", "dos", "Enter Enter", 51, "-1.BAT", ECHO_ON + "LS -l\r\n" + PAUSE + BACK},
        {"Files / List BIN", "dos", "f b", 51, "-1.BAT", ECHO_ON + "LS -l\r\n" + PAUSE + BACK},
        {"Files / Disk usage", "dos", "F Down Down Enter", 51, "-1.BAT", ECHO_ON + "DU -s -h .\r\n" + PAUSE + BACK},
        // [&Tree], a sub-menu of a sub-menu
        {"Files / Tree / Settings folder", "dos", "f t s", 51, "-1.BAT", ECHO_ON + "LS -l\r\n" + PAUSE + BACK},
        {"Files / Tree / Find all files", "dos", "Enter Up Space Down Enter", 51, "-1.BAT",
         ECHO_ON + "FIND .\r\n" + PAUSE + BACK},
        // [&System]
        {"System / Kernel", "dos", "s k", 51, "-1.BAT", ECHO_ON + "UNAME -a\r\n" + PAUSE + BACK},
        {"System / Who am I", "dos", "Down Enter Down Enter", 51, "-1.BAT", ECHO_ON + "WHOAMI\r\n" + PAUSE + BACK},
        {"System / Up time", "dos", "s End Up Enter", 51, "-1.BAT", ECHO_ON + "UPTIME\r\n" + PAUSE + BACK},
        {"System / DOS program", "dos", "s d", 51, "-1.BAT", ECHO_ON + "HELLO.COM from the menu\r\n" + PAUSE + BACK},
        {"System / Echo", "dos", "s e", 51, "-1.BAT", ECHO_ON + "ECHO Hello from the Quolex menu\r\n" + PAUSE + BACK},
        // The Options' SysMgr command, run by an application key in plain DOS.
        {"application key +x", "dos", "0xC600", 51, "-1.BAT", ECHO_ON + appkey("+x") + PAUSE + BACK},
        {"application key q", "dos", "App0", 51, "-1.BAT", ECHO_ON + appkey("q ") + PAUSE + BACK},
        // [SysMgr]: no lines back to the menu.
        {"SysMgr / Greeting", "sysmgr", "Enter", 52, "-2.BAT", ECHO_ON + greet("SysMgr") + PAUSE},
        {"SysMgr / Calendar", "sysmgr", "c", 52, "-2.BAT", ECHO_ON + "CAL\r\n" + PAUSE},
        {"SysMgr / Files / Disk usage", "sysmgr", "End Enter d", 52, "-2.BAT", ECHO_ON + "DU -s -h .\r\n" + PAUSE},
        // [MaxDos]
        {"MaxDos / Greeting", "maxdos", "g", 53, "-2.BAT", ECHO_ON + greet("MaxDos") + PAUSE + BACK},
        {"MaxDos / Date and time", "maxdos", "Down Enter", 53, "-2.BAT", ECHO_ON + "DATE\r\n" + PAUSE + BACK},
        {"MaxDos / System / Who am I", "maxdos", "s w", 53, "-2.BAT", ECHO_ON + "WHOAMI\r\n" + PAUSE + BACK},
        // An application key under a host is ignored; the menu goes on.
        {"MaxDos ignores an application key", "maxdos", "App3 Up Enter Down Enter", 53, "-2.BAT",
         ECHO_ON + "WHOAMI\r\n" + PAUSE + BACK},
    };
    return cases;
}

TEST(DemoTour, EveryEntryWritesItsLaunchBatchFile) {
    for (const TourCase& c : tour()) {
        SCOPED_TRACE(std::string(c.entry) + " [" + c.keys + "]");
        DemoDrive drive;
        const QuolexRun r = drive.run(c.host, c.keys);
        EXPECT_EQ(r.exit_status, c.status) << r.err;
        EXPECT_EQ(read_file(drive.drive_c / c.batch_name), c.batch);
        EXPECT_EQ(r.out, "");
        // Only the mode's own batch file is written.
        const char* other = std::string(c.batch_name) == "-1.BAT" ? "-2.BAT" : "-1.BAT";
        EXPECT_FALSE(fs::exists(drive.drive_c / other));
    }
}

TEST(DemoTour, SettingsFolderEntryRunsInItsDirectory) {
    // Through the launch loop: the batch file pauses, runs "LS -l" in
    // C:\_DAT, pauses, then "m" starts the menu again, which waits until the
    // keys run out.
    DemoDrive drive;
    const QuolexRun r = drive.run("dos", "f t s Space Space", false);
    EXPECT_EQ(r.exit_status, 124) << r.err;
    EXPECT_NE(r.out.find("SETUP.ENV"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("START.PCX"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("QUOLEX.INI"), std::string::npos) << r.out;
}

// The key script of the scripted tour in tools/demo.sh, with its
// screenshots sent to `shots`.
std::string demo_script_tour_keys(const fs::path& shots) {
    const std::string script = read_file(fs::path(QUOLEX_SOURCE_DIR) / "tools" / "demo.sh");
    const std::size_t keys = script.find("--keys \\");
    if (keys == std::string::npos) return {};
    const std::size_t open = script.find('"', keys);
    const std::size_t close = script.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) return {};
    std::string text = script.substr(open + 1, close - open - 1);
    const std::string var = "$shots";
    for (std::size_t at = text.find(var); at != std::string::npos; at = text.find(var, at))
        text.replace(at, var.size(), shots.string());
    return text;
}

TEST(DemoTour, TheDemoCommandsScriptedTourLeavesWithZero) {
    DemoDrive drive;
    const fs::path shots = drive.scratch / "shots";
    fs::create_directory(shots);
    const std::string keys = demo_script_tour_keys(shots);
    ASSERT_FALSE(keys.empty()) << "no scripted tour found in tools/demo.sh";
    const QuolexRun r = drive.run("dos", keys);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.out.find("Quolex"), std::string::npos);  // the banner
    for (const char* name : {"1-menu.png", "2-files.png", "3-tree.png", "4-system.png"}) {
        const std::string png = read_file(shots / name);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8)) << name;
    }
}

}  // namespace
