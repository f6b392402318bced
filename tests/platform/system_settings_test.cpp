/*
 * Writes settings files of various shapes and checks what load_system_settings takes from them.
 * The groups argument selects which parts are read: the two format indices, the picture path and
 * the three text lines. Results stay in shared state behind system_settings() and its accessors,
 * so the load helper clears that state before each read, and a test that needs it to survive calls
 * the loader directly. Unread indices stay -1 and unread texts come back as empty strings through
 * the accessors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/system_settings.h"
#include "platform_fixture.h"

namespace {

using keys_test::PlatformFixture;

class SystemSettingsTest : public PlatformFixture {
protected:
    // Starts from cleared state, so whatever a test sees afterwards comes from this one read and
    // not from an earlier group.
    void load(unsigned groups) {
        call([&] {
            platform::reset_system_settings_state();
            platform::load_system_settings(groups);
        });
    }
};

TEST_F(SystemSettingsTest, ReadsEachGroupAtItsOffset) {
    // The two bytes of each index differ, so a swapped byte order would show: 0x0203 is stored as
    // 03 02.
    write_settings(settings_bytes(0x0203, 0x0405, "C:\\PIC.PCX", {"One", "Two", "Three"}));
    load(platform::SETTINGS_FORMATS | platform::SETTINGS_PICTURE | platform::SETTINGS_TEXT_LINES);
    call([] {
        const platform::SystemSettings& s = platform::system_settings();
        EXPECT_EQ(s.date_format, 0x0203);
        EXPECT_EQ(s.time_format, 0x0405);
        EXPECT_STREQ(platform::settings_picture_path(), "C:\\PIC.PCX");
        EXPECT_STREQ(platform::settings_text_line(0), "One");
        EXPECT_STREQ(platform::settings_text_line(1), "Two");
        EXPECT_STREQ(platform::settings_text_line(2), "Three");
        // There are three lines, 0 to 2; an index past them gives an empty string rather than
        // null.
        EXPECT_STREQ(platform::settings_text_line(3), "");
    });
}

TEST_F(SystemSettingsTest, ReadsOnlyTheGroupsAskedFor) {
    write_settings(settings_bytes(4, 5, "C:\\PIC.PCX", {"One", "", "Three"}));
    load(platform::SETTINGS_FORMATS);
    call([] {
        const platform::SystemSettings& s = platform::system_settings();
        EXPECT_EQ(s.date_format, 4);
        EXPECT_EQ(s.time_format, 5);
        // The raw pointers show that no buffer is created for a group that was not requested.
        EXPECT_EQ(s.picture_path, nullptr);
        EXPECT_EQ(s.text_lines, nullptr);
    });
    load(platform::SETTINGS_TEXT_LINES);
    call([] {
        const platform::SystemSettings& s = platform::system_settings();
        // The 4 read before is gone because load resets first, and this time the formats were not
        // requested.
        EXPECT_EQ(s.date_format, -1);
        EXPECT_EQ(s.picture_path, nullptr);
        ASSERT_NE(s.text_lines, nullptr);
        EXPECT_STREQ(platform::settings_text_line(0), "One");
        EXPECT_STREQ(platform::settings_text_line(1), "");
        EXPECT_STREQ(platform::settings_text_line(2), "Three");
    });
}

TEST_F(SystemSettingsTest, BuffersAreCreatedOnceAndReadAgain) {
    write_settings(settings_bytes(0, 0, "C:\\A.PCX", {"A", "B", "C"}));
    char* first_path = nullptr;
    char* first_lines = nullptr;
    load(platform::SETTINGS_PICTURE | platform::SETTINGS_TEXT_LINES);
    call([&] {
        first_path = platform::system_settings().picture_path;
        first_lines = platform::system_settings().text_lines;
    });
    write_settings(settings_bytes(0, 0, "C:\\B.PCX", {"X", "Y", "Z"}));
    call([&] {
        // Called directly because the load helper would reset the state, and the point is that
        // existing buffers are refilled in place. Pointers held from the first read therefore see
        // the new text.
        platform::load_system_settings(platform::SETTINGS_PICTURE | platform::SETTINGS_TEXT_LINES);
        EXPECT_EQ(platform::system_settings().picture_path, first_path);
        EXPECT_EQ(platform::system_settings().text_lines, first_lines);
        EXPECT_STREQ(platform::settings_picture_path(), "C:\\B.PCX");
        EXPECT_STREQ(platform::settings_text_line(1), "Y");
    });
}

TEST_F(SystemSettingsTest, MissingFileLeavesEverythingAsItWas) {
    // No settings file has been written at this point, so the values checked are those left by the
    // reset.
    load(platform::SETTINGS_FORMATS | platform::SETTINGS_PICTURE | platform::SETTINGS_TEXT_LINES);
    call([] {
        EXPECT_EQ(platform::system_settings().date_format, -1);
        EXPECT_EQ(platform::system_settings().time_format, -1);
        EXPECT_STREQ(platform::settings_picture_path(), "");
        EXPECT_STREQ(platform::settings_text_line(0), "");
    });
}

TEST_F(SystemSettingsTest, ShortFileFillsOnlyWhatItHolds) {
    std::vector<std::uint8_t> bytes = settings_bytes(7, 8, "C:\\LONGNAME.PCX", {"One", "Two", "Three"});
    // Ends inside the time index: the date index is read, the time index is not.
    bytes.resize(15);
    write_settings(bytes);
    load(platform::SETTINGS_FORMATS | platform::SETTINGS_PICTURE | platform::SETTINGS_TEXT_LINES);
    call([] {
        EXPECT_EQ(platform::system_settings().date_format, 7);
        EXPECT_EQ(platform::system_settings().time_format, -1);
        EXPECT_STREQ(platform::settings_picture_path(), "");
        EXPECT_STREQ(platform::settings_text_line(0), "");
    });
    // Ends inside the path and before the text lines.
    bytes = settings_bytes(7, 8, "C:\\LONGNAME.PCX", {"One", "Two", "Three"});
    // The path starts at offset 18, so six of its characters remain and are kept as a shortened
    // path.
    bytes.resize(18 + 6);
    write_settings(bytes);
    load(platform::SETTINGS_FORMATS | platform::SETTINGS_PICTURE | platform::SETTINGS_TEXT_LINES);
    call([] {
        EXPECT_EQ(platform::system_settings().time_format, 8);
        EXPECT_STREQ(platform::settings_picture_path(), "C:\\LON");
        EXPECT_STREQ(platform::settings_text_line(0), "");
    });
    // Ends inside the second text field.
    bytes = settings_bytes(7, 8, "C:\\P.PCX", {"One", "Second", "Three"});
    // Text fields are 30 bytes apart from offset 98, so the second starts at 128 and keeps three
    // characters, while the third is absent.
    bytes.resize(98 + 30 + 3);
    write_settings(bytes);
    load(platform::SETTINGS_TEXT_LINES);
    call([] {
        EXPECT_STREQ(platform::settings_text_line(0), "One");
        EXPECT_STREQ(platform::settings_text_line(1), "Sec");
        EXPECT_STREQ(platform::settings_text_line(2), "");
    });
}

TEST_F(SystemSettingsTest, FieldsWithoutTheirNulAreCutInsideTheField) {
    std::vector<std::uint8_t> bytes = settings_bytes(0, 0, "", {"", "", ""});
    // 128 bytes from offset 18 reach past 98 into the text fields. The next loop overwrites that
    // tail with letters, which are also non-zero, so the path still meets no terminator and is cut
    // at 127 characters.
    for (int i = 0; i < 128; ++i) bytes[18 + static_cast<std::size_t>(i)] = 'P';
    // i / 30 gives each field its own letter, so text spilling over from a neighbouring field
    // would show. Of the 30 bytes, 29 are kept and the last place goes to the terminator.
    for (int i = 0; i < 90; ++i) bytes[98 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + i / 30);
    write_settings(bytes);
    load(platform::SETTINGS_PICTURE | platform::SETTINGS_TEXT_LINES);
    call([] {
        EXPECT_EQ(std::strlen(platform::settings_picture_path()), 127u);
        EXPECT_EQ(std::string(platform::settings_text_line(0)), std::string(29, 'a'));
        EXPECT_EQ(std::string(platform::settings_text_line(1)), std::string(29, 'b'));
        EXPECT_EQ(std::string(platform::settings_text_line(2)), std::string(29, 'c'));
    });
}

TEST_F(SystemSettingsTest, CurrentTimeComesFromDosDateAndTime) {
    platform::AlarmTime now;
    // Nothing polls the keyboard before this call, so no ticks have passed and the result equals
    // the fixture's start time to the second.
    call([&] { platform::get_current_time(now); });
    EXPECT_EQ(now.year, 2004);
    EXPECT_EQ(now.month, 6);
    EXPECT_EQ(now.day, 23);
    EXPECT_EQ(now.hour, 13);
    EXPECT_EQ(now.minute, 5);
    EXPECT_EQ(now.second, 9);
}

}  // namespace
