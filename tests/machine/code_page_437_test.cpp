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

}  // namespace
