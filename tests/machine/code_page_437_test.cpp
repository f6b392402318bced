/*
 * Checks that the two code page 437 conversions undo each other for bytes 1 to 255, and that a
 * character outside the page, the euro sign, gives no byte.
 */
#include "machine/code_page_437.h"

#include <gtest/gtest.h>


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

}  // namespace
