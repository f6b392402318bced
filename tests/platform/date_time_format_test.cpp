/*
 * Checks how dates and times become text under the format indices kept in the settings file. A
 * test writes that file, resets the cached settings and then formats through the fixture's call,
 * so the formatting code has to read the new indices itself. Most tests format one sample time
 * under many formats; the others change the time to reach the edges of hours, years, months and
 * buffer sizes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/date_time_format.h"
#include "platform/system_settings.h"
#include "platform_fixture.h"

namespace {

using platform::AlarmTime;

// Leaves the hundredths at their default, as no format here shows them.
AlarmTime at(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
             std::uint8_t second) {
    AlarmTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    return time;
}

// The hour is above 12 to tell the 12-hour formats from the 24-hour ones, and the one-digit month,
// minute and second show the leading zeros.
const AlarmTime SAMPLE = at(2004, 6, 23, 13, 5, 9);

class DateTimeFormatTest : public keys_test::PlatformFixture {
protected:
    // The settings file with both indices; the formats are read afresh.
    void use_formats(std::int16_t date_index, std::int16_t time_index) {
        // The file has to be in place before the reset, because the next formatting call reads it
        // and may keep what it found.
        write_settings(settings_bytes(date_index, time_index, "", {}));
        call([] { platform::reset_system_settings_state(); });
    }
    std::string date_text(const AlarmTime& time) {
        std::string text;
        // The buffer lives only inside the lambda, so the text is copied into a std::string before
        // it goes.
        call([&] {
            char out[platform::DATE_TEXT_SIZE] = {};
            text = platform::format_date(out, time);
        });
        return text;
    }
    std::string time_text(const AlarmTime& time) {
        std::string text;
        call([&] {
            char out[platform::TIME_TEXT_SIZE] = {};
            text = platform::format_time(out, time);
        });
        return text;
    }
};

TEST_F(DateTimeFormatTest, EveryDateFormatOfTheTable) {
    const char* expected[platform::DATE_FORMAT_COUNT] = {"23-Jun-04", "23-Jun",   "Jun-04",   "06/23/04",
                                                         "23/06/04",  "23.06.04", "04-06-23", "06/23",
                                                         "23/06",     "23.06",    "06-23"};
    // The time index stays fixed, so a difference in the text comes from the date index alone.
    for (std::int16_t i = 0; i < platform::DATE_FORMAT_COUNT; ++i) {
        use_formats(i, 2);
        EXPECT_EQ(date_text(SAMPLE), expected[i]) << "date format " << i;
    }
}

TEST_F(DateTimeFormatTest, EveryTimeFormatOfTheTable) {
    const char* expected[platform::TIME_FORMAT_COUNT] = {" 1:05:09 pm", " 1:05 pm", "13:05:09", "13.05.09", "13,05,09",
                                                         "13h05m09s",   "13:05",    "13.05",    "13,05",    "13h05m"};
    for (std::int16_t i = 0; i < platform::TIME_FORMAT_COUNT; ++i) {
        use_formats(0, i);
        EXPECT_EQ(time_text(SAMPLE), expected[i]) << "time format " << i;
    }
}

TEST_F(DateTimeFormatTest, PackedTablesHoldTheCodesFirstToLast) {
    // 23-Jun-04: codes 1 5 4 5 3 in 3-bit fields from bits 12-14 down.
    EXPECT_EQ(platform::DATE_FORMATS[0], (1u << 12) | (5u << 9) | (4u << 6) | (5u << 3) | 3u);
    // 13h05m09s: codes 2 9 3 10 4 11 in 4-bit fields from bits 20-23 down.
    EXPECT_EQ(platform::TIME_FORMATS[5], 0x293A4Bu);
}

TEST_F(DateTimeFormatTest, HoursAndYearsAtTheirEdges) {
    struct Case {
        std::int16_t time_format;
        std::uint8_t hour;
        const char* text;
    };
    // On the 12-hour clock, hours 0 and 12 both show 12, and 23 shows 11. A one-digit hour is
    // padded with a space, also in the 24-hour format 2.
    const Case cases[] = {
        {0, 0, "12:05:09 am"}, {0, 12, "12:05:09 pm"}, {0, 23, "11:05:09 pm"}, {0, 11, "11:05:09 am"},
        {1, 1, " 1:05 am"},    {2, 9, " 9:05:09"},     {2, 0, " 0:05:09"},
    };
    for (const Case& c : cases) {
        use_formats(0, c.time_format);
        EXPECT_EQ(time_text(at(2004, 6, 23, c.hour, 5, 9)), c.text)
            << "format " << c.time_format << " hour " << int{c.hour};
    }
    use_formats(0, 0);
    EXPECT_EQ(date_text(at(2000, 1, 2, 0, 0, 0)), "02-Jan-00");
    use_formats(6, 0);
    EXPECT_EQ(date_text(at(2000, 12, 31, 0, 0, 0)), "00-12-31");
}

TEST_F(DateTimeFormatTest, IndicesOutsideTheTablesFormatAsFormatZero) {
    const std::int16_t outside[] = {-1, 11, 100, -32768};
    for (std::int16_t index : outside) {
        // The date table ends at index 10 and the time table at 9, so 11 and 11 - 1 are the first
        // indices past each. Negative indices are used unchanged, as -32768 - 1 does not fit in 16
        // bits.
        use_formats(index, index < 0 ? index : static_cast<std::int16_t>(index - 1));
        EXPECT_EQ(date_text(SAMPLE), "23-Jun-04") << "index " << index;
        EXPECT_EQ(time_text(SAMPLE), " 1:05:09 pm") << "index " << index;
    }
}

TEST_F(DateTimeFormatTest, MissingSettingsFileFormatsAsFormatZeroAndKeepsTrying) {
    call([] { platform::reset_system_settings_state(); });
    EXPECT_EQ(date_text(SAMPLE), "23-Jun-04");
    EXPECT_EQ(time_text(SAMPLE), " 1:05:09 pm");
    // The -1 marks settings that could not be read; it lies outside both tables and so formats as
    // format zero.
    call([] { EXPECT_EQ(platform::system_settings().date_format, -1); });
    // The file appears later: the next formatting call reads it.
    write_settings(settings_bytes(3, 6, "", {}));
    // No reset comes before this call: a failed read must not be remembered as final.
    EXPECT_EQ(date_text(SAMPLE), "06/23/04");
    EXPECT_EQ(time_text(SAMPLE), "13:05");
}

TEST_F(DateTimeFormatTest, MonthOutsideTheYearShowsNoName) {
    use_formats(0, 0);
    // The question marks are escaped because older C++ standards read two of them followed by a
    // dash as a trigraph.
    EXPECT_EQ(date_text(at(2004, 13, 23, 0, 0, 0)), "23-\?\?\?-04");
    EXPECT_EQ(date_text(at(2004, 0, 23, 0, 0, 0)), "23-\?\?\?-04");
    EXPECT_EQ(date_text(at(2004, 12, 23, 0, 0, 0)), "23-Dec-04");
}

TEST_F(DateTimeFormatTest, OversizedFieldsAreCutToTheBuffer) {
    use_formats(0, 5);
    std::string date = date_text(at(2004, 6, 255, 0, 0, 0));
    std::string time = time_text(at(2004, 6, 23, 200, 200, 200));
    // The full texts would be "255-Jun-04" and "200h200m200s"; each loses its last character, so 9
    // and 11 characters remain.
    EXPECT_EQ(date, "255-Jun-0");
    EXPECT_EQ(time, "200h200m200");
}

}  // namespace
