// The launcher's key reader (clock, alarm, key queue first) and its
// application-key handler.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "config/ini_file.h"
#include "config/library.h"
#include "config/string_object.h"
#include "launch/launch_state.h"
#include "launcher/command_table.h"
#include "launcher/interrupt_hooks.h"
#include "launcher/launcher_state.h"
#include "launcher/menu_hooks.h"
#include "launcher/menu_tree.h"
#include "launcher/startup.h"
#include "platform/alarm_time.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "platform/title_bar.h"
#include "support/key_codes.h"
#include "support/test_machine.h"
#include "toolkit/key_queue.h"
#include "toolkit/menu_run.h"

namespace {

using launcher::launcher_state;
using test_support::TestMachine;


// The date is fixed at 5 March 2024, the same one set_alarm uses, so an alarm is due by its time
// alone. Parts that sscanf cannot read stay 0.
machine::MachineConfig config_at(const char* clock_hms) {
    machine::MachineConfig config;
    int h = 0, m = 0, s = 0;
    std::sscanf(clock_hms, "%d:%d:%d", &h, &m, &s);
    config.clock_start = machine::CalendarTime{2024, 3, 5, h, m, s};
    return config;
}

// The program's state for the hooks: library, graphics, the given mode,
// a SysMgr command, and the clock drawn once as the title bar does.
void start(launch::HostMode mode) {
    // The reset comes first, as it would wipe the fields set below. Tests that ask whether the
    // clock was looked at do without this function, because its update_clock call already fills in
    // the last clock time.
    platform::reset_program_state();
    config::library_start();
    platform::open_graphics(true);
    launch::launch_state().host_mode = mode;
    launcher_state().sysmgr_command = new config::String("appman");
    platform::update_clock(true);
}

// Call it after start, whose reset would clear the alarm. After two zeros the initialiser runs
// minute, hour, day, month, year.
void set_alarm(std::uint8_t hour, std::uint8_t minute, std::int16_t watch) {
    auto& state = launcher_state();
    state.next_alarm = platform::AlarmTime{0, 0, minute, hour, 5, 3, 2024};
    state.alarm_set = 2024;
    state.alarm_watch = watch;
}

TEST(ApplicationKeys, EveryKeyHasItsCode) {
    const char letters[] = "qrstuvwx";
    for (int k = 0; k < 8; ++k) {
        // The high byte picks the key, four apart: 0xA400 is q, 0xB000 is t and 0xC000 is x.
        // Adding 0x300 gives the "-" form and 0x600 the "+" form, so 0xC600 is "+x".
        const auto base = static_cast<std::uint16_t>((0xA4 + 4 * k) * 256);
        SCOPED_TRACE(base);
        EXPECT_EQ(std::string(launcher::application_key_code(base)), std::string(1, letters[k]));
        EXPECT_EQ(std::string(launcher::application_key_code(static_cast<std::uint16_t>(base + 0x300))),
                  std::string("-") + letters[k]);
        EXPECT_EQ(std::string(launcher::application_key_code(static_cast<std::uint16_t>(base + 0x600))),
                  std::string("+") + letters[k]);
    }
    // 0xA401 has a low byte that is not zero, 0xA500 and 0xA600 lie between two forms of one key,
    // and 0xC700 and 0xC900 lie past the last code, 0xC600.
    for (std::uint16_t other : std::initializer_list<std::uint16_t>{test_keys::F1, 0xA401, 0xA500, 0xA600, 0xC700,
                                                                    0xC900, 0x0000, test_keys::ENTER}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(launcher::application_key_code(other), nullptr);
    }
}

// The handler leaves a code of two characters, so a single letter gets a blank behind it: 0xA400
// becomes "q ".
TEST(ApplicationKeys, PlainDosTurnsThemIntoTheCode) {
    const struct {
        std::uint16_t key;
        const char* code;
    } cases[] = {{0xC600, "+x"}, {0xA400, "q "}, {0xB300, "-t"}, {0xB000, "t "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TestMachine tm;
        tm.run([&] {
            start(launch::HOST_PLAIN_DOS);
            EXPECT_EQ(launcher::program_unhandled_key(c.key), launcher::MENU_APP_KEY);
            EXPECT_STREQ(launch::launch_state().app_key_code, c.code);
            return 0;
        });
    }
}

// Each case breaks one condition of the test above: the host mode, the key or the SysMgr command.
// The key is then passed over with MENU_CONTINUE, and the code stays at its two blanks.
TEST(ApplicationKeys, IgnoredUnderHostsForOtherKeysAndWithoutSysMgr) {
    const struct {
        const char* name;
        launch::HostMode mode;
        std::uint16_t key;
        bool sysmgr_command;
    } cases[] = {{"SysMgr", launch::HOST_SYSMGR, 0xC600, true},
                 {"MaxDos", launch::HOST_MAXDOS, test_keys::APP0, true},
                 {"function key", launch::HOST_PLAIN_DOS, test_keys::F1, true},
                 {"no SysMgr command", launch::HOST_PLAIN_DOS, 0xC600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine tm;
        tm.run([&] {
            start(c.mode);
            // This has to follow start, which sets a command.
            if (!c.sysmgr_command) launcher_state().sysmgr_command = nullptr;
            EXPECT_EQ(launcher::program_unhandled_key(c.key), toolkit::MENU_CONTINUE);
            EXPECT_STREQ(launch::launch_state().app_key_code, "  ");
            return 0;
        });
    }
}

TEST(KeyReader, QueuedKeysComeBeforeTypedOnesAndBeforeTheClock) {
    TestMachine tm(config_at("10:00:00"));
    tm.type_keys({test_keys::LOWER_Z});
    tm.run([&] {
        platform::reset_program_state();
        config::library_start();
        platform::open_graphics(true);
        // In this phase the reader would look at the clock if it got that far. A year still 0
        // after the first read therefore shows that the queued key was returned before it.
        launcher_state().tick_count = launcher::CLOCK_PHASE;
        toolkit::push_keys(toolkit::SEQ_ENTER);
        EXPECT_EQ(launcher::program_read_key(), toolkit::KEY_ENTER);
        EXPECT_EQ(platform::last_clock_time().year, 0);  // the clock was not looked at
        EXPECT_EQ(launcher::program_read_key(), test_keys::LOWER_Z);
        return 0;
    });
}

TEST(KeyReader, TheClockIsLookedAtOnlyInItsPhase) {
    // The counts that look leave 2 when divided by 18: 2, 20 = 18 + 2 and 38 = 36 + 2, while 36
    // leaves 0.
    const struct {
        std::uint16_t ticks;
        bool looked;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {20, true}, {38, true}, {36, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        TestMachine tm(config_at("10:07:00"));
        // The empty polls keep the reader waiting, so that it gets to its clock check before the
        // key arrives.
        tm.idle_polls(5);
        tm.type_keys({test_keys::LOWER_Z});
        tm.run([&] {
            platform::reset_program_state();
            config::library_start();
            platform::open_graphics(true);
            // No tick hook: the count stands still while the reader waits.
            launcher_state().tick_count = c.ticks;
            EXPECT_EQ(launcher::program_read_key(), test_keys::LOWER_Z);
            EXPECT_EQ(platform::last_clock_time().year != 0, c.looked);
            // The first look finds the minute changed and realigns the count.
            EXPECT_EQ(launcher_state().tick_count, c.looked ? 0 : c.ticks);
            return 0;
        });
    }
}

struct AlarmCase {
    const char* name;
    launch::HostMode mode;
    std::uint8_t alarm_minute;  // of hour 10
    std::int16_t watch;
    std::uint16_t expected;
};

// Plain DOS and MaxDos end the wait, each with a key of its own. In the other cases the reader
// waits on for the typed z.
TEST(KeyReader, DueAlarmEndsTheWaitByHostMode) {
    const AlarmCase cases[] = {
        {"plain DOS", launch::HOST_PLAIN_DOS, 0, 1, launcher::ALARM_KEY},
        {"MaxDos", launch::HOST_MAXDOS, 0, 1, toolkit::KEY_CTRL_C},
        {"SysMgr never watches", launch::HOST_SYSMGR, 0, 1, test_keys::LOWER_Z},
        {"watching off", launch::HOST_PLAIN_DOS, 0, 0, test_keys::LOWER_Z},
        {"not due yet", launch::HOST_PLAIN_DOS, 5, 1, test_keys::LOWER_Z},
    };
    for (const AlarmCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 09:59:58: the minute changes about two seconds (36 ticks) later.
        TestMachine tm(config_at("09:59:58"));
        // At one tick a poll, 400 polls last about 22 seconds: long enough to pass 10:00:00, and
        // too short to reach the 10:05 of the case that is not due.
        tm.idle_polls(400);
        tm.type_keys({test_keys::LOWER_Z});
        tm.run([&] {
            start(c.mode);
            set_alarm(10, c.alarm_minute, c.watch);
            launcher::install_tick_hook();
            EXPECT_EQ(launcher::program_read_key(), c.expected);
            // The clock kept time while the reader waited, watched or not.
            EXPECT_EQ(platform::last_clock_time().hour, 10);
            if (c.expected != test_keys::LOWER_Z) {
                EXPECT_GT(tm.frontend().steps_left(), 0u);  // the typed key is still there
            }
            launcher::restore_tick_vector();
            return 0;
        });
    }
}

// The alarm comes while the reader works for the sub-menu, so its result has to close that level
// and then the outer one. The single run call returns MENU_APP_KEY, both windows are null, and the
// code is "t ".
TEST(KeyReader, AlarmDueInASubMenuEndsEveryLevel) {
    TestMachine tm(config_at("09:59:58"));
    tm.write_file("T.INI", "[Top]\nOuter=*\n[Outer]\nInner=inner\n");
    tm.type_keys({test_keys::ENTER});  // opens the sub-menu
    tm.idle_polls(400);
    tm.type_keys({test_keys::LOWER_Z});
    tm.run([&] {
        start(launch::HOST_PLAIN_DOS);
        set_alarm(10, 0, 1);
        auto* file = new config::IniFile("C:\\T.INI", config::CASE_KEEP);
        file->load();
        auto* commands = new launcher::CommandTable();
        const launcher::BuildResult built = launcher::build_menu(*file, *commands, "Top");
        EXPECT_EQ(built.outcome, launcher::BuildOutcome::menu);
        // The check above does not stop the run, so it leaves here before a null menu is used.
        if (built.menu == nullptr) return 1;
        launcher::install_tick_hook();
        EXPECT_EQ(toolkit::run(*built.menu, 0, 10), launcher::MENU_APP_KEY);
        EXPECT_STREQ(launch::launch_state().app_key_code, "t ");
        EXPECT_EQ(built.menu->window, nullptr);
        EXPECT_EQ(built.menu->items[0].value.submenu->window, nullptr);
        launcher::restore_tick_vector();
        return 0;
    });
}

TEST(TimerHook, CountsTicksAndChainsOn) {
    TestMachine tm(config_at("10:00:00"));
    tm.idle_polls(10);
    tm.type_keys({test_keys::LOWER_Z});
    tm.run([&] {
        platform::reset_program_state();
        config::library_start();
        platform::open_graphics(true);
        // Taken before the hook goes in: it is what the hook must save and what the restore must
        // bring back.
        const platform::FarPtr before = platform::dos_get_vector(launcher::TIMER_TICK_VECTOR);
        launcher::install_tick_hook();
        EXPECT_NE(platform::dos_get_vector(launcher::TIMER_TICK_VECTOR), before);
        EXPECT_EQ(launcher_state().saved_tick_vector, before);
        // Each of the 10 empty polls lets one tick pass and the typed key ends the loop, so the
        // count, 0 after the reset, ends at 10.
        while (!toolkit::key_waiting()) {
        }
        EXPECT_EQ(launcher_state().tick_count, 10);
        launcher::restore_tick_vector();
        EXPECT_EQ(platform::dos_get_vector(launcher::TIMER_TICK_VECTOR), before);
        return 0;
    });
}

}  // namespace
