// quolex --calendar: the title bar shows the calendars' next alarm as it
// shows the same time given with --alarm, a due one launches as --alarm's
// does, and the calendars are read again at every start of the program.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/pbm_picture.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::QuolexRun;

// Built from the source folder, so the tests do not depend on the directory they are started in.
const fs::path CALENDARS = fs::path(QUOLEX_SOURCE_DIR) / "tests" / "app" / "calendars";

// SysMgr names the script that Fixture writes to BIN on drive C:, and the same path is expected in
// the batch file of a launched alarm.
const std::string MENU = "[Options]\nSysMgr=C:\\BIN\\ALARM.SH\nDosAlarms=1\n[MSDOS]\n&Edit=edit notes.txt\n";

// A drive C: with a menu and an alarm script, and a scratch folder for pictures and changing
// calendars. Tests make a new one for each case, so a batch file or mark left by one case cannot
// satisfy the next.
struct Fixture {
    test_support::DriveFolder drive_c{"calendar_c"};
    test_support::TempFolder scratch{"quolex-calendar"};

    Fixture() {
        drive_c.write("QUOLEX.INI", MENU);
        // The alarm's command notes that it ran, and may put a changed calendar in place.
        const fs::path script = drive_c.path() / "BIN" / "ALARM.SH";
        fs::create_directories(script.parent_path());
        // Marks are appended, so marks.txt has one line per launch. The copy happens only if a
        // test has put next.ics in place. The closing exit 0 is needed because the failed test for
        // that file would otherwise become the script's status.
        test_support::write_file(script, "#!/bin/sh\necho alarm >> \"" + (scratch / "marks.txt").string() +
                                             "\"\n[ -f \"" + (scratch / "next.ics").string() + "\" ] && cp \"" +
                                             (scratch / "next.ics").string() + "\" \"" +
                                             (scratch / "live.ics").string() + "\"\nexit 0\n");
        chmod(script.c_str(), 0755);
    }

    // Runs the program without a display on this drive C:, with TZ set to `zone` so that the
    // host's own time zone has no influence. With `once` a launched alarm shows as exit status 51
    // and a batch file to read. Without it the alarm's command is carried out and the program
    // starts again, which the tests of repeated starts need.
    QuolexRun run(const char* zone, std::vector<std::string> extra, bool once = true) const {
        std::vector<std::string> args = {"--display", "none", "--drive", "c=" + drive_c.string()};
        if (once) args.insert(args.begin(), "--once");
        args.insert(args.end(), extra.begin(), extra.end());
        test_support::QuolexRunOptions options;
        options.environment = {{"TZ", zone}};
        return test_support::run_quolex(args, options);
    }
    std::string shot(const std::string& name) const { return (scratch / name).string(); }
};

