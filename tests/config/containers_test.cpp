/*
 * Checks the configuration library's containers: how Array grows, how List and its iterator keep
 * order, how searches visit elements, what makes two Pairs equal, and who frees what. Empty slots,
 * failed searches and exhausted iterators all answer with a "nothing" object instead of a null
 * pointer, so the tests ask is_nothing before they treat a result as a String. Ownership is chosen
 * when a holder is constructed: borrowing holders are given locals, owning ones are given objects
 * made with new.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/array.h"
#include "config/library.h"
#include "config/list.h"
#include "config/no_object.h"
#include "config/pair.h"
#include "config/string_object.h"
#include "config_test_machine.h"

namespace config {
namespace {

class ContainersTest : public ConfigTest {};

// The launcher's command table is an Array with its own class number.
class TestCommandTable : public Array {
public:
    // The arguments are upper bound, lower bound and growth step: indexes 0 to 10, eleven slots,
    // growing by tens.
    TestCommandTable() : Array(10, 0, 10, Ownership::borrows) {}
    ClassId class_id() const override { return COMMAND_TABLE_CLASS; }
};

std::string text_at(const Array& array, int index) {
    Object& item = array.at(index);
    // This check has to come before the cast, because an empty slot holds no String.
    if (is_nothing(item)) return "<none>";
    return static_cast<String&>(item).text();
}

// Eleven commands fill indexes 0 to 10 without growth. The twelfth needs index 11, one slot too
// many; that one is rounded up to a whole step of 10, giving 11 + 10 = 21 slots and an upper bound
// of 20. Indexes beyond either end read as nothing, just like unused slots.
TEST_F(ContainersTest, CommandTableGrowsToTwentyOneSlotsOnItsTwelfthCommand) {
    String commands[12] = {String("c0"), String("c1"), String("c2"), String("c3"), String("c4"),  String("c5"),
                           String("c6"), String("c7"), String("c8"), String("c9"), String("c10"), String("c11")};
    TestCommandTable table;
    EXPECT_EQ(table.class_id(), 25);
    EXPECT_EQ(table.slot_count(), 11u);
    EXPECT_TRUE(is_nothing(table.at(0)));
    for (int i = 0; i < 11; ++i) EXPECT_EQ(table.add(commands[i]), i);
    EXPECT_EQ(table.slot_count(), 11u);
    EXPECT_EQ(table.add(commands[11]), 11);
    EXPECT_EQ(table.slot_count(), 21u);
    EXPECT_EQ(table.upper_bound(), 20);
    EXPECT_EQ(table.count(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(text_at(table, i), "c" + std::to_string(i)) << "index " << i;
    for (int i = 12; i <= 20; ++i) EXPECT_TRUE(is_nothing(table.at(i))) << "index " << i;
    EXPECT_TRUE(is_nothing(table.at(21)));
    EXPECT_TRUE(is_nothing(table.at(-1)));
}

TEST_F(ContainersTest, GrowthRoundsTheExtraSlotsUpToWholeSteps) {
    struct Case {
        int upper;
        int lower;
        std::uint16_t step;
        int adds;
        std::size_t slots;
    };
    // Columns are upper bound, lower bound, step, adds and expected slots. With bounds 1 to 5 and
    // step 3 there are five slots; the sixth add grows them to 8, so the upper bound becomes 1 + 8
    // - 1 = 8. An upper bound one below the lower one means no slots at first: for 4, 5 and step 2
    // the first add makes two slots and the third makes four.
    const Case cases[] = {
        {10, 0, 10, 11, 11}, {10, 0, 10, 12, 21}, {10, 0, 10, 21, 21}, {10, 0, 10, 22, 31},
        {2, 0, 1, 4, 4},     {5, 1, 3, 6, 8},     {-1, 0, 4, 1, 4},    {4, 5, 2, 3, 4},
    };
    String item("x");
    for (const Case& c : cases) {
        SCOPED_TRACE("bounds " + std::to_string(c.lower) + ".." + std::to_string(c.upper) + " step " +
                     std::to_string(c.step) + " adds " + std::to_string(c.adds));
        Array array(c.upper, c.lower, c.step, Ownership::borrows);
        // The same String goes into many slots, which works because the array borrows it; add
        // returns the index used, counted from the lower bound.
        for (int i = 0; i < c.adds; ++i) EXPECT_EQ(array.add(item), c.lower + i);
        EXPECT_EQ(array.slot_count(), c.slots);
        EXPECT_EQ(array.upper_bound(), c.lower + static_cast<int>(c.slots) - 1);
    }
}

TEST_F(ContainersTest, ListKeepsTheOrderOfAppending) {
    List list(Ownership::owns_elements);
    EXPECT_EQ(list.class_id(), 29);
    EXPECT_TRUE(is_nothing(list.first()));
    ListIterator empty = list.iterator();
    EXPECT_FALSE(empty.has_current());
    EXPECT_TRUE(is_nothing(empty.advance()));

    const char* words[] = {"one", "two", "three"};
    // The list owns its elements, so the Strings made here are freed with it and must not be
    // deleted by the test.
    for (const char* w : words) list.append(*new String(w));
    EXPECT_EQ(list.count(), 3u);

    std::string walked;
    ListIterator it = list.iterator();
    while (it.has_current()) {
        Object& here = it.current();
        Object& passed = it.advance();
        // advance returns the element it steps off, not the one it arrives at, so it must match
        // what current gave just before.
        EXPECT_EQ(&here, &passed);
        walked += static_cast<String&>(passed).text();
        walked += ",";
    }
    EXPECT_EQ(walked, "one,two,three,");
    EXPECT_TRUE(is_nothing(it.current()));
    EXPECT_TRUE(is_nothing(it.advance()));
}

// The search is case-sensitive and looks anywhere in the text. The cast is unchecked, so the
// predicate suits only containers that hold Strings alone.
bool has_letter_t(const Object& item, void*) {
    return std::string(static_cast<const String&>(item).text()).find('t') != std::string::npos;
}

// The untyped argument must point to a std::size_t; the caller sets it to zero before a walk,
// since this only adds to it.
void count_letters(Object& item, void* total) {
    *static_cast<std::size_t*>(total) += static_cast<String&>(item).length();
}

TEST_F(ContainersTest, FirstThatLastThatAndForEachVisitElementsInOrder) {
    List list(Ownership::owns_elements);
    for (const char* w : {"one", "two", "four", "three", "five"}) list.append(*new String(w));
    EXPECT_STREQ(static_cast<String&>(list.first_that(has_letter_t, nullptr)).text(), "two");
    // The last match is "three", not the last element: "five" has no t.
    EXPECT_STREQ(static_cast<String&>(list.last_that(has_letter_t, nullptr)).text(), "three");
    std::size_t letters = 0;
    list.for_each(count_letters, &letters);
    // 3 + 3 + 4 + 5 + 4 letters.
    EXPECT_EQ(letters, 19u);

    // Bounds 0 to 3 give four slots and three are filled, which leaves one empty for the searches
    // and the walk to pass over.
    Array array(3, 0, 2, Ownership::borrows);
    String a("alpha");
    String t("tau");
    String z("zeta");
    array.add(a);
    array.add(t);
    array.add(z);
    EXPECT_STREQ(static_cast<String&>(array.first_that(has_letter_t, nullptr)).text(), "tau");
    EXPECT_STREQ(static_cast<String&>(array.last_that(has_letter_t, nullptr)).text(), "zeta");
    letters = 0;
    array.for_each(count_letters, &letters);  // the empty slot is not visited
    EXPECT_EQ(letters, 12u);

    List none(Ownership::borrows);
    EXPECT_TRUE(is_nothing(none.first_that(has_letter_t, nullptr)));
}

// The probe shares the key but has NoObject for a value, and still equals the full pair. A key
// differing only in case makes the pairs unequal. A pair's hash is that of its key, yet the pair
// is not the same object as the bare key String.
TEST_F(ContainersTest, PairIsEqualByKeySoAKeyWithNoObjectProbesForIt) {
    String key("Options");
    String value("x");
    String other_value("y");
    Pair pair(key, value, Ownership::borrows);
    Pair probe(key, NoObject, Ownership::borrows);
    String other_key("options");
    Pair other(other_key, other_value, Ownership::borrows);
    EXPECT_EQ(pair.class_id(), 24);
    EXPECT_TRUE(pair.is_pair());
    EXPECT_FALSE(key.is_pair());
    EXPECT_TRUE(same_object(pair, probe));
    EXPECT_FALSE(same_object(pair, other));
    EXPECT_EQ(pair.hash(), key.hash());
    EXPECT_FALSE(same_object(pair, key));
}

// The allocation count is taken before anything is built and must be back at that figure once the
// outermost list is deleted, so a leak at any depth of nesting shows up.
TEST_F(ContainersTest, OwningHoldersFreeEverythingAndBorrowingOnesNothing) {
    std::size_t before = live_allocations();
    {
        auto* sections = new List(Ownership::owns_elements);
        for (int s = 0; s < 3; ++s) {
            auto* entries = new List(Ownership::owns_elements);
            for (int e = 0; e < 4; ++e) {
                entries->append(*new Pair(*new String("key"), *new String("value"), Ownership::owns_elements));
            }
            entries->append(*new String("bare"));
            sections->append(*new Pair(*new String("name"), *entries, Ownership::owns_elements));
        }
        sections->append(*new String("lonely"));
        sections->append(*new Pair(*new String("k"), NoObject, Ownership::owns_elements));
        // It starts with two slots, so the third add makes it grow and the storage from growing is
        // covered by the count too.
        auto* array = new Array(1, 0, 1, Ownership::owns_elements);
        array->add(*new String("a"));
        array->add(*new String("b"));
        array->add(*new String("c"));
        sections->append(*array);
        EXPECT_GT(live_allocations(), before);
        delete sections;
    }
    EXPECT_EQ(live_allocations(), before);

    String kept("kept");
    {
        List borrowing(Ownership::borrows);
        borrowing.append(kept);
        Array array(0, 0, 1, Ownership::borrows);
        array.add(kept);
        // One String serves as both key and value here, which is possible because the pair frees
        // neither.
        Pair pair(kept, kept, Ownership::borrows);
    }
    EXPECT_STREQ(kept.text(), "kept");
    // The one allocation above the starting count belongs to the String declared after that count
    // was taken, which is still alive.
    EXPECT_EQ(live_allocations(), before + 1);
}

}  // namespace
}  // namespace config
