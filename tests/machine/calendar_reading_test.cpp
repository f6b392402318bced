// The next alarm of iCalendar files: each fixture is a small calendar with
// the time its next alarm must fall on, from a fixed clock in a fixed zone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "machine/calendar_reading.h"
#include "machine/clock.h"
#include "support/host_files.h"
#include "support/temp_folder.h"

namespace {

using machine::CalendarQuery;

// The host's zone for one test, put back afterwards.
class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone) {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may no longer be valid once the variable has changed.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // The C library keeps its own idea of the zone. tzset makes it read TZ again, here and
        // after the old value is put back.
        tzset();
    }
    ~ZoneForTest() {
        // Unset and empty are different states of TZ, so a variable that was not there before is
        // removed rather than set to an empty text.
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly in the middle of a later test.
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;

private:
    // Empty when TZ was not set at the start.
    std::optional<std::string> old_;
};

// Reads a text such as "2027-01-05 09:00" into its five fields and turns them into seconds. No
// zone goes in, so the number stands for a wall-clock time. shown() goes the opposite way.
std::int64_t at(const char* text) {
    machine::CalendarTime t;
    std::sscanf(text, "%d-%d-%d %d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute);
    return machine::calendar_seconds(t);
}

std::string shown(std::optional<std::int64_t> seconds) {
    // Gives the missing alarm a text of its own, so that one column of the table can expect either
    // a time or "none".
    if (!seconds) return "none";
    const machine::CalendarTime t = machine::calendar_from_seconds(*seconds);
    char text[32];
    // Seconds are left out: a result of 09:45:30 would also be shown as 09:45, so these tests
    // compare to the minute.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quolex tests//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// The trigger comes without its final line break, unlike the lines given to event(). It may carry
// further properties behind a break of its own, as in
// "TRIGGER:-PT30M\r\nREPEAT:2\r\nDURATION:PT10M".
std::string alarm(const std::string& trigger) {
    return "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\n" + trigger + "\r\nEND:VALARM\r\n";
}

// The rules give the second Sunday in March and the first in November; in 2027 these are 14 March
// and 7 November. Both repeat yearly, which is what lets the reader use the zone, in contrast to
// the zone with a faster rule in a later test.
const std::string NEW_YORK =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\nDTSTART:19700308T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nDTSTART:19701101T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// A weekly Monday meeting at 10:00 Berlin time from 4 January 2027; the 11th
// left out, the 18th moved to 14:00.
const std::string WEEKLY =
    "BEGIN:VEVENT\r\nUID:weekly@test\r\nDTSTAMP:20270101T000000Z\r\n"
    "DTSTART;TZID=Europe/Berlin:20270104T100000\r\nDTEND;TZID=Europe/Berlin:20270104T110000\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nEXDATE;TZID=Europe/Berlin:20270111T100000\r\nSUMMARY:Meeting\r\n" +
    alarm("TRIGGER:-PT30M") +
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:weekly@test\r\nDTSTAMP:20270101T000000Z\r\n"
    "RECURRENCE-ID;TZID=Europe/Berlin:20270118T100000\r\n"
    "DTSTART;TZID=Europe/Berlin:20270118T140000\r\nDTEND;TZID=Europe/Berlin:20270118T150000\r\nSUMMARY:Meeting\r\n" +
    alarm("TRIGGER:-PT30M") + "END:VEVENT\r\n";

// A weekly call at 09:00 New York time: Berlin sees it at 15:00, at 14:00
// once New York has summer time (14 March 2027) and at 15:00 again once
// Berlin has it too (28 March).
const std::string NEW_YORK_CALL =
    NEW_YORK +
    "BEGIN:VEVENT\r\nUID:call@test\r\nDTSTAMP:20270101T000000Z\r\n"
    "DTSTART;TZID=America/New_York:20270301T090000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Call\r\n" +
    alarm("TRIGGER:-PT10M") + "END:VEVENT\r\n";

// Each of the lines passed in must end in CR LF, and an alarm() block may be among them, because
// an alarm belongs inside its event. The fixed stamp keeps the text the same on each run.
std::string event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20270101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

struct Case {
    const char* name;
    // The machine's own zone during the case. `clock` and `expected` are both wall-clock times in
    // it.
    const char* zone;
    const char* clock;
    // The whole calendar. In the case of the repeated alarm, the trigger gives 09:30 and two
    // repeats of 10 minutes give 09:40 and 09:50; with the clock at 09:50 the last of them is the
    // answer.
    std::string text;
    // Whether the start of an event counts as an alarm too. The same event without a VALARM gives
    // "none" when this is false and its start, 10:00, when it is true.
    bool starts;
    // Times from other zones are converted. 09:00 in Tokyo on 6 January is 19:00 on the 5th in New
    // York, and an hour before that is 18:00. 09:00 UTC in July is 11:00 in Berlin, so an hour
    // before is 10:00.
    const char* expected;
};

// A table of cases, one row each: its length is the table's, not logic's.
// NOLINTNEXTLINE(readability-function-size)
std::vector<Case> cases() {
    // The start has no zone and no Z, so it is a floating time: 10:00 on the machine's clock
    // wherever it is. That is why 09:45 is expected both in Berlin and in New York.
    const std::string dentist =
        event("dentist@test", "DTSTART:20270105T100000\r\nDTEND:20270105T110000\r\n" + alarm("TRIGGER:-PT15M"));
    // The counted rules come in pairs around their last date. Daily from 30 December, seven dates
    // end on 5 January and six on the 4th. On Mondays and Wednesdays from 28 December, the fourth
    // date is 6 January and the third is the 4th, already past on the 5th. The rules that never
    // match ask for 30 February: the search for a date has to give up by itself.
    return {
        {"relative trigger", "Europe/Berlin", "2027-01-05 09:00", calendar(dentist), false, "2027-01-05 09:45"},
        {"relative trigger in the same minute", "Europe/Berlin", "2027-01-05 09:45", calendar(dentist), false,
         "2027-01-05 09:45"},
        {"relative trigger passed", "Europe/Berlin", "2027-01-05 09:46", calendar(dentist), false, "none"},
        // As calendar programs export events: empty texts are valid values, not problems.
        {"empty texts", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("empty@test", "DTSTART:20270105T100000\r\nDESCRIPTION:\r\nLOCATION:\r\nX-ALT-DESC:\r\n" +
                                          alarm("TRIGGER:-PT15M"))),
         false, "2027-01-05 09:45"},
        {"trigger after the end", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("end@test",
                        "DTSTART:20270105T100000\r\nDTEND:20270105T110000\r\n" + alarm("TRIGGER;RELATED=END:PT5M"))),
         false, "2027-01-05 11:05"},
        {"absolute trigger in UTC", "Europe/Berlin", "2027-01-05 09:00",
         calendar(
             event("absolute@test", "DTSTART:20270120T100000\r\n" + alarm("TRIGGER;VALUE=DATE-TIME:20270110T080000Z"))),
         false, "2027-01-10 09:00"},
        {"event in UTC", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("utc@test", "DTSTART:20270705T090000Z\r\n" + alarm("TRIGGER:-PT1H"))), false,
         "2027-07-05 10:00"},
        {"repeated alarm", "Europe/Berlin", "2027-01-05 09:50",
         calendar(event("repeat@test",
                        "DTSTART:20270105T100000\r\n" + alarm("TRIGGER:-PT30M\r\nREPEAT:2\r\nDURATION:PT10M"))),
         false, "2027-01-05 09:50"},
        {"weekly: next is the first", "Europe/Berlin", "2027-01-04 08:00", calendar(WEEKLY), false, "2027-01-04 09:30"},
        {"weekly: an excluded date, then a moved one", "Europe/Berlin", "2027-01-05 08:00", calendar(WEEKLY), false,
         "2027-01-18 13:30"},
        {"weekly: after the moved one", "Europe/Berlin", "2027-01-18 14:00", calendar(WEEKLY), false,
         "2027-01-25 09:30"},
        {"weekly from years back", "Europe/Berlin", "2027-01-05 08:00",
         calendar(event("old@test", "DTSTART:20100104T100000\r\nRRULE:FREQ=WEEKLY\r\n" + alarm("TRIGGER:-PT5M"))),
         false, "2027-01-11 09:55"},
        {"counted daily rule still running", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("count@test", "DTSTART;TZID=Europe/Berlin:20261230T100000\r\nRRULE:FREQ=DAILY;COUNT=7\r\n" +
                                          alarm("TRIGGER:-PT5M"))),
         false, "2027-01-05 09:55"},
        {"counted daily rule just ended", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("count@test", "DTSTART;TZID=Europe/Berlin:20261230T100000\r\nRRULE:FREQ=DAILY;COUNT=6\r\n" +
                                          alarm("TRIGGER:-PT5M"))),
         false, "none"},
        {"counted weekly rule on two days", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("days@test", "DTSTART:20261228T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=4\r\n" +
                                         alarm("TRIGGER:-PT5M"))),
         false, "2027-01-06 09:55"},
        {"counted weekly rule on two days, ended", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("days@test", "DTSTART:20261228T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=3\r\n" +
                                         alarm("TRIGGER:-PT5M"))),
         false, "none"},
        {"rule with UNTIL passed", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("until@test", "DTSTART:20260105T100000\r\nRRULE:FREQ=WEEKLY;UNTIL=20261231T000000\r\n" +
                                          alarm("TRIGGER:-PT5M"))),
         false, "none"},
        {"extra date", "Europe/Berlin", "2027-01-05 08:00",
         calendar(event("rdate@test", "DTSTART:20261201T100000\r\nRDATE:20270202T120000\r\n" + alarm("TRIGGER:-PT5M"))),
         false, "2027-02-02 11:55"},
        {"New York before its summer time", "Europe/Berlin", "2027-03-02 00:00", calendar(NEW_YORK_CALL), false,
         "2027-03-08 14:50"},
        {"New York in summer time, Berlin not yet", "Europe/Berlin", "2027-03-09 00:00", calendar(NEW_YORK_CALL), false,
         "2027-03-15 13:50"},
        {"both in summer time", "Europe/Berlin", "2027-03-23 00:00", calendar(NEW_YORK_CALL), false,
         "2027-03-29 14:50"},
        {"zone by name from the host", "America/New_York", "2027-01-05 00:00",
         calendar(event("tokyo@test", "DTSTART;TZID=Asia/Tokyo:20270106T090000\r\n" + alarm("TRIGGER:-PT1H"))), false,
         "2027-01-05 18:00"},
        {"floating time stays on the wall clock", "America/New_York", "2027-01-05 00:00", calendar(dentist), false,
         "2027-01-05 09:45"},
        {"cancelled event left out", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("cancelled@test", "STATUS:CANCELLED\r\nDTSTART:20270105T100000\r\n" + alarm("TRIGGER:-PT15M")) +
                  event("later@test", "DTSTART:20270106T100000\r\n" + alarm("TRIGGER:-PT15M"))),
         false, "2027-01-06 09:45"},
        {"to-do: an hour before it is due", "Europe/Berlin", "2027-01-05 09:00",
         calendar("BEGIN:VTODO\r\nUID:todo@test\r\nDTSTAMP:20270101T000000Z\r\nDUE:20270107T170000\r\n"
                  "SUMMARY:Report\r\n" +
                  alarm("TRIGGER;RELATED=END:-PT1H") + "END:VTODO\r\n"),
         false, "2027-01-07 16:00"},
        {"all-day event: the evening before", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("allday@test",
                        "DTSTART;VALUE=DATE:20270201\r\nDTEND;VALUE=DATE:20270202\r\n" + alarm("TRIGGER:-PT15H"))),
         false, "2027-01-31 09:00"},
        {"no VALARM: no alarm", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("plain@test", "DTSTART:20270105T100000\r\n")), false, "none"},
        {"no VALARM, starts taken", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("plain@test", "DTSTART:20270105T100000\r\n")), true, "2027-01-05 10:00"},
        {"all-day start taken", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("day@test", "DTSTART;VALUE=DATE:20270201\r\n")), true, "2027-02-01 00:00"},
        {"a rule that never matches ends", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("never@test", "DTSTART:20260101T000000\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n" +
                                          alarm("TRIGGER:-PT1M"))),
         false, "none"},
        {"a counted rule that never matches ends", "Europe/Berlin", "2027-01-05 09:00",
         calendar(event("never@test",
                        "DTSTART:19000101T000000\r\n"
                        "RRULE:FREQ=MINUTELY;COUNT=99999999;BYMONTH=2;BYMONTHDAY=30\r\n" +
                            alarm("TRIGGER:-PT1M"))),
         false, "none"},
    };
}

