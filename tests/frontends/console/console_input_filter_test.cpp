/*
 * Feeds byte strings to the filter that stands between a program's output and libvterm, and
 * compares what comes out with what is expected. The table's cases run twice, once in a single
 * call and once a byte at a time, because a sequence, a string or a character may be cut anywhere
 * between two writes. The filter appends to the caller's string and carries its state from call to
 * call, so one filter object must see a whole stream in order. A last test looks at the output
 * between calls, where a byte is held back.
 */
#include "frontends/console/console_input_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontends::ConsoleInputFilter;

struct FilterCase {
    const char* what;
    std::string in;
    std::string out;
};

std::ostream& operator<<(std::ostream& os, const FilterCase& c) { return os << c.what; }

// A fresh filter for the call, so no last character, open sequence or half character is left from
// another case.
std::string filtered(const std::string& in) {
    ConsoleInputFilter filter;
    std::string out;
    filter.filter(in, out);
    return out;
}

class ConsoleInputFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ConsoleInputFilterTest, GivesLibvtermOnlyWhatItCanTake) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(filtered(c.in), c.out);
    // The same bytes a byte at a time give the same.
    ConsoleInputFilter filter;
    std::string out;
    // One filter serves the whole loop: with a new one for each byte, the ESC of a sequence would
    // be forgotten before its final byte came.
    for (char byte : c.in) filter.filter(std::string(1, byte), out);
    EXPECT_EQ(out, c.out);
}

// CAN makes a terminal give up the sequence it is in. It stands in the output where the refused
// byte would have been, after the part of the sequence that passed: ESC [ 3 b becomes ESC [ 3 CAN,
// followed by the repeated characters written out.
const std::string CAN = "\x18";
// U+FFFD in UTF-8, which takes the place of bytes that form no character. A valid beginning that
// is cut short gives one for all its bytes, so E2 94 before a carriage return gives one, while FF
// E0 80 ED A0 gives five, as no two of these bytes belong together.
const std::string FFFD = "\xef\xbf\xbd";

// Sixteen parameters have fifteen separators, so the sixteenth separator is where CAN goes in: of
// twenty colons fifteen pass, the rest is swallowed up to the final m, and z prints again. Some
// literals are split before b or c because a hex escape would otherwise take these letters as
// further digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleInputFilterTest,
    ::testing::Values(
        FilterCase{"plain text and sequences pass", "ab\x1b[1;31mc\x1b[0m\r\n\xe2\x94\x82",
                   "ab\x1b[1;31mc\x1b[0m\r\n\xe2\x94\x82"},
        FilterCase{"a REP with nothing before it", "\x1b[b", "\x1b[" + CAN},
        FilterCase{"a REP after a cursor move only", "\x1b[H\x1b[5b", "\x1b[H\x1b[5" + CAN},
        FilterCase{"a REP after a scroll region only", "\x1b[r\x1b[b", "\x1b[r\x1b[" + CAN},
        FilterCase{"a REP repeats the character itself", "x\x1b[3b", "x\x1b[3" + CAN + "xxx"},
        FilterCase{"a REP over cursor moves", "x\x1b[H\x1b[b", "x\x1b[H\x1b[" + CAN + "x"},
        FilterCase{"a REP at most a row", "-\x1b[99999999999b", "-\x1b[99999999999" + CAN + std::string(80, '-')},
        FilterCase{"a REP after a combining accent", "x\xcc\x81\x1b[2b", "x\xcc\x81\x1b[2" + CAN},
        FilterCase{"a REP after a zero-width space", "\xe2\x80\x8b\x1b[b", "\xe2\x80\x8b\x1b[" + CAN},
        FilterCase{"a REP after DEL", "\x7f\x1b[b", "\x7f\x1b[" + CAN},
        FilterCase{"a REP after intermediates is a REP still", "\x1b([5b", "\x1b([5" + CAN},
        FilterCase{"a charset's letter after intermediates", "\x1b(Bx\x1b[b", "\x1b(Bx\x1b[" + CAN + "x"},
        FilterCase{"a private final b is no REP", "\x1b[?5b", "\x1b[?5b"},
        FilterCase{"sixteen parameters pass", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m",
                   "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m"},
        FilterCase{"a seventeenth parameter cancels the CSI", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18mz",
                   "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16" + CAN + "z"},
        FilterCase{"sub-parameters count too", "\x1b[" + std::string(20, ':') + "mz",
                   "\x1b[" + std::string(15, ':') + CAN + "z"},
        FilterCase{"a C1 control as a character is dropped",
                   "a\xc2\x85"
                   "b\xc2\x9b"
                   "c",
                   "abc"},
        FilterCase{"other two-byte characters pass", "\xc2\xa0\xc2\xbf\xc3\xa9", "\xc2\xa0\xc2\xbf\xc3\xa9"},
        FilterCase{"a character cut by a cursor move", "\xc2\x1b[H\x85\x1b[K", FFFD + "\x1b[H" + FFFD + "\x1b[K"},
        FilterCase{"a character cut by a control", "\xe2\x94\r\x82", FFFD + "\r" + FFFD},
        FilterCase{"malformed bytes", "\xff\xe0\x80\xed\xa0z", FFFD + FFFD + FFFD + FFFD + FFFD + "z"},
        FilterCase{"four-byte characters pass", "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf", "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"},
        FilterCase{"OSC and DCS strings pass", "\x1b]0;t\xc2\x85\x07\x1bP1$r0m\x1b\\",
                   "\x1b]0;t\xc2\x85\x07\x1bP1$r0m\x1b\\"},
        FilterCase{"APC, PM and SOS strings are dropped",
                   "\x1b_Gi=1;AAAA\x1b\\a\x1b^pm\x07"
                   "b\x1bXsos\x18"
                   "c",
                   "\x1b_a\x1b^b\x1bXc"},
        FilterCase{"an ESC ends a dropped string", "\x1b_x\xc2\x9b\x1b[Hz", "\x1b_\x1b[Hz"},
        FilterCase{"a string's text is not the last character", "x\x1b]0;y\x07\x1b[b", "x\x1b]0;y\x07\x1b[" + CAN},
        FilterCase{"a high byte after ESC cancels it", "a\x1b\x85Q", "a\x1b" + CAN + "Q"},
        FilterCase{"a high byte inside a CSI cancels it", "\x1b[1\xc3z", "\x1b[1" + CAN + "z"}));

TEST(ConsoleInputFilterTest, ALeadByteCutAtTheEndOfOneWriteIsJudgedWithTheNext) {
    ConsoleInputFilter filter;
    std::string out;
    // C2 begins both the C1 controls (C2 80 to C2 9F), which are dropped, and printing characters
    // such as C2 A9. It can't be judged before the next byte, so the output stops at "a".
    filter.filter("a\xc2", out);
    EXPECT_EQ(out, "a");
    filter.filter(
        "\x85"
        "b\xc2",
        out);
    EXPECT_EQ(out, "ab");
    // A9 makes the held C2 a printing character, and both bytes come out together.
    filter.filter("\xa9", out);
    EXPECT_EQ(out, "ab\xc2\xa9");
}

}  // namespace
