// get_image and put_image: the record's layout, round trips, bounds.

#include "machine/graphics_fixture.h"

namespace machine_test {
namespace {

// The index counts 16-bit words, not bytes, and the low byte comes first. Index 2 reads bytes 4
// and 5, the width; index 3 reads the height.
std::uint16_t word(const std::vector<std::uint8_t>& record, int index) {
    return static_cast<std::uint16_t>(record[static_cast<std::size_t>(2 * index)] |
                                      (record[static_cast<std::size_t>(2 * index + 1)] << 8));
}

TEST_F(GraphicsTest, ByteCAShowsAsPixels11001010FromTheLeft) {
    const auto record = image(8, 1, {0xCA});
    gfx.put_image(0, 0, machine::GFX_RULE_REPLACE, record.data(), record.size());
    // The ninth column lies past the image's width of 8 and has to stay clear.
    EXPECT_EQ(dump(0, 0, 8, 0), "##..#.#..\n");
}

TEST_F(GraphicsTest, GetImageWritesHeaderAndRows) {
    // Row 3: columns 2, 9 and 11 set; row 4: column 3.
    gfx.screen().set_pixel(2, 3, true);
    gfx.screen().set_pixel(9, 3, true);
    gfx.screen().set_pixel(11, 3, true);
    gfx.screen().set_pixel(3, 4, true);
    // Ten pixels need two bytes a row, so the image takes 8 + 2 * 2 = 12 bytes. The last four
    // bytes are guards that must keep EEh.
    std::vector<std::uint8_t> record(8 + 2 * 2 + 4, 0xEE);
    gfx.get_image(11, 4, 2, 3, record.data(), 12);  // corners in any order: (2,3)..(11,4)
    EXPECT_EQ(word(record, 0), 1);
    EXPECT_EQ(word(record, 1), 1);
    EXPECT_EQ(word(record, 2), 10);
    EXPECT_EQ(word(record, 3), 2);
    // Columns 2..11 of row 3: 1000000101 -> 10000001 01000000.
    EXPECT_EQ(record[8], 0x81);
    EXPECT_EQ(record[9], 0x40);
    // Row 4 has only column 3 set. That is the second pixel counted from the left edge at column
    // 2, so bit 6 is set.
    EXPECT_EQ(record[10], 0x40);
    EXPECT_EQ(record[11], 0x00);
    for (std::size_t i = 12; i < record.size(); ++i) EXPECT_EQ(record[i], 0xEE) << "byte " << i;
}

TEST_F(GraphicsTest, GetImageNeverWritesPastCapacity) {
    for (int x = 0; x < 16; ++x) gfx.screen().set_pixel(x, 0, true);
    // The whole 16 x 2 image would need 12 bytes. The capacities allow nothing, part of the
    // header, and the header plus one byte of the first row.
    for (std::size_t capacity : {std::size_t{0}, std::size_t{5}, std::size_t{9}}) {
        std::vector<std::uint8_t> record(20, 0xEE);
        gfx.get_image(0, 0, 15, 1, record.data(), capacity);
        for (std::size_t i = capacity; i < record.size(); ++i)
            EXPECT_EQ(record[i], 0xEE) << "capacity " << capacity << " byte " << i;
        // A row that does not fit whole is still stored as far as it goes: byte 8 holds columns
        // 0..7 of row 0, all set.
        if (capacity >= 9) {
            EXPECT_EQ(record[8], 0xFF);
        }
    }
}

// Sets two of every five pixels along a row and shifts the run from row to row. A period of five
// never lines up with the eight pixels of a byte, so an image put back in the wrong place does not
// match by chance.
void scribble(machine::Screen& screen) {
    for (int y = 0; y < machine::Screen::HEIGHT; ++y)
        for (int x = 0; x < machine::Screen::WIDTH; ++x) screen.set_pixel(x, y, (x * 7 + y * 3) % 5 < 2);
}

TEST_F(GraphicsTest, GetThenPutImageRestoresEveryPixel) {
    scribble(gfx.screen());
    const machine::Screen before = gfx.screen();
    // Twenty pixels round up to three bytes a row, for twenty rows.
    std::vector<std::uint8_t> record(8 + 3 * 20);
    gfx.get_image(3, 40, 22, 59, record.data(), record.size());  // 20 wide: not whole bytes
    gfx.set_colour(1);
    rect(0, 30, 639, 70, machine::GFX_FILL_SOLID);
    gfx.put_image(3, 40, machine::GFX_RULE_REPLACE, record.data(), record.size());
    EXPECT_NE(gfx.screen(), before);  // outside the image the bar is still there
    rect(0, 30, 639, 70, machine::GFX_FILL_SOLID);
    // The image's own area is cleared inside the set bar. The set pixels found there after the
    // last put_image can therefore come only from the record.
    gfx.set_colour(0);
    rect(3, 40, 22, 59, machine::GFX_FILL_SOLID);
    gfx.put_image(3, 40, machine::GFX_RULE_REPLACE, record.data(), record.size());
    for (int y = 40; y <= 59; ++y)
        for (int x = 3; x <= 22; ++x) ASSERT_EQ(px(x, y), before.pixel(x, y)) << x << "," << y;
}

TEST_F(GraphicsTest, PartlyOffScreenImageReadsZerosOutsideAndComesBackExactly) {
    scribble(gfx.screen());
    const machine::Screen before = gfx.screen();
    // (630,195)..(645,205): 16 x 11, only 10 x 5 of it on the screen.
    std::vector<std::uint8_t> record(8 + 2 * 11);
    gfx.get_image(630, 195, 645, 205, record.data(), record.size());
    EXPECT_EQ(word(record, 2), 16);
    EXPECT_EQ(word(record, 3), 11);
    for (int row = 0; row < 11; ++row) {
        // The second byte of each row covers columns 638..645. Its top two bits are the last
        // columns on the screen, and 3Fh selects the six beyond it.
        const std::uint8_t low = record[static_cast<std::size_t>(8 + 2 * row + 1)];
        EXPECT_EQ(low & 0x3F, 0) << "row " << row;  // columns 640..645
        // Row 5 of the image is y = 200, the first row below the screen, so from there on the
        // first byte has to be 0 as well.
        if (row >= 5) {
            EXPECT_EQ(record[static_cast<std::size_t>(8 + 2 * row)], 0) << "row " << row;
        }
    }
    gfx.screen().clear();
    gfx.set_colour(1);
    // The area is set before the image returns, so the zeros in the record must be stored too, not
    // skipped. The set surroundings then show that the pixels left of and above the image were not
    // touched.
    rect(600, 180, 639, 199, machine::GFX_FILL_SOLID);
    gfx.put_image(630, 195, machine::GFX_RULE_REPLACE, record.data(), record.size());
    for (int y = 195; y < 200; ++y)
        for (int x = 630; x < 640; ++x) ASSERT_EQ(px(x, y), before.pixel(x, y)) << x << "," << y;
    EXPECT_TRUE(px(629, 195));
    EXPECT_TRUE(px(630, 194));
}

TEST_F(GraphicsTest, ImageWithTopLeftOffScreenKeepsItsPlace) {
    std::vector<std::uint8_t> record(8 + 2 * 3);
    gfx.screen().set_pixel(0, 0, true);
    gfx.screen().set_pixel(1, 1, true);
    // The rows are y = -2, -1 and 0, so y = 0 is the third row and starts 4 bytes after the
    // header. The pixel at (1,1) lies below the region and must not be in the record.
    gfx.get_image(-8, -2, 7, 0, record.data(), record.size());  // 16 x 3
    EXPECT_EQ(record[8 + 4], 0x00);                             // row y=0, columns -8..-1
    EXPECT_EQ(record[8 + 5], 0x80);                             // row y=0, column 0
    gfx.screen().clear();
    gfx.put_image(-7, -1, machine::GFX_RULE_REPLACE, record.data(), record.size());
    // Shifted one right and down: (0,0) lands on (1,1), nothing else shows.
    EXPECT_EQ(count_set(), 1);
    EXPECT_TRUE(px(1, 1));
}

TEST_F(GraphicsTest, AWideImageOnByteBoundariesStoresEveryByteAndCountsEachChangedPixel) {
    // Screen bytes 2, 7, 12 and 14 of row 5 dark beforehand; the image covers
    // bytes 2..13 (x 16..111), so the whole bytes between its edge bytes
    // are ten: eight at once, then two.
    for (const int column : {2, 7, 12, 14})
        for (int x = column * 8; x < column * 8 + 8; ++x) gfx.screen().set_pixel(x, 5, true);
    // Byte 2 of the row goes from FFh to 00h, byte 7 already holds the FFh it is given, and byte
    // 12 goes from FFh to 3Ch. The number of changed pixels thus differs from the number of set
    // bits in the image.
    const std::vector<std::uint8_t> bytes = {0x00, 0xF0, 0x0F, 0xAA, 0x55, 0xFF, 0x00, 0x81, 0x18, 0xC3, 0x3C, 0x01};
    const auto record = image(96, 1, bytes);
    // Setting up the row has moved the counter already, so the expectations compare against the
    // value at this point.
    const std::uint64_t before = gfx.screen().change_count();
    gfx.put_image(16, 5, machine::GFX_RULE_REPLACE, record.data(), record.size());
    const std::uint8_t* row = gfx.screen().row(5);
    EXPECT_EQ(row[1], 0x00);
    for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(row[2 + i], bytes[i]) << "byte " << 2 + i;
    EXPECT_EQ(row[14], 0xFF);
    // 8 + 4 + 4 + 4 + 4 + 0 + 0 + 2 + 2 + 4 + 4 + 1 pixels changed, byte by byte.
    EXPECT_EQ(gfx.screen().change_count() - before, 37U);
    // Storing the same image again alters no pixel, so the count must stand still: it follows
    // changed pixels, not writes.
    gfx.put_image(16, 5, machine::GFX_RULE_REPLACE, record.data(), record.size());
    EXPECT_EQ(gfx.screen().change_count() - before, 37U);
}

TEST_F(GraphicsTest, RecordShorterThanItsHeaderSaysDrawsOnlyTheRowsItHolds) {
    // Header claims 8 x 4, but only two rows follow; the vector ends there.
    const auto record = image(8, 4, {0xFF, 0x81});
    gfx.put_image(0, 0, machine::GFX_RULE_REPLACE, record.data(), record.size());
    EXPECT_EQ(dump(0, 0, 7, 3), "########\n#......#\n........\n........\n");
    // A size smaller than the header draws nothing.
    gfx.screen().clear();
    // Seven bytes end inside the 8-byte header, so the height cannot be read in full.
    gfx.put_image(0, 0, machine::GFX_RULE_REPLACE, record.data(), 7);
    EXPECT_EQ(count_set(), 0);
    // Half a row is not drawn.
    gfx.put_image(0, 0, machine::GFX_RULE_REPLACE, record.data(), 8);
    EXPECT_EQ(count_set(), 0);
}

TEST_F(GraphicsTest, PutImageWithoutMoreThanAHeaderOrWithZeroWidthIsHarmless) {
    const auto empty = image(0, 5, {});
    gfx.put_image(10, 10, machine::GFX_RULE_REPLACE, empty.data(), empty.size());
    // The size alone would allow a header and rows here, so the null pointer has to be noticed
    // before anything is read.
    gfx.put_image(10, 10, machine::GFX_RULE_REPLACE, nullptr, 100);
    EXPECT_EQ(count_set(), 0);
}

}  // namespace
}  // namespace machine_test
