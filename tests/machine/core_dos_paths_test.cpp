/*
 * Tests small parts of the machine one at a time, without building a whole machine. Path parsing
 * and calendar arithmetic run through tables of cases, each independent of the others. The clock,
 * heap and keyboard tests instead take one object through a sequence, where an expected value
 * depends on the calls before it, so their lines cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/dos_paths.h"
#include "machine/keyboard.h"
#include "machine/memory_image.h"
#include "machine/program_heap.h"

namespace {

using machine::parse_dos_path;

// The brackets show where one part ends: two parts give "<_DAT><SETUP.ENV>", and no parts give an
// empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += "<" + part + ">";
    return out;
}

TEST(DosPathParsing, SplitsOnBothSeparatorsAndReadsTheDrive) {
    // A drive of 0 means that the path names none. Doubled and trailing separators add no empty
    // parts, so "a:/x//y/" gives x and y, while ".." stays a part and is not resolved. The fields
    // after ok count only for accepted paths.
    struct Case {
        const char* path;
        bool ok;
        char drive;
        bool from_root;
        const char* parts;
    } cases[] = {
        {"C:\\_DAT\\SETUP.ENV", true, 'C', true, "<_DAT><SETUP.ENV>"},
        {"a:/x//y/", true, 'A', true, "<x><y>"},
        {"FOO.BAT", true, 0, false, "<FOO.BAT>"},
        {"d:sub\\..\\f", true, 'D', false, "<sub><..><f>"},
        {"NAME.", true, 0, false, "<NAME>"},
        {"\\", true, 0, true, ""},
        {"C:", true, 'C', false, ""},
        {"*.BAT", false, 0, false, ""},
        {"A?.TXT", false, 0, false, ""},
        {"1:\\X", false, 0, false, ""},
        {"C:\\A:B", false, 0, false, ""},
        {"C:\\...", false, 0, false, ""},
        {"C:\\TAB\tX", false, 0, false, ""},
    };
    for (const Case& c : cases) {
        auto parsed = parse_dos_path(c.path);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.path;
        if (!parsed) continue;
        EXPECT_EQ(parsed->drive, c.drive) << c.path;
        EXPECT_EQ(parsed->from_root, c.from_root) << c.path;
        EXPECT_EQ(joined(parsed->parts), c.parts) << c.path;
    }
}

TEST(CalendarArithmetic, RoundTripsAcrossMonthsAndLeapYears) {
    // 43200 seconds are twelve hours, from noon into the next year; 366 days of 86400 seconds are
    // the whole leap year 1980.
    struct Case {
        machine::CalendarTime start;
        std::int64_t plus_seconds;
        machine::CalendarTime expected;
    } cases[] = {
        {{2024, 2, 28, 23, 59, 59}, 1, {2024, 2, 29, 0, 0, 0}},
        {{2023, 2, 28, 23, 59, 59}, 1, {2023, 3, 1, 0, 0, 0}},
        {{1999, 12, 31, 12, 0, 0}, 43200, {2000, 1, 1, 0, 0, 0}},
        {{1980, 1, 1, 0, 0, 0}, 86400 * 366, {1981, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        machine::CalendarTime got = machine::calendar_from_seconds(machine::calendar_seconds(c.start) + c.plus_seconds);
        EXPECT_EQ(got.year, c.expected.year) << c.start.year << "-" << c.start.month;
        EXPECT_EQ(got.month, c.expected.month) << c.start.year << "-" << c.start.month;
        EXPECT_EQ(got.day, c.expected.day) << c.start.year << "-" << c.start.month;
        EXPECT_EQ(got.hour, c.expected.hour);
        EXPECT_EQ(got.second, c.expected.second);
    }
}

TEST(VirtualClock, TicksFallDueOnlyWhenLetPass) {
    machine::Clock clock(machine::CalendarTime{2024, 1, 1, 8, 0, 0}, true);
    EXPECT_FALSE(clock.take_due_tick());
    clock.advance_ticks(2);
    EXPECT_TRUE(clock.take_due_tick());
    EXPECT_TRUE(clock.take_due_tick());
    EXPECT_FALSE(clock.take_due_tick());
    // About 1000 seconds have passed in all, or 16 minutes 40 seconds, hence 08:16:40. Skipping
    // drops the waiting ticks but does not turn the time back.
    clock.advance_ticks(18206);  // with the 2 before: 1000.07 s
    clock.skip_due_ticks();
    EXPECT_FALSE(clock.take_due_tick());
    machine::DosClockReading now = clock.now();
    EXPECT_EQ(now.time.hour, 8);
    EXPECT_EQ(now.time.minute, 16);
    EXPECT_EQ(now.time.second, 40);
}

TEST(ProgramHeapCost, SizeRoundedToParagraphsPlusOne) {
    EXPECT_EQ(machine::ProgramHeap::cost(0), 16u);
    EXPECT_EQ(machine::ProgramHeap::cost(1), 32u);
    EXPECT_EQ(machine::ProgramHeap::cost(16), 32u);
    EXPECT_EQ(machine::ProgramHeap::cost(17), 48u);
    // Each 16-byte block costs 32, so two fill the heap. Even a request for 0 bytes costs 16 and
    // fails. A second free that counted again would bring used() down to 0.
    machine::ProgramHeap heap(64);
    void* a = heap.allocate(16);
    void* b = heap.allocate(16);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(heap.allocate(0), nullptr);
    heap.free(a);
    EXPECT_EQ(heap.used(), 32u);
    heap.free(a);  // twice: ignored
    EXPECT_EQ(heap.used(), 32u);
}

TEST(KeyboardBuffer, DropsKeysWhenFull) {
    machine::MemoryImage memory;
    machine::Keyboard keyboard(memory);
    // Sixteen keys fit. The refused 99 is not stored and pushes nothing out; taking the oldest
    // key, 0, makes room for 16, and the order is kept. Key 0 is a real value, unlike the empty
    // answer at the end.
    for (std::uint16_t i = 0; i < 16; ++i) EXPECT_TRUE(keyboard.push(i));
    EXPECT_FALSE(keyboard.push(99));
    EXPECT_EQ(keyboard.pop(), 0);
    EXPECT_TRUE(keyboard.push(16));
    for (std::uint16_t i = 1; i <= 16; ++i) EXPECT_EQ(keyboard.pop(), i);
    EXPECT_FALSE(keyboard.pop().has_value());
    // The held key shows in the BIOS keyboard flags at 0040:0017, where a DOS program would read
    // it.
    keyboard.set_held(machine::STATUS_ALT, true);
    EXPECT_EQ(memory.byte(0x0040, 0x0017), machine::STATUS_ALT);
}

}  // namespace
