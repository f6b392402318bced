// The cell rows text records go on: by most of their pixel rows, and down
// a menu's column of evenly spaced entries at most two rows apart.

#include "frontends/terminal/text/text_list_rows.h"

#include <gtest/gtest.h>

namespace frontends {
namespace {

constexpr std::uint16_t FONT_10X11 = 0x0A0B;

std::deque<machine::TextRecord> column(int x, std::initializer_list<int> ys) {
    std::deque<machine::TextRecord> records;
    for (int y : ys)
        records.push_back({"Entry", FONT_10X11, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    return records;
}

TEST(TextListRows, AMenusEntriesStandTwoRowsApartWhereTheirPixelsDrift) {
    struct Case {
        std::deque<machine::TextRecord> records;
        std::vector<int> rows;
        const char* what;
    };
    const Case cases[] = {
        // y = 13 + 17 i: by most pixels rows 2 4 6 8 10 12 15 17 18 21.
        {column(21, {13, 30, 47, 64, 81, 98, 115, 132, 149, 166}),
         {2, 4, 6, 8, 10, 12, 14, 16, 18, 20},
         "ten entries 17 pixels apart"},
        {column(21, {98, 115}), {12, 15}, "two lines are no menu"},
        {column(21, {74, 95, 116}), {9, 12, 14}, "21 pixels apart: the third moves up, 116..126 reaching row 14"},
        {column(21, {13, 37, 61}), {2, 5, 8}, "24 pixels apart: three rows evenly, nothing drifts"},
    };
    for (const Case& c : cases) EXPECT_EQ(text_rows_of(c.records), c.rows) << c.what;

    // Columns apart and in any order in the log; the same place twice, the same row.
    std::deque<machine::TextRecord> mixed = column(21, {115, 13, 98, 30, 81, 47, 64});
    mixed.push_back({"Other", FONT_10X11, 300, 115});
    mixed.push_back({"Again", FONT_10X11, 21, 115});
    EXPECT_EQ(text_rows_of(mixed), (std::vector<int>{14, 2, 12, 4, 10, 6, 8, 15, 14}));
}

}  // namespace
}  // namespace frontends
