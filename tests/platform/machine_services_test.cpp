/*
 * Tests the services a program gets from the machine: timer and clock, model identification,
 * alarm, keyboard, memory, exit status, arguments, environment, output and child programs. Code
 * under test mostly runs inside tm.run, which returns when the lambda finishes, when dos_exit is
 * called, or when the program asks for input and none is left, in which case the status is 124.
 * Several loops have no other way out and rely on that. Results are therefore kept in variables
 * outside the lambda.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/program_heap.h"
#include "platform/dos_memory.h"
#include "platform/dos_services.h"
#include "platform/palmtop_bios.h"
#include "support/key_codes.h"
#include "support/test_machine.h"

namespace {

using namespace platform;
using test_support::TestMachine;

struct TickHook {
    int count = 0;
    FarPtr saved;
};
TickHook hook;

// Passes each tick on to the earlier handler, so hook.saved must be filled before this one is
// installed.
std::uint8_t counting_tick(std::uint16_t ax) {
    ++hook.count;
    return chain_interrupt(hook.saved, ax);
}

machine::MachineConfig clock_at(int hour, int minute, int second) {
    machine::MachineConfig config;
    config.clock_start = machine::CalendarTime{2024, 12, 31, hour, minute, second};
    return config;
}

TEST(TimerTick, EveryEmptyPollLetsOneTickPassAndTheHookSeesEachInOrder) {
    TestMachine tm(clock_at(23, 59, 55));
    hook = TickHook{};
    tm.idle_polls(183);  // 183 / 18.2065 = 10.05 s
    DosTime before{};
    DosTime after{};
    DosDate date{};
    machine::RunResult result = tm.run([&] {
        before = dos_get_time();
        hook.saved = dos_get_vector(0x1C);
        dos_set_vector(0x1C, handler_address(counting_tick));
        for (;;) {
            // Each empty poll lets a tick pass and returns false. Once the 183 polls are used up
            // the run ends inside this call, so after and date keep the values read after the last
            // empty poll.
            if (bios_key_available(true)) break;
            after = dos_get_time();
            date = dos_get_date();
        }
        return 0;
    });
    EXPECT_TRUE(result.input_exhausted);
    EXPECT_EQ(result.status, 124);
    EXPECT_EQ(hook.count, 183);
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.second, 55);
    EXPECT_EQ(before.hundredths, 0);
    // 10 seconds on, past midnight into the new year.
    EXPECT_EQ(date.year, 2025);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 1);
    // 23:59:55 plus 10.05 seconds is 00:00:05.05, hence 5 seconds and 5 hundredths.
    EXPECT_EQ(after.hour, 0);
    EXPECT_EQ(after.minute, 0);
    EXPECT_EQ(after.second, 5);
    EXPECT_EQ(after.hundredths, 5);
}

TEST(TimerTick, TicksThatPassedBetweenRunsAreNotDelivered) {
    TestMachine tm;
    hook = TickHook{};
    // Fifty ticks pass while no program runs; a hook installed later must not receive them as a
    // backlog.
    tm.machine().clock().advance_ticks(50);
    tm.run([] {
        hook.saved = dos_get_vector(0x1C);
        dos_set_vector(0x1C, handler_address(counting_tick));
        dos_current_drive();
        // The timer vector is not put back when a run ends, so the program does it itself.
        dos_set_vector(0x1C, hook.saved);
        return 0;
    });
    EXPECT_EQ(hook.count, 0);
    tm.idle_polls(3);
    tm.run([] {
        dos_set_vector(0x1C, handler_address(counting_tick));
        // Waits through the three empty polls, one tick each, before the input runs out.
        bios_read_key(false);
        return 0;
    });
    EXPECT_EQ(hook.count, 3);
}

TEST(Identification, AnswersAsTheChosenModel) {
    struct Case {
        int model;
        std::uint16_t bx, cx;
        bool dh_set;
    } cases[] = {
        {95, 0x4850, 0x0101, false},
        {100, 0x4850, 0x0102, false},
        {200, 0x4850, 0x0102, true},
    };
    for (const Case& c : cases) {
        machine::MachineConfig config;
        config.model = c.model;
        TestMachine tm(config);
        IdentifyResult r = bios_identify();
        EXPECT_EQ(r.bx, c.bx) << c.model;
        EXPECT_EQ(r.cx, c.cx) << c.model;
        // Models 100 and 200 give the same bx and cx, so only the high byte of dx tells them
        // apart.
        EXPECT_EQ((r.dx >> 8) != 0, c.dh_set) << c.model;
    }
    machine::MachineConfig pc;
    pc.model = 0;
    TestMachine tm(pc);
    EXPECT_NE(bios_identify().bx, 0x4850);
}

TEST(Alarm, AnswersTheNextAppointmentInBcd) {
    machine::MachineConfig config;
    config.alarm = machine::CalendarTime{2003, 11, 7, 9, 45, 0};
    TestMachine tm(config);
    AlarmRegisters r = bios_read_alarm();
    EXPECT_EQ(r.ax, 0x2003);
    // The decimal digits become hex digits: month 11 and day 7 give 0x1107, and 9:45 gives 0x0945.
    EXPECT_EQ(r.bx, 0x1107);
    EXPECT_EQ(r.cx, 0x0945);

    TestMachine none;
    EXPECT_EQ(bios_read_alarm().ax, 0);
}

TEST(Keyboard, BufferHoldsSixteenKeysInOrder) {
    TestMachine tm;
    // Twenty keys are pushed into room for sixteen. The first ones, 0x1E00 to 0x1E0F, are kept and
    // the last four are lost.
    for (std::uint16_t i = 0; i < 20; ++i) tm.machine().keyboard().push(static_cast<std::uint16_t>(0x1E00 + i));
    std::vector<KeyCode> keys;
    machine::RunResult result = tm.run([&] {
        for (;;) {
            EXPECT_TRUE(bios_key_available(false));
            // The argument alternates between true and false to show that both kinds of read take
            // from the same buffer.
            keys.push_back(bios_read_key(keys.size() % 2 == 0));
            if (!bios_key_available(true)) break;
        }
        return 0;
    });
    EXPECT_TRUE(result.input_exhausted);  // the last poll found nothing and no more would come
    ASSERT_EQ(keys.size(), 16u);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], 0x1E00 + i);
}

TEST(Keyboard, ScriptedKeysArriveOneAPoll) {
    TestMachine tm;
    tm.type_keys({test_keys::ESC, test_keys::ENTER});
    std::vector<KeyCode> keys;
    machine::RunResult result = tm.run([&]() -> int {
        for (;;) keys.push_back(bios_read_key(true));
    });
    EXPECT_EQ(result.status, 124);
    EXPECT_EQ(keys, (std::vector<KeyCode>{test_keys::ESC, test_keys::ENTER}));
}

TEST(Keyboard, StatusByteShowsHeldCtrlAndAlt) {
    TestMachine tm;
    // Three polls report 0x0C, and the fourth reports it released and ends the loop.
    tm.hold_status(0x0C, 3);
    int reads = 0;
    tm.run([&] {
        while ((bios_keyboard_status() & 0x0C) != 0) ++reads;
        return 0;
    });
    EXPECT_EQ(reads, 3);
}

TEST(ProgramHeap, BudgetCountsParagraphsAndAHeaderEach) {
    machine::MachineConfig config;
    config.memory_kb = 1;
    TestMachine tm(config);
    int blocks = 0;
    tm.run([&] {
        while (program_alloc(100) != nullptr) ++blocks;  // 112 + 16 each
        return 0;
    });
    EXPECT_EQ(blocks, 8);
    void* whole = nullptr;
    void* too_big = nullptr;
    tm.run([&] {
        whole = program_alloc(1008);  // everything, since the last run's blocks were freed
        program_free(whole);
        // 1008 + 16 fills the 1024 bytes exactly, while 1009 rounds up to 1024 and no longer
        // leaves room for its header.
        too_big = program_alloc(1009);
        return 0;
    });
    EXPECT_NE(whole, nullptr);
    EXPECT_EQ(too_big, nullptr);
    EXPECT_EQ(tm.machine().heap().used(), 0u);
}

int exit_status_at_bottom = 53;

// Each level adds 1, so dive(40) would give 40 if it returned normally. A status of 53 shows that
// dos_exit left all the nested calls at once.
int dive(int depth) {
    if (depth > 0) return dive(depth - 1) + 1;
    if (exit_status_at_bottom != 0) dos_exit(exit_status_at_bottom);
    return 0;
}

TEST(ProgramEnd, ExitStatusComesFromDeepInside) {
    TestMachine tm;
    machine::RunResult result = tm.run([] { return dive(40); });
    EXPECT_EQ(result.status, 53);
    EXPECT_FALSE(result.input_exhausted);
    EXPECT_EQ(tm.run([] { return 1; }).status, 1);
    EXPECT_EQ(tm.run([]() -> int { dos_exit(0x1FF); }).status, 0xFF);  // DOS keeps the low byte
}

TEST(ProgramEnd, ArgumentsReachTheProgram) {
    TestMachine tm;
    std::vector<std::string> seen;
    tm.run_main(
        [&](int argc, char** argv) {
            for (int i = 0; i < argc; ++i) seen.push_back(argv[i]);
            return 0;
        },
        {"C:\\QUOLEX.EXE", "ac", "Games"});
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\QUOLEX.EXE", "ac", "Games"}));
}

TEST(Environment, IsTheMachinesOwnWithUpperCaseNames) {
    machine::MachineConfig config;
    config.environment = {{"path", "C:\\;C:\\BIN"}, {"CgaGraph", "C:\\CGA.COM"}};
    TestMachine tm(config);
    ASSERT_NE(dos_getenv("PATH"), nullptr);
    EXPECT_STREQ(dos_getenv("PATH"), "C:\\;C:\\BIN");
    EXPECT_STREQ(dos_getenv("CGAGRAPH"), "C:\\CGA.COM");
    // HOME is not in the configured environment, so a value set on the host must not show through.
    EXPECT_EQ(dos_getenv("HOME"), nullptr);

    TestMachine plain;
    EXPECT_STREQ(dos_getenv("COMSPEC"), "C:\\COMMAND.COM");
}

TEST(StandardOutput, WrittenInOrderAndSeenByTheFrontEnd) {
    TestMachine tm;
    dos_write_stdout("one ", 4);
    dos_write_stderr("err", 3);
    dos_write_stdout("two\n", 4);
    EXPECT_EQ(tm.program_stdout(), "one two\n");
    EXPECT_EQ(tm.program_stderr(), "err");
    // The front end is given standard output only; the error text written in between does not
    // appear.
    EXPECT_EQ(tm.frontend().text_output(), "one two\n");
}

TEST(ChildProgram, RunsAHostExecutableInTheCurrentDirectoryAndWaits) {
    TestMachine tm;
    tm.write_file("TOOLS/HELLO.EXE", "#!/bin/sh\npwd > WHERE.TXT\nexit 3\n");
    tm.write_file("TOOLS/PLAIN.EXE", "#!/bin/sh\nexit 0\n");
    // Creates the folder that becomes the current directory. Its mixed case also checks that
    // C:\WORK finds it.
    tm.write_file("Work/KEEP", "");
    std::filesystem::permissions(tm.folder() / "TOOLS/HELLO.EXE", std::filesystem::perms::owner_all);
    ASSERT_TRUE(dos_change_directory("C:\\WORK"));
    EXPECT_EQ(dos_run_program("C:\\tools\\hello.exe", "C:\\TOOLS\\HELLO.EXE"), 3);
    std::string where = tm.read_file("Work/WHERE.TXT");
    // The script lies in TOOLS but writes WHERE.TXT in Work, so the child was started in the
    // machine's current directory. Both paths are compared with links resolved.
    EXPECT_EQ(where, std::filesystem::canonical(tm.folder() / "Work").string() + "\n");
    EXPECT_EQ(dos_run_program("C:\\TOOLS\\PLAIN.EXE", "PLAIN"), -1);  // not executable
    EXPECT_EQ(dos_run_program("C:\\TOOLS\\NONE.EXE", "NONE"), -1);
    // A directory cannot be run either and gives the same -1 as a missing file.
    EXPECT_EQ(dos_run_program("C:\\TOOLS", "TOOLS"), -1);
}

}  // namespace
