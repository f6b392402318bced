// Lookups in contents with many sections, and arrays grown far past their
// first size: the same answers as in small ones.

#include <gtest/gtest.h>

#include <string>

#include "config/array.h"
#include "config/ini_file.h"
#include "config/no_object.h"
#include "config/string_object.h"
#include "config_test_machine.h"

namespace config {
namespace {

class LargeConfigTest : public ConfigTest {};

std::string value_text(Object& found) {
    if (is_nothing(found)) return "NoObject";
    return std::string("<") + static_cast<String&>(found).text() + ">";
}

// 200 sections S0..S199 with k=vN, then a bare [Bare], a second [S5], a
// [Bare] with entries and a [Mixed] that differs from [mixed] only in case;
// [mixed] and [Mixed] each hold key k twice.
std::string many_sections() {
    std::string text = "[Bare]\n[mixed]\nk=lower\nk=later\n";
    for (int s = 0; s < 200; ++s) text += "[S" + std::to_string(s) + "]\nk=v" + std::to_string(s) + "\n";
    text += "[S5]\nk=second\nonly=here\n[Bare]\nk=filled\n[Mixed]\nk=upper\nk=again\n";
    return text;
}

TEST_F(LargeConfigTest, ManySectionsFindTheFirstOfEachName) {
    const std::string path = write_c_file("BIG.INI", many_sections());
    struct Case {
        std::int16_t mode;
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {CASE_EXACT, "S5", "k", "<v5>"},
        {CASE_EXACT, "Bare", "k", "<filled>"},
        {CASE_EXACT, "Mixed", "k", "<upper>"},
        {CASE_EXACT, "mixed", "k", "<lower>"},
        {CASE_EXACT, "MIXED", "k", "NoObject"},
        {CASE_KEEP, "S0", "k", "<v0>"},
        {CASE_KEEP, "S199", "k", "<v199>"},
        {CASE_KEEP, "S5", "k", "<v5>"},
        {CASE_KEEP, "S5", "only", "NoObject"},
        {CASE_KEEP, "S200", "k", "NoObject"},
        {CASE_KEEP, "s7", "k", "NoObject"},
        {CASE_KEEP, "", "k", "NoObject"},
        // A section without entries is passed over for a later one of its name.
        {CASE_KEEP, "Bare", "k", "<filled>"},
        {CASE_KEEP, "Mixed", "k", "<upper>"},
        {CASE_KEEP, "mixed", "k", "<lower>"},
        {CASE_UPPER, "s7", "k", "<V7>"},
        {CASE_UPPER, "Mixed", "k", "<LOWER>"},
        {CASE_UPPER, "S5", "K", "<V5>"},
        {CASE_LOWER, "S42", "K", "<v42>"},
        {CASE_LOWER, "MIXED", "k", "<lower>"},
        {CASE_LOWER, "s5", "k", "<v5>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " " + c.section + "/" + c.key);
        IniFile file(path.c_str(), c.mode);
        file.load();
        // Twice: the first lookup of a loaded file may prepare what later ones use.
        EXPECT_EQ(value_text(file.find_value(c.section, c.key)), c.expected);
        EXPECT_EQ(value_text(file.find_value(c.section, c.key)), c.expected);
    }
}

// What a reader answers once its contents were dropped does not depend on
// how many sections they had.
TEST_F(LargeConfigTest, DroppedContentsAnswerAsInASmallFile) {
    const std::string big = write_c_file("BIG.INI", many_sections());
    const std::string small = write_c_file("SMALL.INI", "[S150]\nk=v150\n[S151]\nk=v151\n");
    std::string answers[2];
    const std::string* paths[2] = {&big, &small};
    for (int f = 0; f < 2; ++f) {
        IniFile file(paths[f]->c_str(), CASE_KEEP);
        file.load();
        EXPECT_EQ(value_text(file.find_value("S150", "k")), "<v150>");
        file.drop_contents();
        EXPECT_TRUE(is_nothing(file.contents()));
        answers[f] = value_text(file.find_value("S151", "k")) + value_text(file.find_section("S150"));
    }
    EXPECT_EQ(answers[0], answers[1]);
}

TEST_F(LargeConfigTest, ALargeArrayGrowsByItsStepAndKeepsEveryItem) {
    Array array(10, 0, 10, Ownership::borrows);
    String items[1000];
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(array.add(items[i]), i);
        // Eleven slots, then ten more each time they are all filled.
        const int expected_upper = i < 11 ? 10 : 10 + (i - 1) / 10 * 10;
        ASSERT_EQ(array.upper_bound(), expected_upper) << "after adding item " << i;
    }
    EXPECT_EQ(array.count(), 1000u);
    EXPECT_EQ(array.slot_count(), 1001u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(&array.at(i), &items[i]) << i;
    EXPECT_TRUE(is_nothing(array.at(1000)));
    EXPECT_TRUE(is_nothing(array.at(1001)));
}

}  // namespace
}  // namespace config
