// The record of drawn text: what each text call leaves, and how records
// follow the pixels through drawing, images and mode sets.

#include "machine/graphics_fixture.h"

namespace machine_test {
namespace {

using machine::TextRecord;

std::vector<std::string> texts(const machine::GraphicsServices& gfx) {
    std::vector<std::string> out;
    for (const TextRecord& r : gfx.text_log().records()) out.push_back(r.chars);
    return out;
}

TEST_F(GraphicsTest, TextLeavesItsCharactersFontPlaceColourAndRule) {
    gfx.set_colour(0);
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    gfx.text(21, 14, "Files");
    ASSERT_EQ(gfx.text_log().records().size(), 1u);
    const TextRecord& r = gfx.text_log().records().front();
    EXPECT_EQ(r.chars, "Files");
    EXPECT_EQ(r.font_id, machine::GFX_FONT_10X11);
    EXPECT_EQ(r.x, 21);
    EXPECT_EQ(r.y, 14);
    EXPECT_EQ(r.colour, 0);
    EXPECT_EQ(r.rule, machine::GFX_RULE_XOR);
    // Five 10 x 11 cells: columns 21..70, rows 14..24.
    EXPECT_EQ(r.right(), 70);
    EXPECT_EQ(r.bottom(), 24);
}

TEST_F(GraphicsTest, NewerTextOverlappingOlderTextReplacesItButNeighboursStay) {
    gfx.text(500, 1, "8:52");
    gfx.text(0, 12, "Files");
    gfx.text(0, 23, "System");  // rows 23..33: just below Files' 12..22
    gfx.text(490, 1, "10:00");  // the clock again, a character wider
    EXPECT_EQ(texts(gfx), (std::vector<std::string>{"Files", "System", "10:00"}));
}

TEST_F(GraphicsTest, ASolidReplaceRectangleOverTextDropsItAnOutlineDoesNot) {
    gfx.text(100, 50, "abc");  // 100..129 x 50..60
    rect(99, 49, 130, 61, machine::GFX_FILL_OUTLINE);
    EXPECT_EQ(texts(gfx), std::vector<std::string>{"abc"});
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    rect(100, 50, 129, 60, machine::GFX_FILL_SOLID);  // inverted, not gone
    EXPECT_EQ(texts(gfx), std::vector<std::string>{"abc"});
    gfx.set_replace_rule(machine::GFX_RULE_REPLACE);
    rect(100, 50, 128, 60, machine::GFX_FILL_SOLID);  // one column short
    EXPECT_EQ(texts(gfx), std::vector<std::string>{"abc"});
    rect(100, 50, 129, 60, machine::GFX_FILL_SOLID);
    EXPECT_TRUE(texts(gfx).empty());
}

TEST_F(GraphicsTest, AModeSetForgetsTheText) {
    gfx.text(0, 0, "abc");
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    EXPECT_TRUE(texts(gfx).empty());
}

// A sub-menu saves what it covers, draws its own text over the menu's,
// and puts the saved image back when it closes.
TEST_F(GraphicsTest, TextTakenWithAnImageComesBackWhenTheSameImageIsPut) {
    gfx.text(20, 80, "Application key");  // 20..169 x 80..90
    gfx.text(20, 97, "Other");
    std::vector<std::uint8_t> saved(8 + 16 * 60);
    gfx.get_image(20, 70, 147, 129, saved.data(), saved.size());  // part of the first, all of the second
    gfx.set_replace_rule(machine::GFX_RULE_REPLACE);
    gfx.set_colour(0);
    rect(20, 70, 147, 129, machine::GFX_FILL_SOLID);
    gfx.set_colour(1);
    gfx.text(40, 80, "Echo");
    EXPECT_EQ(texts(gfx), std::vector<std::string>{"Echo"});

    gfx.put_image(20, 70, machine::GFX_RULE_REPLACE, saved.data(), saved.size());
    ASSERT_EQ(texts(gfx), (std::vector<std::string>{"Application key", "Other"}));
    EXPECT_EQ(gfx.text_log().records()[0].x, 20);
    EXPECT_EQ(gfx.text_log().records()[0].y, 80);

    // The same bytes elsewhere bring their text along to the new place.
    gfx.put_image(300, 10, machine::GFX_RULE_REPLACE, saved.data(), saved.size());
    ASSERT_EQ(texts(gfx).size(), 4u);
    EXPECT_EQ(gfx.text_log().records()[3].chars, "Other");
    EXPECT_EQ(gfx.text_log().records()[3].x, 300);
    EXPECT_EQ(gfx.text_log().records()[3].y, 37);
}

TEST_F(GraphicsTest, AnImageOfOtherBytesOrPutWithAnotherRuleBringsNoText) {
    gfx.text(20, 80, "abc");
    std::vector<std::uint8_t> saved(8 + 4 * 11);
    gfx.get_image(20, 80, 49, 90, saved.data(), saved.size());
    std::vector<std::uint8_t> changed = saved;
    changed.back() ^= 0x01;
    gfx.put_image(200, 80, machine::GFX_RULE_REPLACE, changed.data(), changed.size());
    gfx.put_image(300, 80, machine::GFX_RULE_XOR, saved.data(), saved.size());
    EXPECT_EQ(texts(gfx), std::vector<std::string>{"abc"});
    // Put over the text itself, other bytes replace it.
    gfx.put_image(20, 80, machine::GFX_RULE_REPLACE, changed.data(), changed.size());
    EXPECT_TRUE(texts(gfx).empty());
}

}  // namespace
}  // namespace machine_test
