#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_memory.h"
#include "platform/image_record.h"
#include "platform/pcx_image.h"
#include "platform_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 128-byte header with the given window and BytesPerLine; the maker byte
// and version are deliberately not a PCX file's.
Bytes pcx_header(std::uint16_t x_min, std::uint16_t y_min, std::uint16_t x_max, std::uint16_t y_max,
                 std::uint16_t bytes_per_line) {
    Bytes header(128, 0);
    auto put = [&](std::size_t at, std::uint16_t v) {
        header[at] = static_cast<std::uint8_t>(v & 0xFF);
        header[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    header[0] = 0x42;
    header[1] = 99;
    put(4, x_min);
    put(6, y_min);
    put(8, x_max);
    put(10, y_max);
    put(66, bytes_per_line);
    return header;
}

class PcxImageTest : public keys_test::PlatformFixture {
protected:
    void write_pcx(const Bytes& header, const Bytes& data) {
        Bytes file = header;
        file.insert(file.end(), data.begin(), data.end());
        tm.write_file("PIC.PCX", std::string(file.begin(), file.end()));
    }
    // The loaded record as bytes, or empty when nothing came back.
    Bytes load(int as_stored) {
        std::uint8_t* record = platform::load_pcx_image("C:\\PIC.PCX", as_stored);
        if (record == nullptr) return {};
        std::size_t size = platform::image_record_size(platform::image_width(record), platform::image_height(record));
        Bytes bytes(record, record + size);
        platform::program_free(record);
        return bytes;
    }
};

TEST_F(PcxImageTest, LiteralBytesAndRunsFillTheRows) {
    // 16 x 4 picture at (10, 20): two bytes a row; the last byte is missing.
    write_pcx(pcx_header(10, 20, 25, 23, 2), {0x12, 0xBF, 0xC3, 0xAA, 0xC1, 0xC0, 0x05});
    Bytes record = load(1);
    Bytes expected = {1, 0, 1, 0, 16, 0, 4, 0, 0x12, 0xBF, 0xAA, 0xAA, 0xAA, 0xC0, 0x05, 0x00};
    EXPECT_EQ(record, expected);
}

TEST_F(PcxImageTest, InvertingTurnsLiteralsRunsAndMissingBytes) {
    write_pcx(pcx_header(0, 0, 15, 1, 2), {0x0F, 0xC2, 0x33});
    Bytes record = load(0);
    Bytes expected = {1, 0, 1, 0, 16, 0, 2, 0, 0xF0, 0xCC, 0xCC, 0xFF};
    EXPECT_EQ(record, expected);
}

TEST_F(PcxImageTest, ShortFileIsPaddedWithTheMask) {
    write_pcx(pcx_header(0, 0, 7, 3, 1), {0x81});
    EXPECT_EQ(load(1), (Bytes{1, 0, 1, 0, 8, 0, 4, 0, 0x81, 0x00, 0x00, 0x00}));
    // A run whose value byte is missing repeats 0.
    write_pcx(pcx_header(0, 0, 7, 2, 1), {0x81, 0xC2});
    EXPECT_EQ(load(1), (Bytes{1, 0, 1, 0, 8, 0, 3, 0, 0x81, 0x00, 0x00}));
}

TEST_F(PcxImageTest, RunCountOfZeroFails) {
    write_pcx(pcx_header(0, 0, 7, 1, 1), {0x81, 0xC0, 0x12});
    EXPECT_TRUE(load(1).empty());
}

TEST_F(PcxImageTest, RowBitsAreBit7Leftmost) {
    // Width 10: a row is two bytes; 0xCA reads as pixels 1 1 0 0 1 0 1 0 from
    // the left, and the second byte carries pixels 8 and 9 in its top bits.
    write_pcx(pcx_header(0, 0, 9, 0, 2), {0xC1, 0xCA, 0xC1, 0xC0});
    Bytes record = load(1);
    ASSERT_EQ(record.size(), 10u);
    EXPECT_EQ(platform::image_width(record.data()), 10);
    call([&] {
        platform::put_image(0, 30, 0, record.data(), record.size());
        EXPECT_EQ(tm.dump(0, 30, 11, 30), "##..#.#.##..\n");
    });
}

TEST_F(PcxImageTest, PaddedLinesAreCutToTheRowLength) {
    // Width 8 (one byte a row) stored with BytesPerLine 3: the padding is
    // dropped, also when a run carries over from the padding into the next line.
    write_pcx(pcx_header(0, 0, 7, 2, 3), {0x11, 0x3E, 0x3E, 0x22, 0xC3, 0x77, 0x3E, 0x3E});
    EXPECT_EQ(load(1), (Bytes{1, 0, 1, 0, 8, 0, 3, 0, 0x11, 0x22, 0x77}));
}

TEST_F(PcxImageTest, ShortLinesLeaveTheRestOfTheRowAsTheMask) {
    // Width 24 (three bytes a row) but BytesPerLine 1.
    write_pcx(pcx_header(0, 0, 23, 1, 1), {0x55, 0x66});
    EXPECT_EQ(load(1), (Bytes{1, 0, 1, 0, 24, 0, 2, 0, 0x55, 0x00, 0x00, 0x66, 0x00, 0x00}));
    EXPECT_EQ(load(0), (Bytes{1, 0, 1, 0, 24, 0, 2, 0, 0xAA, 0xFF, 0xFF, 0x99, 0xFF, 0xFF}));
}

TEST_F(PcxImageTest, RunPastTheEndOfThePictureIsCut) {
    // Two bytes of data in all; a run of 63 must not write past the record.
    write_pcx(pcx_header(0, 0, 7, 1, 1), {0xFF, 0x3C, 0x99});
    EXPECT_EQ(load(1), (Bytes{1, 0, 1, 0, 8, 0, 2, 0, 0x3C, 0x3C}));
}

TEST_F(PcxImageTest, RefusesWhatMakesNoPicture) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes short_header(100, 0);
    const Case cases[] = {
        {"x max below x min", pcx_header(10, 0, 9, 0, 2)},
        {"y max below y min", pcx_header(0, 5, 7, 4, 1)},
        {"more than the program's memory", pcx_header(0, 0, 65534, 65534, 8192)},
        {"header shorter than 128 bytes", short_header},
    };
    for (const Case& c : cases) {
        tm.write_file("PIC.PCX", std::string(c.file.begin(), c.file.end()));
        EXPECT_TRUE(load(1).empty()) << c.name;
    }
    EXPECT_EQ(platform::load_pcx_image("C:\\NONE.PCX", 1), nullptr);
}

TEST_F(PcxImageTest, FailedLoadsCloseTheirFile) {
    // DOS has a limited number of handles: a leak would make later opens fail.
    write_pcx(pcx_header(0, 0, 7, 1, 1), {0xC0});
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(load(1).empty());
    write_pcx(pcx_header(0, 0, 7, 0, 1), {0x5A});
    EXPECT_EQ(load(1), (Bytes{1, 0, 1, 0, 8, 0, 1, 0, 0x5A}));
}

}  // namespace