TEST(CalendarReading, NextAlarmOfEachFixture) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The reader is handed seconds without a zone and has to learn the zone from the host, so
        // TZ is set before the call. Inside the loop, it is put back before the next case sets its
        // own.
        ZoneForTest zone(c.zone);
        // New for each case, so that a problem from one row cannot fail the rows after it.
        std::vector<std::string> problems;
        bool read = false;
        const auto started = std::chrono::steady_clock::now();
        const std::optional<std::int64_t> next =
            machine::next_calendar_alarm(c.text, CalendarQuery{at(c.clock), c.starts}, problems, read);
        EXPECT_EQ(shown(next), c.expected);
        // Must hold for the cases that expect "none" as well: a calendar without a coming alarm
        // still counts as read.
        EXPECT_TRUE(read);
        // front() is evaluated only when the check fails, and then the list has an element; a
        // passing check skips the message.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // A hang guard, not a speed goal.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
}

void write(const std::filesystem::path& file, const std::string& text) { test_support::write_file(file, text); }

TEST(CalendarReading, FolderOfFilesGivesTheEarliestAndNamesTheBadOne) {
    ZoneForTest zone("Europe/Berlin");
    test_support::TempFolder folder;
    write(folder / "a.ics", calendar(event("a@test", "DTSTART:20270110T100000\r\n" + alarm("TRIGGER:-PT15M"))));
    // Two things are tried here: the extension in capitals must count, and the earlier alarm sits
    // in the second file, so taking the first file's alarm would give the wrong day.
    write(folder / "b.ICS", calendar(event("b@test", "DTSTART:20270108T100000\r\n" + alarm("TRIGGER:-PT15M"))));
    write(folder / "c.ics", "BEGIN:VCALENDAR\r\nthis is no calendar\r\n");
    // Its alarm, 6 January at 09:59, would be earlier than both real ones. If a file without the
    // calendar extension were read, the result would show it. The file in the sub-folder below
    // works the same way.
    write(folder / "notes.txt", calendar(event("t@test", "DTSTART:20270106T100000\r\n" + alarm("TRIGGER:-PT1M"))));
    std::filesystem::create_directory(folder / "deeper");
    write(folder / "deeper" / "d.ics",
          calendar(event("d@test", "DTSTART:20270106T100000\r\n" + alarm("TRIGGER:-PT1M"))));

    const machine::CalendarReading reading = machine::read_calendars({folder.path()}, {at("2027-01-05 09:00"), false});
    EXPECT_EQ(shown(reading.next_alarm), "2027-01-08 09:45");
    // The files come in the order of their names, a, b and c, and the broken one is listed too. A
    // wrong size stops the test here, before the entries are reached by index.
    ASSERT_EQ(reading.files.size(), 3U);
    EXPECT_EQ(shown(reading.files[0].next_alarm), "2027-01-10 09:45");
    EXPECT_EQ(shown(reading.files[1].next_alarm), "2027-01-08 09:45");
    EXPECT_FALSE(reading.files[2].read);
    ASSERT_EQ(reading.problems.size(), 1U);
    // rfind with position 0 can match at the start alone, so this asks whether the problem begins
    // with the path and "libical". The rest is the library's wording and is left open.
    EXPECT_EQ(reading.problems[0].rfind((folder / "c.ics").string() + ": libical", 0), 0U) << reading.problems[0];
}

