/*
 * Pins down the String class and the NoObject singleton that stands for "nothing found". The tests
 * cover trimming, case folding, copying, comparing and printing. Where storage matters they
 * compare live_allocations() before and after, which shows both leaks and memory held by empty
 * texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/library.h"
#include "config/no_object.h"
#include "config/string_object.h"
#include "config_test_machine.h"

namespace config {
namespace {

class StringTest : public ConfigTest {};

struct TrimCase {
    const char* input;
    const char* expected;
};

TEST_F(StringTest, TrimLeftThenRightRemovesOuterWhitespaceOnly) {
    const TrimCase cases[] = {
        {"   ", ""}, {" ", ""},    {"  ab ", "ab"}, {"\t\r\n x y \n", "x y"}, {"abc", "abc"}, {"", ""}, {"a", "a"},
        {" \t", ""}, {"x\t", "x"}, {"\tx", "x"},    {"a  b", "a  b"},
    };
    // Blanks inside the text stay, as in "a  b". All-blank inputs end up empty after the trimming,
    // with length 0 and no storage.
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(std::string("input \"") + c.input + "\"");
        std::size_t before = live_allocations();
        {
            // The inner block destroys the String before the last count, so that count also covers
            // what the destructor gives back.
            String text(c.input);
            text.trim_left();
            text.trim_right();
            EXPECT_STREQ(text.text(), c.expected);
            EXPECT_EQ(text.length(), std::string(c.expected).size());
            // An emptied String gives its storage back at once.
            if (text.length() == 0) {
                EXPECT_EQ(live_allocations(), before);
            }
        }
        EXPECT_EQ(live_allocations(), before);
    }
}

TEST_F(StringTest, EmptyStringHoldsNoStorage) {
    std::size_t before = live_allocations();
    // A null pointer counts as empty text, and text() still returns a usable "" for it. A single
    // character, in contrast, already costs one allocation.
    String from_null(nullptr);
    String from_empty("");
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested.
    String copy_of_empty(from_empty);
    EXPECT_EQ(live_allocations(), before);
    EXPECT_STREQ(from_null.text(), "");
    EXPECT_EQ(from_null.length(), 0);
    EXPECT_STREQ(copy_of_empty.text(), "");
    String one("x");
    EXPECT_EQ(live_allocations(), before + 1);
}

TEST_F(StringTest, CopyOwnsItsOwnText) {
    String original("Games");
    String copy(original);
    // The original is folded after the copy was made, so shared storage would show up as "GAMES"
    // in both.
    original.to_upper();
    EXPECT_STREQ(original.text(), "GAMES");
    EXPECT_STREQ(copy.text(), "Games");
    EXPECT_NE(original.text(), copy.text());
}

TEST_F(StringTest, EqualityIsLengthAndCharactersWithCaseMattering) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},        {"", " ", false},       {"abc", "abc", true},
        {"abc", "ABC", false}, {"abc", "abcd", false}, {"ab", "ba", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.a + "\" vs \"" + c.b + "\"");
        String a(c.a);
        String b(c.b);
        // Equality is tried in both directions because same_object() has to be symmetric. Hashes
        // are compared only for equal texts, since different texts may share a hash.
        EXPECT_EQ(same_object(a, b), c.equal);
        EXPECT_EQ(same_object(b, a), c.equal);
        if (c.equal) {
            EXPECT_EQ(a.hash(), b.hash());
        }
    }
}

TEST_F(StringTest, IsLessComparesCharacterByCharacter) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // A text that is the beginning of another sorts before it, as "ab" before "abc". "Z" is 90 and
    // "a" is 97, so capitals come first. The byte \x9c must count as 156: read as a signed char it
    // would be -100 and sort before "a".
    const Case cases[] = {
        {"abc", "abd", true}, {"abd", "abc", false}, {"ab", "abc", true}, {"abc", "ab", false}, {"", "a", true},
        {"a", "", false},     {"a", "a", false},     {"Z", "a", true},    {"a", "\x9c", true},  // bytes above 127 sort
                                                                                                // after ASCII
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.a + "\" < \"" + c.b + "\"");
        EXPECT_EQ(String(c.a).is_less(String(c.b)), c.less);
    }
    EXPECT_TRUE(String("a").is_sortable());
}

TEST_F(StringTest, FoldingTouchesAsciiLettersOnly) {
    // Folding happens in place and loses the original case: "aZ" becomes "AZ" and then "az", not
    // "aZ" again. The two bytes above 127 pass through both calls unchanged.
    String text("aZ9 \x9c\x81-q");
    text.to_upper();
    EXPECT_STREQ(text.text(), "AZ9 \x9c\x81-Q");
    text.to_lower();
    EXPECT_STREQ(text.text(), "az9 \x9c\x81-q");
}

TEST_F(StringTest, DiffersFromNoObjectWhateverItsText) {
    // "NoObject" is the very text that NoObject prints, so this case shows that the comparison
    // does not go by the printed form.
    const char* texts[] = {"", "NoObject", " "};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        String text(t);
        EXPECT_FALSE(same_object(text, NoObject));
        EXPECT_FALSE(same_object(NoObject, text));
        EXPECT_FALSE(is_nothing(text));
    }
}

TEST_F(StringTest, NoObjectIsClassOneEqualOnlyToItself) {
    EXPECT_EQ(NoObject.class_id(), 1);
    EXPECT_EQ(NoObject.hash(), 0);
    EXPECT_TRUE(same_object(NoObject, NoObject));
    EXPECT_TRUE(is_nothing(NoObject));
    char printed[16] = {};
    print_object(NoObject, printed, sizeof printed);
    EXPECT_STREQ(printed, "NoObject");
}

TEST_F(StringTest, PrintCutsToTheCallersBuffer) {
    String text("Programs");
    // The buffer starts full of x so that a missing terminator would show. Of its five bytes one
    // is kept for the NUL, and the return value is the 4 characters written, not the 8 of the
    // whole text.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(print_object(text, small, sizeof small), 4u);
    EXPECT_STREQ(small, "Prog");
}

}  // namespace
}  // namespace config