// The left part of the title bar, where "Appt: ..." stands (the clock on
// its right moves with time), as rows of # and .
std::string appointment_text(const std::string& file) {
    const test_support::PbmPicture p = test_support::read_pbm(file);
    if (!p.valid()) return "no picture";
    std::string rows;
    // Ten rows of 240 pixels, each ended by a line break, so that a failed comparison prints both
    // title bars as readable pictures.
    for (int y = 0; y <= 9; ++y) {
        for (int x = 0; x < 240; ++x) rows += p.pixel(x, y) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

std::string path_of(const char* name) { return (CALENDARS / name).string(); }

// One calendar situation. The clock and the expected alarm are both local times in `zone`, and the
// calendar names are relative to CALENDARS; a name may also be that of a folder.
struct Case {
    const char* name;
    const char* zone;
    const char* clock;  // "YYYY-MM-DD HH:MM:SS"
    std::vector<std::string> calendars;
    const char* alarm;  // the same as --alarm, or "" for none
};

// The expected alarm is written out by hand, not worked out from the calendar. In the New York row
// the two places change to summer time on different days, so for a while they are five hours apart
// instead of six, and 13:50 in Berlin is 08:50 in New York. The last row reuses relative.ics at a
// later clock, when its alarm has passed.
const Case CASES[] = {
    {"relative trigger", "Europe/Berlin", "2027-01-05 09:00:00", {"relative.ics"}, "2027-01-05 09:45"},
    {"absolute trigger", "Europe/Berlin", "2027-01-05 09:00:00", {"absolute.ics"}, "2027-01-10 09:00"},
    {"weekly, an exception and a moved instance",
     "Europe/Berlin",
     "2027-01-05 09:00:00",
     {"weekly.ics"},
     "2027-01-18 13:30"},
    {"another zone across summer time", "Europe/Berlin", "2027-03-09 00:00:00", {"new_york.ics"}, "2027-03-15 13:50"},
    {"a cancelled event", "Europe/Berlin", "2027-01-05 09:00:00", {"cancelled.ics"}, "2027-01-06 09:45"},
    {"a to-do's due alarm", "Europe/Berlin", "2027-01-05 09:00:00", {"todo.ics"}, "2027-01-07 16:00"},
    {"an all-day event", "Europe/Berlin", "2027-01-05 09:00:00", {"all_day.ics"}, "2027-01-31 09:00"},
    {"a folder of files", "Europe/Berlin", "2027-01-05 09:00:00", {"folder"}, "2027-01-08 09:45"},
    {"a malformed file beside a good one",
     "Europe/Berlin",
     "2027-01-05 09:00:00",
     {"malformed.ics", "relative.ics"},
     "2027-01-05 09:45"},
    {"a zone by a desktop calendar's own name (quoted TZID)",
     "Europe/Berlin",
     "2027-03-20 09:00:00",
     {"outlook_style.ics"},
     "2027-04-01 09:45"},
    {"a zone with a path before its name, monthly",
     "Europe/Berlin",
     "2027-03-20 09:00:00",
     {"evolution_style.ics"},
     "2027-04-01 14:50"},
    {"nothing ahead", "Europe/Berlin", "2027-02-05 09:00:00", {"relative.ics"}, ""},
};

// "YYYY-MM-DD HH:MM" less ten seconds, as "YYYY-MM-DD HH:MM:SS".
std::string ten_seconds_before(const char* alarm) {
    machine::CalendarTime t;
    std::sscanf(alarm, "%d-%d-%d %d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute);
    // Going through a count of seconds lets the subtraction borrow from minutes, hours and days:
    // 09:00 becomes 08:59:50, and midnight would fall back to the day before.
    t = machine::calendar_from_seconds(machine::calendar_seconds(t) - 10);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// Gives every calendar its own --calendar option, in the order of the case, so two names make four
// arguments.
std::vector<std::string> calendar_options(const Case& c) {
    std::vector<std::string> options;
    for (const std::string& name : c.calendars) options.insert(options.end(), {"--calendar", path_of(name.c_str())});
    return options;
}

// Runs the program twice with the same zone, clock and keys, once with the calendars and once with
// the expected time as --alarm, and compares the two title bars. The test thus needs no knowledge
// of how an appointment is written there.
TEST(CalendarCommand, TitleShowsTheNextAlarmAsAlarmWouldShowIt) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Fixture f;
        std::vector<std::string> args = calendar_options(c);
        args.insert(args.end(), {"--clock", c.clock, "--keys", "shot:" + f.shot("calendar.pbm") + " Esc"});
        const QuolexRun from_calendar = f.run(c.zone, args);
        std::vector<std::string> same = {"--clock", c.clock, "--keys", "shot:" + f.shot("alarm.pbm") + " Esc"};
        // For a case without an alarm the second run gets no option either, and the comparison is
        // with a title bar that shows no appointment.
        if (*c.alarm != '\0') same.insert(same.end(), {"--alarm", c.alarm});
        const QuolexRun from_alarm = f.run(c.zone, same);
        EXPECT_EQ(from_calendar.exit_status, 0) << from_calendar.err;
        EXPECT_EQ(from_alarm.exit_status, 0) << from_alarm.err;
        EXPECT_EQ(appointment_text(f.shot("calendar.pbm")), appointment_text(f.shot("alarm.pbm")));
        // Only the first calendar is looked at, so a case with the malformed file has to list it
        // first. Such a case must report something on the error output, and the others must leave
        // it empty.
        const bool malformed = c.calendars.front() == "malformed.ics";
        EXPECT_EQ(from_calendar.err.empty(), !malformed) << from_calendar.err;
    }
    // Without an appointment the band there is solid; with one it is not.
    Fixture f;
    // Guards the comparisons above, which would also hold if no title bar ever showed an
    // appointment. Without one all 48 * 8 = 384 pixels of the area are set; with one some must be
    // clear.
    f.run("UTC", {"--clock", "2027-01-05 09:00:00", "--keys", "shot:" + f.shot("none.pbm") + " Esc"});
    f.run("UTC", {"--clock", "2027-01-05 09:00:00", "--calendar", path_of("relative.ics"), "--keys",
                  "shot:" + f.shot("some.pbm") + " Esc"});
    EXPECT_EQ(test_support::read_pbm(f.shot("none.pbm")).count_set(1, 1, 48, 8), 48 * 8);
    EXPECT_LT(test_support::read_pbm(f.shot("some.pbm")).count_set(1, 1, 48, 8), 48 * 8);
}

TEST(CalendarCommand, AnUnreadableFileIsNamedWithLibicalsWordsAndTheMenuRuns) {
    Fixture f;
    // The missing file is given second but reported first, so the expected text also fixes the
    // order of the messages. The whole error output is compared, and any further message fails the
    // test.
    const QuolexRun r = f.run("UTC", {"--clock", "2027-01-05 09:00:00", "--calendar", path_of("malformed.ics"),
                                      "--calendar", (f.scratch / "gone.ics").string(), "--keys", "Esc"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    // Paths that give no file first, then what libical said of each file.
    EXPECT_EQ(r.err, "quolex: --calendar: " + (f.scratch / "gone.ics").string() + ": No such file or directory\n" +
                         "quolex: --calendar: " + path_of("malformed.ics") +
                         ": libical found no complete calendar (BEGIN:VCALENDAR ... END:VCALENDAR)\n");
}

TEST(CalendarCommand, AnAlarmFallsDueAtItsVirtualTimeAsTheSameAlarmDoes) {
    for (const Case& c : CASES) {
        if (*c.alarm == '\0') continue;
        SCOPED_TRACE(c.name);
        // Ten seconds before the alarm: not due five seconds on, due fifteen seconds on.
        const std::string clock = ten_seconds_before(c.alarm);
        Fixture f;
        std::vector<std::string> early = calendar_options(c);
        // Five seconds after a clock set ten seconds early, the alarm is still five seconds away.
        // This run has to come before the due one, which leaves a -1.BAT on the same drive.
        early.insert(early.end(), {"--clock", clock, "--keys", "wait:5 Esc"});
        EXPECT_EQ(f.run(c.zone, early).exit_status, 0);
        EXPECT_FALSE(f.drive_c.exists("-1.BAT"));

        std::vector<std::string> due = calendar_options(c);
        due.insert(due.end(), {"--clock", clock, "--keys", "wait:15 Esc"});
        const QuolexRun r = f.run(c.zone, due);
        EXPECT_EQ(r.exit_status, 51) << r.err;
        // Read before the next run, which uses the same drive and writes the same file name.
        const std::string from_calendar = f.drive_c.read("-1.BAT");
        const QuolexRun same = f.run(c.zone, {"--clock", clock, "--alarm", c.alarm, "--keys", "wait:15 Esc"});
        EXPECT_EQ(same.exit_status, 51) << same.err;
        EXPECT_EQ(from_calendar, f.drive_c.read("-1.BAT"));
        // The fixed text is checked as well as the equality, so two launches that are wrong in the
        // same way do not pass.
        EXPECT_EQ(from_calendar, "@ECHO OFF\r\nC:\\BIN\\ALARM.SH t \r\nC:\r\ncd \\\r\nm\r\n");
    }
}

TEST(CalendarCommand, EveryStartReadsTheCalendarsAgain) {
    {
        SCOPED_TRACE("the alarm that launched gives way to the next");
        Fixture f;
        // The wait passes the 10:00 alarm, whose command runs, and the program starts again. The
        // picture is therefore taken by the second start, at about 10:00:05, the clock given to
        // the comparison run below.
        const QuolexRun r = f.run("UTC",
                                  {"--calendar", path_of("two_alarms.ics"), "--clock", "2027-01-05 09:59:50", "--keys",
                                   "wait:15 shot:" + f.shot("after.pbm") + " Esc"},
                                  false);
        EXPECT_EQ(r.exit_status, 0) << r.err;
        // A single mark shows that the second start did not launch the same alarm again.
        EXPECT_EQ(test_support::read_file(f.scratch / "marks.txt"), "alarm\n");
        f.run("UTC", {"--clock", "2027-01-05 10:00:05", "--alarm", "2027-01-05 11:00", "--keys",
                      "shot:" + f.shot("eleven.pbm") + " Esc"});
        EXPECT_EQ(appointment_text(f.shot("after.pbm")), appointment_text(f.shot("eleven.pbm")));
    }
    {
        SCOPED_TRACE("a calendar changed between two launches");
        Fixture f;
        fs::copy_file(CALENDARS / "two_alarms.ics", f.scratch / "live.ics");
        // The alarm's script copies this file over live.ics, so the calendar changes between the
        // first start and the second. The second must then show 10:30; a calendar kept from the
        // first start would still give 11:00.
        fs::copy_file(CALENDARS / "half_past.ics", f.scratch / "next.ics");
        const QuolexRun r = f.run("UTC",
                                  {"--calendar", (f.scratch / "live.ics").string(), "--clock", "2027-01-05 09:59:50",
                                   "--keys", "wait:15 shot:" + f.shot("after.pbm") + " Esc"},
                                  false);
        EXPECT_EQ(r.exit_status, 0) << r.err;
        f.run("UTC", {"--clock", "2027-01-05 10:00:05", "--alarm", "2027-01-05 10:30", "--keys",
                      "shot:" + f.shot("half.pbm") + " Esc"});
        EXPECT_EQ(appointment_text(f.shot("after.pbm")), appointment_text(f.shot("half.pbm")));
    }
}

TEST(CalendarCommand, WithAlarmTheEarlierCounts) {
    // One time lies before the calendar's 09:45 and one after it, so each source wins once.
    const char* const alarms[] = {"2027-01-05 09:30", "2027-01-06 08:00"};
    for (const char* alarm : alarms) {
        SCOPED_TRACE(alarm);
        Fixture f;
        f.run("UTC", {"--clock", "2027-01-05 09:00:00", "--calendar", path_of("relative.ics"), "--alarm", alarm,
                      "--keys", "shot:" + f.shot("both.pbm") + " Esc"});
        // Comparing as text gives the order in time because the year comes first and all fields
        // have a fixed width. For 09:30 the alarm itself is the earlier, for the next day's 08:00
        // it is 09:45.
        const std::string earlier = std::string(alarm) < "2027-01-05 09:45" ? alarm : "2027-01-05 09:45";
        f.run("UTC",
              {"--clock", "2027-01-05 09:00:00", "--alarm", earlier, "--keys", "shot:" + f.shot("one.pbm") + " Esc"});
        EXPECT_EQ(appointment_text(f.shot("both.pbm")), appointment_text(f.shot("one.pbm")));
    }
}

TEST(CalendarCommand, StartsCountWithCalendarStarts) {
    Fixture f;
    f.run("UTC", {"--clock", "2027-01-05 09:00:00", "--calendar", path_of("relative.ics"), "--calendar-starts",
                  "--calendar", path_of("all_day.ics"), "--keys", "shot:" + f.shot("starts.pbm") + " Esc"});
    f.run("UTC", {"--clock", "2027-01-05 09:00:00", "--alarm", "2027-01-05 09:45", "--keys",
                  "shot:" + f.shot("alarm.pbm") + " Esc"});
    // The alarm 15 minutes before still comes first; without it the start would.
    EXPECT_EQ(appointment_text(f.shot("starts.pbm")), appointment_text(f.shot("alarm.pbm")));
    // At 09:50 the 09:45 alarm has passed and the event's start at 10:00 is still ahead, so only
    // the start can be shown.
    f.run("UTC", {"--clock", "2027-01-05 09:50:00", "--calendar", path_of("relative.ics"), "--calendar-starts",
                  "--keys", "shot:" + f.shot("start.pbm") + " Esc"});
    f.run("UTC", {"--clock", "2027-01-05 09:50:00", "--alarm", "2027-01-05 10:00", "--keys",
                  "shot:" + f.shot("ten.pbm") + " Esc"});
    EXPECT_EQ(appointment_text(f.shot("start.pbm")), appointment_text(f.shot("ten.pbm")));
}

}  // namespace