TEST(CalendarReading, ProblemsNameTheFileAndTheLine) {
    ZoneForTest zone("Europe/Berlin");
    test_support::TempFolder folder;
    write(folder / "good.ics", calendar(event("g@test", "DTSTART:20270110T100000\r\n" + alarm("TRIGGER:-PT15M"))));
    write(folder / "odd.ics", calendar(event("o@test", "DTSTART:2027XX\r\n" + alarm("TRIGGER:-PT15M")) +
                                       event("p@test", "DTSTART:20270107T100000\r\n" + alarm("TRIGGER:-PT15M"))));
    const std::filesystem::path missing = folder / "missing.ics";
    // The missing file stands between two that exist, so the reader has to go on after it. The
    // alarm that wins, on 7 January, comes from the last file.
    const machine::CalendarReading reading =
        machine::read_calendars({folder / "good.ics", missing, folder / "odd.ics"}, {at("2027-01-05 09:00"), false});
    // The event whose start libical could not read gives nothing; the other counts.
    EXPECT_EQ(shown(reading.next_alarm), "2027-01-07 09:45");
    ASSERT_EQ(reading.problems.size(), 2U);
    // Problems follow the order of the paths passed in, and good.ics adds none. A file that cannot
    // be opened is named with the system's error text and without a line number.
    EXPECT_EQ(reading.problems[0], missing.string() + ": No such file or directory");
    EXPECT_EQ(reading.problems[1].rfind((folder / "odd.ics").string() + ": line 7: ", 0), 0U) << reading.problems[1];
    EXPECT_NE(reading.problems[1].find("DTSTART"), std::string::npos) << reading.problems[1];
}

