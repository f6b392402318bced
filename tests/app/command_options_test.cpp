/*
 * Runs the quolex command with different option lists and judges it from outside, by its exit
 * status, standard output and standard error. A value that cannot be used must give status 2 and
 * name the culprit on standard error, while --help and --version answer on standard output with
 * status 0. The display tests cover what happens when no screen can be had: a refusal with status
 * 2, or a headless run if a key script was given. Where a test needs a machine without a desktop,
 * it blanks DISPLAY and WAYLAND_DISPLAY for that run, so the result does not depend on where the
 * tests are started.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/drive_folder.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

using test_support::run_quolex;

// The text in named is looked for as a plain substring of standard error, so a row may also expect
// part of a message, as the /dev/zero row does.
struct BadOptionCase {
    std::vector<std::string> args;
    const char* named;  // the option (or token) the message must name
};

TEST(QuolexOptions, UnusableValuesExitWithStatus2NamingTheOption) {
    // DOSBox would wait on a FIFO for ever before it runs anything.
    test_support::TempFolder scratch("quolex-options");
    const std::string fifo = (scratch / "dosbox.conf").string();
    // An assertion, because without the FIFO the first row would still be refused as a missing
    // file and would pass without testing a FIFO.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Many rows sit just outside a rule: 30 February, hour 24, the last day before 1980 (where DOS
    // dates begin), or drive C given twice in different case. --clock needs seconds and --alarm
    // refuses them, so each is tried with the other's format.
    const BadOptionCase cases[] = {
        {{"--dosbox-conf", fifo}, "--dosbox-conf"},
        {{"--dosbox-conf", scratch.string()}, "--dosbox-conf"},
        {{"--model", "7"}, "--model"},
        {{"--model", "095"}, "--model"},
        {{"--model"}, "--model"},
        {{"--host", "windows"}, "--host"},
        {{"--drive", "C"}, "--drive"},
        {{"--drive", "1=/tmp"}, "--drive"},
        {{"--drive", "C=/no/such/folder/here"}, "--drive"},
        {{"--drive", "C=/tmp", "--drive", "c=/tmp"}, "--drive"},
        {{"--no-disk", "AB"}, "--no-disk"},
        {{"--device-error", "3"}, "--device-error"},
        {{"--env", "=x"}, "--env"},
        {{"--env", "NOVALUE"}, "--env"},
        {{"--clock", "2024-02-30 10:00:00"}, "--clock"},
        {{"--clock", "2024-06-23 24:00:00"}, "--clock"},
        {{"--clock", "2024-06-23 10:00"}, "--clock"},
        {{"--clock", "1979-12-31 10:00:00"}, "--clock"},
        {{"--alarm", "2024-06-23 10:00:00"}, "--alarm"},
        {{"--alarm", "2024-13-01 10:00"}, "--alarm"},
        {{"--memory", "-1"}, "--memory"},
        {{"--memory", "lots"}, "--memory"},
        {{"--memory", "2048"}, "--memory"},
        {{"--dosbox", ""}, "--dosbox"},
        {{"--dosbox-conf", "/no/such/dosbox.conf"}, "--dosbox-conf"},
        {{"--display", "tv"}, "--display"},
        {{"--screenshot", "shot.gif"}, "--screenshot"},
        {{"--program", ""}, "--program"},
        {{"--keys", "Enter", "--keys", "Esc"}, "--keys"},
        {{"--keys-file", "/no/such/script"}, "--keys-file"},
        {{"--once=yes"}, "--once"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"stray"}, "stray"},
        {{"--keys", "Enter Bogus"}, "Bogus"},
        {{"--keys", "wait:soon"}, "wait:soon"},
        {{"--keys", "Esc wait:999999999999"}, "wait:999999999999"},
        {{"--keys-file", "/dev/zero"}, "larger than 1 MB"},
    };
    for (const BadOptionCase& c : cases) {
        // Brackets keep an empty argument visible in a failure message: --dosbox with an empty
        // value reads [--dosbox] [].
        std::string shown;
        for (const std::string& arg : c.args) shown += "[" + arg + "] ";
        test_support::QuolexRun run = run_quolex(c.args);
        EXPECT_EQ(run.exit_status, 2) << shown << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << shown << "stderr: " << run.err;
        EXPECT_TRUE(run.out.empty()) << shown << run.out;
    }
}

// The list is kept by hand, so a new option has to be added here too. Its last entries are key
// script words and the exit status of a script that runs out, which the help must explain as well.
TEST(QuolexOptions, HelpListsEveryOption) {
    test_support::QuolexRun run = run_quolex({"--help"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    for (const char* option :
         {"--drive",   "--no-disk",   "--device-error", "--host",  "--model",  "--no-graphics-services",
          "--program", "--env",       "--clock",        "--alarm", "--memory", "--display",
          "--keys",    "--keys-file", "--screenshot",   "--once",  "--help",   "--version",
          "wait:",     "shot:",       "hold:ctrl",      "124"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(QuolexOptions, VersionNamesTheCommandAndItsVersion) {
    test_support::QuolexRun run = run_quolex({"--version"});
    EXPECT_EQ(run.exit_status, 0);
    // regex_match has to cover the whole output, so "quolex 1.2.3" with its line end passes, while
    // two numbers or a further line fail.
    EXPECT_TRUE(std::regex_match(run.out, std::regex("quolex [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << run.out;
}

// Without a desktop or a terminal to show the screen on, the interactive
// front ends are refused before the machine starts, naming the option.
TEST(QuolexOptions, InteractiveFrontEndsNeedTheirDisplay) {
    test_support::QuolexRunOptions no_display;
    no_display.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    // Bounds the test in case a window opens after all and waits for somebody to close it.
    no_display.timeout = std::chrono::milliseconds(10000);
    test_support::QuolexRun window = run_quolex({"--display", "window", "--once"}, no_display);
    EXPECT_EQ(window.exit_status, 2);
    EXPECT_NE(window.err.find("--display window"), std::string::npos) << window.err;

    // A key script is played headless or in a window, never in a terminal.
    test_support::QuolexRun terminal = run_quolex({"--display", "terminal", "--once", "--keys", "Esc"});
    EXPECT_EQ(terminal.exit_status, 2);
    EXPECT_NE(terminal.err.find("--display terminal"), std::string::npos) << terminal.err;
}

// Nothing to draw on and no key script: said at once, before the palmtop
// boots (no banner, no drive made), with what would serve instead.
TEST(QuolexOptions, AutoDisplayWithNothingToDrawOnSaysSoAndEndsWith2) {
    test_support::QuolexRunOptions no_display;
    no_display.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    // The empty list stands for a bare quolex, which must be refused in the same way as an
    // explicit --display auto.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--display", "auto", "--once"}}) {
        const test_support::QuolexRun run = run_quolex(args, no_display);
        EXPECT_EQ(run.exit_status, 2) << run.err;
        EXPECT_FALSE(run.timed_out);
        EXPECT_NE(run.err.find("nothing to draw on"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--display none --keys"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// With no display and no terminal, auto plays the key script headless.
TEST(QuolexOptions, AutoDisplayWithoutADisplayRunsHeadless) {
    test_support::QuolexRunOptions no_display;
    no_display.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    const test_support::DriveFolder drive("auto-display");
    // Status 1 also proves that the script was played: Enter answers the box about the missing
    // configuration, and a box left standing would end the run with 124 instead.
    test_support::QuolexRun run = run_quolex(
        {"--display", "auto", "--once", "--drive", "c=" + drive.string(), "--keys", "Enter", "--", "c"}, no_display);
    EXPECT_EQ(run.exit_status, 1) << run.err;  // no configuration on C:, its box dismissed
}

}  // namespace
