/*
 * Checks UTF-8 reading and writing from single characters up to text that arrives in pieces.
 * decode_utf8 sorts the start of some bytes into valid, malformed or cut, and next_code_point
 * walks a text with U+FFFD for each broken part. append_code_point writes, and is checked against
 * the decoder in both directions. whole_utf8_length and WholeCharacters deal with reads that end
 * inside a character. The difference between cut and malformed matters throughout: cut bytes may
 * still be completed by later ones, malformed ones cannot.
 */
#include "machine/host/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using machine::Utf8Status;

// Failing bytes are shown as hex, since broken UTF-8 would not print legibly. The cast keeps a
// byte such as 0xC3 from being widened as a negative number.
std::string hex(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes) {
        char part[4];
        std::snprintf(part, sizeof part, "%02X ", static_cast<unsigned char>(byte));
        out += part;
    }
    return out;
}

// One input and what decode_utf8 must make of its start. For cut input the length is that of the
// bytes present, 0 for empty input.
struct DecodeCase {
    std::string_view bytes;
    Utf8Status status;
    char32_t code;       // U+FFFD unless valid
    std::size_t length;  // bytes taken
};

TEST(Utf8Test, DecodesOnlyTheShortestFormOfACharacter) {
    // The zero byte needs an explicit length, because a view made from the bare literal would be
    // empty. The literal before A is split because a hex escape takes in all hex digits that
    // follow, and A is one.
    const DecodeCase cases[] = {
        // Valid, at the edges of each length.
        {"A", Utf8Status::valid, U'A', 1},
        {std::string_view("\0", 1), Utf8Status::valid, 0, 1},
        {"\x7F", Utf8Status::valid, 0x7F, 1},
        {"\xC2\x80", Utf8Status::valid, 0x80, 2},
        {"\xDF\xBF", Utf8Status::valid, 0x7FF, 2},
        {"\xE0\xA0\x80", Utf8Status::valid, 0x800, 3},
        {"\xED\x9F\xBF", Utf8Status::valid, 0xD7FF, 3},
        {"\xEE\x80\x80", Utf8Status::valid, 0xE000, 3},
        {"\xEF\xBF\xBD", Utf8Status::valid, 0xFFFD, 3},
        {"\xF0\x90\x80\x80", Utf8Status::valid, 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", Utf8Status::valid, 0x10FFFF, 4},
        {"\xC3\xA9x", Utf8Status::valid, 0xE9, 2},  // what follows is not taken
        // Overlong forms.
        {"\xC0\x80", Utf8Status::malformed, 0xFFFD, 1},
        {"\xC1\xBF", Utf8Status::malformed, 0xFFFD, 1},
        {"\xE0\x80\x80", Utf8Status::malformed, 0xFFFD, 1},
        {"\xE0\x9F\xBF", Utf8Status::malformed, 0xFFFD, 1},
        {"\xF0\x80\x80\x80", Utf8Status::malformed, 0xFFFD, 1},
        {"\xF0\x8F\xBF\xBF", Utf8Status::malformed, 0xFFFD, 1},
        // Surrogates and code points past U+10FFFF.
        {"\xED\xA0\x80", Utf8Status::malformed, 0xFFFD, 1},
        {"\xED\xBF\xBF", Utf8Status::malformed, 0xFFFD, 1},
        {"\xF4\x90\x80\x80", Utf8Status::malformed, 0xFFFD, 1},
        {"\xF5\x80\x80\x80", Utf8Status::malformed, 0xFFFD, 1},
        {"\xFF", Utf8Status::malformed, 0xFFFD, 1},
        // Continuation bytes with no lead, and a lead broken off early: the
        // bytes that could have belonged to it are skipped, no more.
        {"\x80", Utf8Status::malformed, 0xFFFD, 1},
        {"\xBF\x80", Utf8Status::malformed, 0xFFFD, 1},
        {"\xE2\x94"
         "A",
         Utf8Status::malformed, 0xFFFD, 2},
        {"\xF0\x9F\xAC\xC3\xA9", Utf8Status::malformed, 0xFFFD, 3},
        {"\xC3\xC3\xA9", Utf8Status::malformed, 0xFFFD, 1},
        // Cut: the bytes end inside a character that more bytes may complete.
        {"", Utf8Status::cut, 0xFFFD, 0},
        {"\xC3", Utf8Status::cut, 0xFFFD, 1},
        {"\xE2\x94", Utf8Status::cut, 0xFFFD, 2},
        {"\xF0\x9F\xAC", Utf8Status::cut, 0xFFFD, 3},
        {"\xF4\x8F", Utf8Status::cut, 0xFFFD, 2},
    };
    for (const DecodeCase& c : cases) {
        const machine::Utf8Character character = machine::decode_utf8(c.bytes);
        EXPECT_EQ(character.status, c.status) << hex(c.bytes);
        EXPECT_EQ(character.code, c.code) << hex(c.bytes);
        EXPECT_EQ(character.length, c.length) << hex(c.bytes);
    }
}

TEST(Utf8Test, EveryCodePointHasExactlyOneFormThatReadsBack) {
    // Each character written reads back whole...
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogates have no UTF-8 form. They are written as U+FFFD and so would not read back as
        // themselves.
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        std::string bytes;
        machine::append_code_point(bytes, code);
        const machine::Utf8Character character = machine::decode_utf8(bytes);
        ASSERT_EQ(character.status, Utf8Status::valid) << hex(bytes);
        ASSERT_EQ(character.code, code) << hex(bytes);
        ASSERT_EQ(character.length, bytes.size()) << hex(bytes);
    }
    // ...and whatever reads as a character is the form it is written in, so
    // that no other form of it (an overlong one) is taken.
    const unsigned char later[] = {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (unsigned first = 0x80; first <= 0xFF; ++first) {
        for (unsigned second = 0; second <= 0xFF; ++second) {
            for (const unsigned char third : later) {
                for (const unsigned char fourth : later) {
                    const char bytes[] = {static_cast<char>(first), static_cast<char>(second), static_cast<char>(third),
                                          static_cast<char>(fourth)};
                    // The array has no terminator and may hold zero bytes, so the size is given.
                    const std::string_view text(bytes, sizeof bytes);
                    const machine::Utf8Character character = machine::decode_utf8(text);
                    if (character.status != Utf8Status::valid) {
                        // Malformed input must still take at least one byte, or a loop that reads
                        // on by the length would never end.
                        ASSERT_GE(character.length, 1U) << hex(text);
                        continue;
                    }
                    std::string written;
                    machine::append_code_point(written, character.code);
                    ASSERT_EQ(written, text.substr(0, character.length)) << hex(text);
                }
            }
        }
    }
}

TEST(Utf8Test, ReadingAMalformedTextGivesOneReplacementForEachBrokenPart) {
    // C0 and AF are broken one by one, E2 94 is one broken part because z ends it early, the next
    // four bytes are a whole character, and ED, A0 and 80 count singly as a surrogate's bytes.
    // That makes three replacements before z and three after U+1FB00.
    const std::string text = "a\xC0\xAF\xE2\x94z\xF0\x9F\xAC\x80\xED\xA0\x80";
    std::u32string read;
    // next_code_point moves the position on past what it read, which is what ends the loop.
    for (std::size_t at = 0; at < text.size();) read += machine::next_code_point(text, at);
    EXPECT_EQ(read, U"a\uFFFD\uFFFD\uFFFDz\U0001FB00\uFFFD\uFFFD\uFFFD");
}

TEST(Utf8Test, WritesWhatItCannotEncodeAsTheReplacement) {
    // The first three are the two ends of the surrogate range and the first value past U+10FFFF.
    // The others can be encoded and must be left as they are, even U+FFFF, which is no character.
    const struct {
        char32_t code;
        std::string_view bytes;
    } cases[] = {
        {0xD800, "\xEF\xBF\xBD"}, {0xDFFF, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"},
        {0x7FF, "\xDF\xBF"},      {0xFFFF, "\xEF\xBF\xBF"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string out;
        machine::append_code_point(out, c.code);
        EXPECT_EQ(out, c.bytes) << static_cast<unsigned>(c.code);
        // The length has to match what is really written, so for a code that cannot be encoded it
        // is the 3 bytes of the replacement.
        EXPECT_EQ(machine::utf8_length(c.code), c.bytes.size()) << static_cast<unsigned>(c.code);
    }
}

TEST(Utf8Test, CodePointsOfEveryLengthGoToUtf8AndBack) {
    // One character for each length from one to four bytes.
    const char32_t points[] = {U'A', U'\u00E9', U'\u2502', U'\U0001FB00'};
    const char* bytes[] = {"A", "\xC3\xA9", "\xE2\x94\x82", "\xF0\x9F\xAC\x80"};
    for (std::size_t i = 0; i < std::size(points); ++i) {
        std::string out;
        machine::append_code_point(out, points[i]);
        EXPECT_EQ(out, bytes[i]) << i;
        std::size_t at = 0;
        EXPECT_EQ(machine::next_code_point(out, at), points[i]) << i;
        // The position must end just past the character, ready for the next one.
        EXPECT_EQ(at, out.size()) << i;
    }
}

TEST(Utf8Test, AReadCutInsideACharacterEndsBeforeIt) {
    // The second value is how many bytes from the start can be handed on now. Only an unfinished
    // character at the end is held back. Malformed bytes count as whole, since waiting for more
    // would not mend them.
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

TEST(Utf8Test, ACharacterCutBetweenReadsIsHandedOnWhole) {
    // The object keeps the unfinished bytes from one take to the next. F0 9F is held after the
    // first, AC is added without completing it, and 80 completes it, so the character comes out
    // together with b while E2 is held for the last call.
    machine::WholeCharacters whole;
    EXPECT_EQ(whole.take("a\xF0\x9F"), "a");
    EXPECT_EQ(whole.take("\xAC"), "");
    // The literal is split before b because b is a hex digit and would be read as part of the
    // escape.
    EXPECT_EQ(whole.take("\x80"
                         "b\xE2"),
              "\xF0\x9F\xAC\x80"
              "b");
    EXPECT_EQ(whole.take("\x94\x82"), "\xE2\x94\x82");
}

}  // namespace