// A FIFO would keep the reader waiting for a writer, and so the menu from
// starting: what is not a regular file is not read. Should the reader wait,
// a writer comes after a while, and the test fails instead of hanging.
TEST(CalendarReading, AFifoOrADeviceIsNamedAndNotRead) {
    ZoneForTest zone("Europe/Berlin");
    test_support::TempFolder folder;
    const std::filesystem::path fifo = folder / "fifo.ics";
    // Checked before the thread starts. A fatal assertion between the start and the join would
    // leave the function with a thread still joinable, and that ends the whole test program.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    write(folder / "good.ics", calendar(event("g@test", "DTSTART:20270110T100000\r\n" + alarm("TRIGGER:-PT15M"))));
    // Written by the test and read by the second thread, hence atomic.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Up to 100 waits of 50 ms make 5 seconds. Since the flag is looked at before each wait, a
        // reader that returns at once costs little more than one of them.
        for (int waited = 0; waited < 100 && !done; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done) return;
        // With O_NONBLOCK, opening for writing fails at once when nobody has the FIFO open for
        // reading, so this thread cannot get stuck itself. If the reader is waiting, the open lets
        // it go on and the close gives it the end of the file.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const machine::CalendarReading reading =
        machine::read_calendars({fifo, "/dev/null", folder / "good.ics"}, {at("2027-01-05 09:00"), false});
    // Set before the join; the other way round, the join would sit through the full 5 seconds.
    done = true;
    writer.join();
    EXPECT_EQ(shown(reading.next_alarm), "2027-01-10 09:45");
    // Compared in full and in the order of the paths. The calendar behind the two refused paths
    // must still give its alarm, so a refusal may not end the reading.
    EXPECT_EQ(reading.problems, (std::vector<std::string>{fifo.string() + ": it is a FIFO, not a regular file",
                                                          "/dev/null: it is a device, not a regular file"}));
    ASSERT_EQ(reading.files.size(), 3U);
    // A refused path keeps its entry in the list, marked as not read, so entries and paths stay in
    // step.
    EXPECT_FALSE(reading.files[0].read);
    EXPECT_FALSE(reading.files[1].read);
}

