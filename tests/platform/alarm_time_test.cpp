/*
 * Checks the eight-byte time record, the comparison of two such times, the decoding of packed
 * decimal digits and the reading of the next appointment alarm. The first three work on plain
 * values. The alarm tests set up a TestMachine first, since its configuration supplies the
 * appointment that the platform code reads.
 */
#include <gtest/gtest.h>

#include "machine/machine_config.h"
#include "platform/alarm_time.h"
#include "support/test_machine.h"

namespace {

using platform::AlarmTime;

// Takes the fields from the largest to the smallest, the reverse of how the record stores them.
AlarmTime at(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
             std::uint8_t second, std::uint8_t hundredths) {
    AlarmTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.hundredths = hundredths;
    return t;
}

TEST(AlarmTimeTest, FieldsInTheirOrderAndWidths) {
    static_assert(sizeof(AlarmTime) == 8);
    // Hundredths come first and the two-byte year last, at 6, which fills the record to 8 bytes
    // without padding.
    static_assert(offsetof(AlarmTime, hundredths) == 0);
    static_assert(offsetof(AlarmTime, month) == 5);
    static_assert(offsetof(AlarmTime, year) == 6);
}

TEST(AlarmTimeTest, CompareTimesLetsTheFirstDifferingFieldDecide) {
    const AlarmTime base = at(2004, 6, 23, 13, 5, 9, 50);
    struct Case {
        const char* name;
        AlarmTime later;
    };
    // In each later time the fields below the differing one are no larger than in base, so a
    // comparison that let them decide would fail.
    const Case cases[] = {
        {"year", at(2005, 1, 1, 0, 0, 0, 0)},          {"month", at(2004, 7, 1, 0, 0, 0, 0)},
        {"day", at(2004, 6, 24, 0, 0, 0, 0)},          {"hour", at(2004, 6, 23, 14, 0, 0, 0)},
        {"minute", at(2004, 6, 23, 13, 6, 0, 0)},      {"second", at(2004, 6, 23, 13, 5, 10, 0)},
        {"hundredths", at(2004, 6, 23, 13, 5, 9, 51)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::compare_times(base, c.later), -1) << c.name;
        EXPECT_EQ(platform::compare_times(c.later, base), 1) << c.name;
    }
    EXPECT_EQ(platform::compare_times(base, base), 0);
    // Unsigned: a year of 0 (no appointment) is earlier than any date.
    EXPECT_EQ(platform::compare_times(at(0, 0, 0, 0, 0, 0, 0), base), -1);
    // As a signed byte 255 would be -1 and sort before 1.
    EXPECT_EQ(platform::compare_times(at(2004, 6, 23, 255, 0, 0, 0), at(2004, 6, 23, 1, 0, 0, 0)), 1);
}

TEST(AlarmTimeTest, DecodeBcdReadsFourDigitsTopFirst) {
    // Each hex digit is one decimal digit: 2 * 1000 + 0 * 100 + 0 * 10 + 4.
    EXPECT_EQ(platform::decode_bcd(0x2004), 2004);
    EXPECT_EQ(platform::decode_bcd(0x0059), 59);
    EXPECT_EQ(platform::decode_bcd(0x9999), 9999);
    EXPECT_EQ(platform::decode_bcd(0x0000), 0);
    EXPECT_EQ(platform::decode_bcd(0x1230), 1230);
}

TEST(AlarmTimeTest, ReadsTheNextAppointmentAlarm) {
    machine::MachineConfig config;
    config.alarm = machine::CalendarTime{2004, 11, 28, 19, 45, 33};
    test_support::TestMachine machine(config);
    // Starting from ones shows that every field is overwritten; the appointment's 33 seconds come
    // back as 0.
    AlarmTime alarm = at(1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(platform::read_appointment_alarm(alarm), 2004);
    EXPECT_EQ(alarm, at(2004, 11, 28, 19, 45, 0, 0));
}

TEST(AlarmTimeTest, NoAppointmentGivesYearZero) {
    test_support::TestMachine machine;
    AlarmTime alarm = at(2004, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(platform::read_appointment_alarm(alarm), 0);
    EXPECT_EQ(alarm.year, 0);
}

}  // namespace
