// The command line's accepted and refused forms, option by option, read
// in-process through the options table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/option_table.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

using app::AppOptions;
using app::parse_options;

// Puts each argument in its own brackets, so that an empty one or one with spaces still shows in a
// failure: {"--keys", "Enter Esc"} gives "[--keys] [Enter Esc] ". An empty command line gives an
// empty string.
std::string shown(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += "[" + arg + "] ";
    return text;
}

// GoogleTest builds a new fixture object for each test, so the accepted and the refused cases each
// get a folder of their own.
class OptionParse : public ::testing::Test {
protected:
    // A folder that really exists, because --drive and --screenshot-dir refuse one that does not.
    // The refused cases also use it to name a child folder that was never made.
    const test_support::TempFolder folder{"option-parse"};
};

// Each case checks the fields its arguments set with a check of its own, so
// that a failure names the field and both values.
struct AcceptedCase {
    std::vector<std::string> args;
    // Called with the parsed options only after the parse has succeeded. It must return void,
    // since the ASSERT macros inside it leave by a plain return.
    std::function<void(const AppOptions&)> expect;
};

// Every case is parsed by a call of its own, so options set by one never reach the next, and a
// field that a case does not set can be checked for its default.
TEST_F(OptionParse, AcceptedFormsSetWhatTheyName) {
    const std::string dir = folder.string();
    using machine::HostPicture;
    const AcceptedCase cases[] = {
        {{},
         [](const AppOptions& o) {
             // The defaults of an empty command line. Drive A: starts out as a drive with no disk
             // in it, which the --drive, --no-disk and --device-error cases below build on.
             EXPECT_EQ(o.machine.no_disk_drives, "A");
             EXPECT_FALSE(o.once);
             EXPECT_EQ(o.machine.model, 200);
         }},
        {{"--drive", "d=" + dir},
         [&](const AppOptions& o) {
             ASSERT_EQ(o.machine.drives.size(), 1u);
             // The letter is given as "d" and stored in upper case. Only a folder for C: sets
             // drive_c_given, so it stays false here and is true in the next case.
             EXPECT_EQ(o.machine.drives[0].letter, 'D');
             EXPECT_EQ(o.machine.drives[0].folder.string(), folder.string());
             EXPECT_FALSE(o.drive_c_given);
         }},
        {{"--drive=C=" + dir}, [](const AppOptions& o) { EXPECT_TRUE(o.drive_c_given); }},
        {{"--drive", "a=" + dir}, [](const AppOptions& o) { EXPECT_EQ(o.machine.no_disk_drives, ""); }},
        {{"--no-disk", "b", "--no-disk", "B"}, [](const AppOptions& o) { EXPECT_EQ(o.machine.no_disk_drives, "AB"); }},
        {{"--device-error", "a"},
         [](const AppOptions& o) {
             // A drive is in one list or the other: asking for a device error on A: also takes it
             // out of the default no-disk list. Giving A: a folder empties that list too, while
             // --no-disk adds to it, and naming B twice still gives "AB".
             EXPECT_EQ(o.machine.device_error_drives, "A");
             EXPECT_EQ(o.machine.no_disk_drives, "");
         }},
        {{"--host", "sysmgr"}, [](const AppOptions& o) { EXPECT_EQ(o.machine.host, HostPicture::sysmgr); }},
        {{"--host=maxdos"}, [](const AppOptions& o) { EXPECT_EQ(o.machine.host, HostPicture::maxdos); }},
        {{"--model", "0"}, [](const AppOptions& o) { EXPECT_EQ(o.machine.model, 0); }},
        {{"--model", "95"}, [](const AppOptions& o) { EXPECT_EQ(o.machine.model, 95); }},
        {{"--no-graphics-services"}, [](const AppOptions& o) { EXPECT_FALSE(o.machine.graphics_services); }},
        {{"--program", "D:\\TOOLS\\MENU.EXE"},
         [](const AppOptions& o) { EXPECT_EQ(o.machine.program_path, "D:\\TOOLS\\MENU.EXE"); }},
        {{"--program", std::string(127, 'X')},
         [](const AppOptions& o) { EXPECT_EQ(o.machine.program_path.size(), 127u); }},
        {{"--env", "path=D:\\"},
         [](const AppOptions& o) {
             // The environment starts with two entries, PATH and then COMSPEC. Names are stored in
             // upper case, so "path" replaces the value of PATH where it stands and the size
             // remains 2.
             const auto& env = o.machine.environment;
             ASSERT_EQ(env.size(), 2u);
             EXPECT_EQ(env[0].first, "PATH");
             EXPECT_EQ(env[0].second, "D:\\");
             EXPECT_EQ(env[1].first, "COMSPEC");
         }},
        {{"--env", "Tz=UTC=0"},
         [](const AppOptions& o) {
             // A name not yet there is added after the two defaults, at index 2. The split is at
             // the first equals sign, so "Tz=UTC=0" gives the name TZ and the value "UTC=0".
             const auto& env = o.machine.environment;
             ASSERT_EQ(env.size(), 3u);
             EXPECT_EQ(env[2].first, "TZ");
             EXPECT_EQ(env[2].second, "UTC=0");
         }},
        {{"--env", "EMPTY="}, [](const AppOptions& o) { EXPECT_EQ(o.machine.environment.back().second, ""); }},
        {{"--clock", "2024-02-29 23:59:59"},
         [](const AppOptions& o) {
             // 29 February is accepted because 2024 is a leap year; the refused cases hold the
             // same day in 2023.
             const auto& t = o.machine.clock_start;
             // Must stop the check here when no clock was set, as the lines below dereference the
             // optional.
             ASSERT_TRUE(t.has_value());
             EXPECT_EQ(t->year, 2024);
             EXPECT_EQ(t->month, 2);
             EXPECT_EQ(t->day, 29);
             EXPECT_EQ(t->hour, 23);
             EXPECT_EQ(t->second, 59);
         }},
        {{"--alarm", "2099-12-31 00:00"},
         [](const AppOptions& o) {
             // An alarm is given to the minute, without the seconds that --clock takes. 2099 is
             // the last year accepted; the refused cases try 2100 with --clock.
             ASSERT_TRUE(o.machine.alarm.has_value());
             EXPECT_EQ(o.machine.alarm->year, 2099);
         }},
        {{"--memory", "0"}, [](const AppOptions& o) { EXPECT_EQ(o.machine.memory_kb, 0u); }},
        {{"--memory", "1024"}, [](const AppOptions& o) { EXPECT_EQ(o.machine.memory_kb, 1024u); }},
        {{"--disk-full", "c"},
         [](const AppOptions& o) {
             // A full disk has no field of its own: it is an entry in drive_space with 0 free
             // bytes, the same list that --disk-free fills with a given count.
             ASSERT_EQ(o.machine.drive_space.size(), 1u);
             EXPECT_EQ(o.machine.drive_space[0].letter, 'C');
             EXPECT_EQ(o.machine.drive_space[0].free_bytes, 0u);
         }},
        {{"--disk-free", "C=40"},
         [](const AppOptions& o) {
             ASSERT_FALSE(o.machine.drive_space.empty());
             EXPECT_EQ(o.machine.drive_space[0].free_bytes, 40u);
         }},
        {{"--read-fault", "d=0"},
         [](const AppOptions& o) {
             // A count of 0 is a valid value and still makes an entry, so a fault at the very
             // start of reading is not taken for no fault.
             ASSERT_EQ(o.machine.read_faults.size(), 1u);
             EXPECT_EQ(o.machine.read_faults[0].letter, 'D');
         }},
        {{"--display", "none"}, [](const AppOptions& o) { EXPECT_EQ(o.display, app::DisplayKind::none); }},
        {{"--display=terminal"}, [](const AppOptions& o) { EXPECT_EQ(o.display, app::DisplayKind::terminal); }},
        {{"--keys", "Enter Esc"},
         [](const AppOptions& o) {
             // The meaning of keys depends on key_source: here it is the script itself, in the
             // keys-file case below it is the name of the file. An empty --keys still counts as a
             // script given, so the source is text there as well.
             EXPECT_EQ(o.key_source, app::KeySource::text);
             EXPECT_EQ(o.keys, "Enter Esc");
         }},
        {{"--keys", ""}, [](const AppOptions& o) { EXPECT_EQ(o.key_source, app::KeySource::text); }},
        {{"--keys-file", "-"}, [](const AppOptions& o) { EXPECT_EQ(o.key_source, app::KeySource::standard_input); }},
        {{"--keys-file", "keys.txt"},
         [](const AppOptions& o) {
             // Parsing stores only the file's name; keys does not hold what is in the file.
             EXPECT_EQ(o.key_source, app::KeySource::file);
             EXPECT_EQ(o.keys, "keys.txt");
         }},
        {{"--screenshot", "out/shot.png"}, [](const AppOptions& o) { EXPECT_EQ(o.screenshot_file, "out/shot.png"); }},
        {{"--record", "run.GIF"}, [](const AppOptions& o) { EXPECT_EQ(o.record_file, "run.GIF"); }},
        {{"--scale", "3"},
         [](const AppOptions& o) {
             // A number selects whole-number scaling and sets the factor, while the word fit
             // selects another mode in the next case.
             EXPECT_EQ(o.window.scale.mode, frontends::ScaleMode::whole);
             EXPECT_EQ(o.window.scale.factor, 3);
         }},
        {{"--scale=fit"}, [](const AppOptions& o) { EXPECT_EQ(o.window.scale.mode, frontends::ScaleMode::fit); }},
        {{"--palette", "amber"},
         [](const AppOptions& o) {
             // A named palette goes to two places, the window and the terminal, and both must get
             // the same colours.
             EXPECT_EQ(o.window.palette.dark, 0xFFB000u);
             ASSERT_TRUE(o.terminal_palette.has_value());
             EXPECT_EQ(o.terminal_palette->dark, 0xFFB000u);
             EXPECT_EQ(o.terminal_palette->light, 0x1A1000u);
         }},
        {{},
         [](const AppOptions& o) {
             // Without --palette the terminal has no palette set at all, whereas the window always
             // has one, its built-in default.
             EXPECT_FALSE(o.terminal_palette.has_value());
             EXPECT_EQ(o.window.palette.dark, 0x1E2A1Eu);
         }},
        {{"--palette", "white", "--palette", "theme"},
         [](const AppOptions& o) {
             // The last --palette wins, and theme must undo all that white did: the terminal's
             // palette is unset again and the window is back at its defaults.
             EXPECT_FALSE(o.terminal_palette.has_value());
             EXPECT_EQ(o.window.palette.dark, frontends::WindowPalette{}.dark);
             EXPECT_EQ(o.window.palette.light, frontends::WindowPalette{}.light);
         }},
        {{"--palette", "#000000,FFFFFF"},
         [](const AppOptions& o) {
             // The first colour is the dark one and the second the light one. The leading # may be
             // there, as on the first, or left out, as on the second.
             EXPECT_EQ(o.window.palette.dark, 0x000000u);
             EXPECT_EQ(o.window.palette.light, 0xFFFFFFu);
         }},
        {{"--lcd-grid"}, [](const AppOptions& o) { EXPECT_TRUE(o.window.lcd_grid); }},
        {{"--screenshot-dir", dir}, [dir](const AppOptions& o) { EXPECT_EQ(o.window.screenshot_dir.string(), dir); }},
        {{"--keys-by-position"}, [](const AppOptions& o) { EXPECT_TRUE(o.window.keys_by_position); }},
        {{"--once"}, [](const AppOptions& o) { EXPECT_TRUE(o.once); }},
        {{"-h"}, [](const AppOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--version"}, [](const AppOptions& o) { EXPECT_TRUE(o.version); }},
        {{"--once", "--", "c", "MSDOS", "--frobnicate"},
         [](const AppOptions& o) {
             // Everything after the bare -- goes to the program unread, in order. That is why
             // --frobnicate passes here, though it is refused as an unknown option when it stands
             // before the --.
             EXPECT_TRUE(o.once);
             EXPECT_EQ(o.program_arguments, (std::vector<std::string>{"c", "MSDOS", "--frobnicate"}));
         }},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(shown(c.args));
        const machine::Expected<app::AppOptions> parse = parse_options(c.args);
        // A refused parse has no value to check, so this ends the whole test. A failed ASSERT
        // inside a case's expect leaves only that check, and the loop goes on.
        ASSERT_TRUE(parse.ok()) << parse.error();
        c.expect(parse.value());
    }
}

struct RefusedCase {
    std::vector<std::string> args;
    std::string message;  // exactly
};

// Several cases lie just past a limit that an accepted case touches: a program path of 128
// characters against 127, 1025 kilobytes against 1024. Others are near misses in form, such as
// "095" for 95 or "+5" for 5. Moving a limit means changing both tables.
TEST_F(OptionParse, RefusedFormsSayWhatTheOptionTakes) {
    const std::string dir = folder.string();
    const RefusedCase cases[] = {
        {{"--model", "7"}, "--model: takes 0, 95, 100 or 200 (got \"7\")"},
        {{"--model", "095"}, "--model: takes 0, 95, 100 or 200 (got \"095\")"},
        {{"--model"}, "--model: needs a value: 0, 95, 100 or 200"},
        {{"--host", "DOS"}, "--host: takes dos, sysmgr or maxdos (got \"DOS\")"},
        {{"--display", "tv"}, "--display: takes auto, window, terminal or none (got \"tv\")"},
        {{"--drive", "C"}, "--drive: takes X=DIR: a drive letter and an existing folder (got \"C\")"},
        {{"--drive", "CD=" + dir},
         "--drive: takes X=DIR: a drive letter and an existing folder (got \"CD=" + dir + "\")"},
        {{"--drive", "C="}, "--drive: takes X=DIR: a drive letter and an existing folder (got \"C=\")"},
        {{"--drive", "C=" + dir, "--drive", "c=" + dir}, "--drive: drive C: is given more than once"},
        {{"--no-disk", "AB"}, "--no-disk: takes a drive letter A to Z (got \"AB\")"},
        {{"--device-error", "3"}, "--device-error: takes a drive letter A to Z (got \"3\")"},
        {{"--program", ""}, "--program: takes a DOS path such as C:\\QUOLEX.EXE (got \"\")"},
        {{"--program", "C:\\A B.EXE"}, "--program: takes a DOS path such as C:\\QUOLEX.EXE (got \"C:\\A B.EXE\")"},
        {{"--program", std::string(128, 'X')},
         "--program: takes a DOS path such as C:\\QUOLEX.EXE (got \"" + std::string(128, 'X') + "\")"},
        {{"--program", "C:\\\tX"}, "--program: takes a DOS path such as C:\\QUOLEX.EXE (got \"C:\\\tX\")"},
        {{"--env", "=x"}, "--env: takes NAME=VALUE (got \"=x\")"},
        {{"--env", "NOVALUE"}, "--env: takes NAME=VALUE (got \"NOVALUE\")"},
        {{"--env", "A=\x1b"}, "--env: takes NAME=VALUE (got \"A=\x1b\")"},
        {{"--clock", "2023-02-29 10:00:00"},
         "--clock: takes \"YYYY-MM-DD HH:MM:SS\" (years 1980 to 2099) (got \"2023-02-29 10:00:00\")"},
        {{"--clock", "2100-01-01 00:00:00"},
         "--clock: takes \"YYYY-MM-DD HH:MM:SS\" (years 1980 to 2099) (got \"2100-01-01 00:00:00\")"},
        {{"--alarm", "2024-06-23 10:60"},
         "--alarm: takes \"YYYY-MM-DD HH:MM\" (years 1980 to 2099) (got \"2024-06-23 10:60\")"},
        {{"--memory", "1025"}, "--memory: takes a whole number of kilobytes from 0 to 1024 (got \"1025\")"},
        {{"--memory", "+5"}, "--memory: takes a whole number of kilobytes from 0 to 1024 (got \"+5\")"},
        {{"--disk-full", ""}, "--disk-full: takes a drive letter A to Z (got \"\")"},
        {{"--disk-free", "C"}, "--disk-free: takes X=BYTES: a drive letter and a whole number of bytes (got \"C\")"},
        {{"--disk-free", "C=-1"},
         "--disk-free: takes X=BYTES: a drive letter and a whole number of bytes (got \"C=-1\")"},
        {{"--read-fault", "CC=1"},
         "--read-fault: takes X=BYTES: a drive letter and a whole number of bytes (got \"CC=1\")"},
        {{"--keys", "a", "--keys-file", "k"},
         "--keys-file: only one key script may be given (--keys or --keys-file, once)"},
        {{"--keys-file", ""}, "--keys-file: takes a file holding a key script, or - for standard input (got \"\")"},
        {{"--screenshot", "shot.gif"}, "--screenshot: takes a file name ending in .pbm or .png (got \"shot.gif\")"},
        {{"--record", "run.png"}, "--record: takes a file name ending in .gif (got \"run.png\")"},
        {{"--record", "out/.gif"}, "--record: takes a file name ending in .gif (got \"out/.gif\")"},
        {{"--scale", "0"}, "--scale: takes a whole number from 1 to 16, or fit (got \"0\")"},
        {{"--scale", "2.5"}, "--scale: takes a whole number from 1 to 16, or fit (got \"2.5\")"},
        {{"--palette", "red"},
         "--palette: takes theme, lcd, white, amber, green, or two hex colours FG,BG such as 000000,FFFFFF (got "
         "\"red\")"},
        {{"--screenshot-dir", dir + "/missing"},
         "--screenshot-dir: takes an existing folder (got \"" + dir + "/missing\")"},
        {{"--lcd-grid=1"}, "--lcd-grid: takes no value"},
        {{"--once=yes"}, "--once: takes no value"},
        {{"--frobnicate"}, "--frobnicate: unknown option (see --help)"},
        {{"-x"}, "-x: unknown option (see --help)"},
        {{"stray"}, "unexpected argument \"stray\": the program's own arguments go after --"},
    };
    for (const RefusedCase& c : cases) {
        const machine::Expected<app::AppOptions> parse = parse_options(c.args);
        EXPECT_FALSE(parse.ok()) << shown(c.args);
        // The whole message is compared, so rewording an option's help for its value breaks the
        // cases here that quote it.
        EXPECT_EQ(parse.error(), c.message) << shown(c.args);
    }
}

// Whatever rows the table gains: a flag refuses a value, an option with a
// value refuses to end the line without one, and a word option takes each of
// its words and nothing else.
TEST(OptionTable, EveryRowRefusesAMissingOrUnwantedValue) {
    // Walks the real table, so a new row is tested without being named here. Each kind needs its
    // own branch, because what counts as a missing or unwanted value depends on it.
    for (const app::OptionRow& row : app::option_table()) {
        const std::string name(row.name);
        if (row.kind == app::ValueKind::none) {
            EXPECT_TRUE(parse_options({name}).ok()) << name;
            EXPECT_EQ(parse_options({name + "=1"}).error(), name + ": takes no value");
            continue;
        }
        // Such a row is good both with and without a value, so it has to leave the loop before the
        // check below that a missing value is refused.
        if (row.kind == app::ValueKind::optional_file) {
            EXPECT_TRUE(parse_options({name}).ok()) << name;
            EXPECT_TRUE(parse_options({name, "x.ini"}).ok()) << name;
            continue;
        }
        const machine::Expected<app::AppOptions> missing = parse_options({name});
        EXPECT_FALSE(missing.ok()) << name;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. What follows it differs from option to option.
        EXPECT_EQ(missing.error().rfind(name + ": needs a value: ", 0), 0u) << missing.error();
        if (row.kind != app::ValueKind::word) continue;
        // The words of a row stand in one string with single spaces between them. A doubled space
        // or an empty string would be tried as an empty word.
        std::string words(row.words);
        std::size_t start = 0;
        while (start <= words.size()) {
            // After the last word find gives npos, which min turns into the length. For "on off",
            // of length 6, the ends are 2 and 6 and the starts 0 and 3; the next start, 7, is past
            // the length and ends the loop.
            std::size_t end = std::min(words.find(' ', start), words.size());
            const std::string word = words.substr(start, end - start);
            EXPECT_TRUE(parse_options({name, word}).ok()) << name << " " << word;
            // This relies on no word being another word of the same row with an x added; such a
            // pair would fail here although the parser is right.
            EXPECT_FALSE(parse_options({name, word + "x"}).ok()) << name << " " << word << "x";
            start = end + 1;
        }
    }
}

// The value of --check is optional, so the parser must decide whether the next argument belongs to
// it. A plain word does; another option or the bare -- does not, and check_file then stays empty.
TEST(CheckOption, TakesAFileOnlyWhenOneFollows) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        // Shows that an option after --check was still read as an option: 64 when --memory 64
        // follows, and the default 512 in the other cases.
        std::uint32_t memory_kb;
    };
    const std::vector<Case> cases = {
        {{"--check"}, "", 512},
        {{"--check", "my.ini"}, "my.ini", 512},
        {{"--check=my.ini"}, "my.ini", 512},
        {{"--check", "--memory", "64"}, "", 64},
        {{"--check", "--", "c"}, "", 512},
    };
    for (const Case& c : cases) {
        const machine::Expected<app::AppOptions> parse = parse_options(c.args);
        ASSERT_TRUE(parse.ok()) << parse.error();
        EXPECT_TRUE(parse.value().check);
        EXPECT_EQ(parse.value().check_file, c.file);
        EXPECT_EQ(parse.value().machine.memory_kb, c.memory_kb);
    }
    EXPECT_FALSE(parse_options({}).value().quiet);
    EXPECT_TRUE(parse_options({"--quiet"}).value().quiet);
}

TEST(OptionTable, NamesAreUniqueAndLookLikeOptions) {
    std::vector<std::string_view> seen;
    // Taken by reference, not by copy, because the address of the row itself is compared at the
    // end of the loop.
    for (const app::OptionRow& row : app::option_table()) {
        EXPECT_TRUE(row.name.starts_with("--")) << row.name;
        EXPECT_FALSE(row.help.empty()) << row.name;
        EXPECT_NE(row.take, nullptr) << row.name;
        // Looked up before the name is added to the list, or every row would find itself. A
        // failure names the second row of a pair.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), row.name), seen.end()) << row.name;
        seen.push_back(row.name);
        // Compares addresses, not contents: the lookup must return this very row, so option_table
        // and find_option have to work on the same stored table.
        EXPECT_EQ(app::find_option(row.name), &row);
    }
}

}  // namespace
