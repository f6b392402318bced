#include "machine/code_page_437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePage437Test, EveryByteComesBackFromItsCharacter) {
    for (int byte = 1; byte < 256; ++byte) {
        const char32_t c = machine::cp437_to_unicode(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(machine::unicode_to_cp437(c), byte) << byte;
    }
    EXPECT_EQ(machine::cp437_to_unicode(0x9C), U'\u00A3');  // the pound sign
    EXPECT_EQ(machine::cp437_to_unicode(0x10), U'\u25BA');  // the right-pointing triangle
    EXPECT_EQ(machine::unicode_to_cp437(U'\u20AC'), std::nullopt);
}

TEST(CodePage437Test, CodePointsOfEveryLengthGoToUtf8AndBack) {
    const char32_t points[] = {U'A', U'\u00E9', U'\u2502', U'\U0001FB00'};
    const char* bytes[] = {"A", "\xC3\xA9", "\xE2\x94\x82", "\xF0\x9F\xAC\x80"};
    for (std::size_t i = 0; i < std::size(points); ++i) {
        std::string out;
        machine::append_code_point(out, points[i]);
        EXPECT_EQ(out, bytes[i]) << i;
        std::size_t at = 0;
        EXPECT_EQ(machine::next_code_point(out, at), points[i]) << i;
        EXPECT_EQ(at, out.size()) << i;
    }
}

TEST(CodePage437Test, AReadCutInsideACharacterEndsBeforeIt) {
    const struct {
        std::string bytes;
        std::size_t whole;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"a\xE2\x94\x82", 4},  // a whole three-byte character
        {"a\xE2", 1},          // its lead byte alone
        {"a\xE2\x94", 1},      // one continuation byte of two
        {"a\xF0\x9F\xAC", 1},  // three bytes of four
        {"a\xF0\x9F\xAC\x80", 5},
        {"a\xC3", 1},
        {"\x94\x82", 2},           // continuation bytes with no lead: malformed, whole
        {"a\x82\x82\x82\x82", 5},  // more of them than any character has
        {"a\xFF", 2},              // not UTF-8 at all
    };
    for (const auto& c : cases) EXPECT_EQ(machine::whole_utf8_length(c.bytes), c.whole) << c.bytes.size();
}

TEST(CodePage437Test, ACharacterCutBetweenReadsIsHandedOnWhole) {
    machine::WholeCharacters whole;
    EXPECT_EQ(whole.take("a\xF0\x9F"), "a");
    EXPECT_EQ(whole.take("\xAC"), "");
    EXPECT_EQ(whole.take("\x80"
                         "b\xE2"),
              "\xF0\x9F\xAC\x80"
              "b");
    EXPECT_EQ(whole.take("\x94\x82"), "\xE2\x94\x82");
}

}  // namespace