TEST(CalendarReading, AnEmptyValueThatIsNoTextIsAProblem) {
    ZoneForTest zone("Europe/Berlin");
    std::vector<std::string> problems;
    bool read = false;
    // The first event has an empty DESCRIPTION next to its empty TRIGGER. With two problems
    // expected in all, the empty text must not be reported, as it is a valid value.
    const std::optional<std::int64_t> next = machine::next_calendar_alarm(
        calendar(event("t@test", "DTSTART:20270105T100000\r\nDESCRIPTION:\r\n" + alarm("TRIGGER:")) +
                 event("r@test", "DTSTART:20270106T100000\r\nRRULE:\r\n" + alarm("TRIGGER:-PT15M"))),
        {at("2027-01-05 09:00"), false}, problems, read);
    // The event with the empty trigger gives no alarm, or the answer would fall on 5 January. The
    // one with the empty rule still counts for its own start date, 15 minutes before 10:00 on the
    // 6th.
    EXPECT_EQ(shown(next), "2027-01-06 09:45");
    ASSERT_EQ(problems.size(), 2U) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("No value for TRIGGER property"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("No value for RRULE property"), std::string::npos) << problems[1];
}

TEST(CalendarReading, AZoneThatLibicalCouldNotExpandInTimeIsNotUsed) {
    ZoneForTest zone("UTC");
    // A rule that repeats each second from 1970 would make about 1.8 billion changes by 2027. The
    // reader has to turn the zone down by looking at its rule instead of expanding it.
    const std::string hostile =
        "BEGIN:VTIMEZONE\r\nTZID:Fast\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
        "DTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    std::vector<std::string> problems;
    bool read = false;
    // The host is in UTC so that the result tells which zone was used. With the +0200 of Fast,
    // 10:00 would be 08:00 UTC and the alarm, at 07:45, already past at 09:00: the answer would be
    // "none" and not 09:45.
    const std::optional<std::int64_t> next = machine::next_calendar_alarm(
        calendar(hostile + event("f@test", "DTSTART;TZID=Fast:20270105T100000\r\n" + alarm("TRIGGER:-PT15M"))),
        {at("2027-01-05 09:00"), false}, problems, read);
    // Taken as floating: the machine's own wall clock.
    EXPECT_EQ(shown(next), "2027-01-05 09:45");
    ASSERT_EQ(problems.size(), 1U);
    // The problem names the zone by its TZID, and the event itself adds no second one although its
    // time refers to that zone.
    EXPECT_EQ(problems[0], "time zone Fast: its rules repeat more often than yearly or are too many; not used");
}

}  // namespace

namespace {

TEST(CalendarReading, WhatLibicalPrintsBecomesAProblemOfTheFile) {
    ZoneForTest zone("UTC");
    std::vector<std::string> problems;
    bool read = false;
    // Capturing starts before the reader runs, so that anything the library prints during the call
    // is caught here.
    testing::internal::CaptureStderr();
    // The calendar has one END:VEVENT too many, after a complete event. The event in front of it
    // is still good and must keep its alarm.
    const std::optional<std::int64_t> next = machine::next_calendar_alarm(
        calendar(event("e@test", "DTSTART:20270105T100000\r\n" + alarm("TRIGGER:-PT15M")) + "END:VEVENT\r\n"),
        {at("2027-01-05 09:00"), false}, problems, read);
    // This also ends the capture. An empty text means that the message did not reach the terminal;
    // it has to turn up in the list of problems instead, with "libical: " in front.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shown(next), "2027-01-05 09:45");
    EXPECT_EQ(problems, std::vector<std::string>{"libical: Encountered END before BEGIN"});
}

}  // namespace
