// Screenshots: PBM and PNG by extension, read back bit for bit.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "machine/host/screenshot_file.h"
#include "support/host_files.h"
#include "support/temp_folder.h"

namespace machine_test {
namespace {

// Gives each test a screen with a few known pixels and a temporary folder to write into. The
// pixels at (0, 0) and (639, 199) are the first and last of the screen, so a shifted or cut image
// shows.
class Screenshot : public ::testing::Test {
protected:
    Screenshot() {
        screen_.set_pixel(0, 0, true);
        screen_.set_pixel(9, 0, true);
        screen_.set_pixel(639, 199, true);
        // Sets every third pixel, 102, 105 and so on up to 138, a pattern that runs across byte
        // borders.
        for (int x = 100; x < 140; ++x) screen_.set_pixel(x, 100, (x % 3) == 0);
    }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::vector<unsigned char> read_all(const std::string& file) {
        const std::string bytes = test_support::read_file(file);
        return {bytes.begin(), bytes.end()};
    }

    test_support::TempFolder dir_{"quolex-shot"};
    machine::Screen screen_;
};

TEST_F(Screenshot, PbmIsP4WithDarkPixelsAsOnes) {
    const auto result = machine::write_screenshot(screen_, path("shot.pbm"));
    ASSERT_TRUE(result.ok()) << result.error();
    const auto bytes = read_all(path("shot.pbm"));
    const std::string header = "P4\n640 200\n";
    // A row of 640 pixels packs into 80 bytes, and 200 rows make 16000.
    ASSERT_EQ(bytes.size(), header.size() + 16000);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);
    // The leftmost pixel is the highest bit of its byte. Pixel 9 is the second one of byte 1,
    // hence 0x40, and pixel 639 is the lowest bit of the last byte.
    EXPECT_EQ(bytes[header.size()], 0x80);      // pixel (0, 0)
    EXPECT_EQ(bytes[header.size() + 1], 0x40);  // pixel (9, 0)
    EXPECT_EQ(bytes.back(), 0x01);              // pixel (639, 199)
}

TEST_F(Screenshot, PngDecodesBackToTheSameBits) {
    // The capital letters also check that the case of the extension does not matter.
    const auto result = machine::write_screenshot(screen_, path("shot.PNG"));
    ASSERT_TRUE(result.ok()) << result.error();
    std::FILE* file = std::fopen(path("shot.PNG").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    ASSERT_EQ(std::fread(signature, 1, 8, file), 8u);
    EXPECT_EQ(png_sig_cmp(signature, 0, 8), 0);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<png_byte>> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // libpng reports an error by jumping back to this point, where setjmp then returns a value
    // other than zero.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // The signature has already been read from the file, so libpng must be told to go on after
        // those 8 bytes.
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        // Whatever the stored form, read it as 8-bit grey: 0 black, 255 white.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_rgb_to_gray_fixed(png, 1, -1, -1);
        png_set_strip_alpha(png);
        png_read_update_info(png, info);
        // The row size is asked for after png_read_update_info, so that it counts the converted
        // rows and not the stored ones.
        rows.assign(height, std::vector<png_byte>(png_get_rowbytes(png, info)));
        for (auto& row : rows) png_read_row(png, row.data(), nullptr);
    } else {
        // Not a fatal failure, so that the libpng structures and the file are still released
        // below.
        ADD_FAILURE() << "libpng could not read the file";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    ASSERT_EQ(width, 640u);
    ASSERT_EQ(height, 200u);
    // A set pixel is dark, so its grey value has to fall in the lower half.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] < 128, screen_.pixel(x, y))
                << x << "," << y;
}

TEST_F(Screenshot, OtherExtensionsAreRefusedWithoutWritingAFile) {
    // Only the last extension counts, which rules out shot.pbm.txt, and a bare pbm is a name
    // without an extension.
    for (const char* name : {"shot.bmp", "shot", "shot.pbm.txt", "pbm"}) {
        const auto result = machine::write_screenshot(screen_, path(name));
        EXPECT_FALSE(result.ok()) << name;
        EXPECT_FALSE(result.error().empty()) << name;
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
    }
}

TEST_F(Screenshot, FailedWritesAreReportedAsFailures) {
    for (const char* name : {"missing/shot.pbm", "missing/shot.png"}) {
        const auto result = machine::write_screenshot(screen_, path(name));
        EXPECT_FALSE(result.ok()) << name;
        // The message has to name the file that could not be written.
        EXPECT_NE(result.error().find(path(name)), std::string::npos) << result.error();
    }
    if (std::filesystem::exists("/dev/full")) {
        for (const char* name : {"full.pbm", "full.png"}) {
            // /dev/full can be opened but refuses the data with a no-space error, so the failure
            // comes after the opening. The link gives the device a name with an accepted
            // extension.
            std::filesystem::create_symlink("/dev/full", path(name));
            EXPECT_FALSE(machine::write_screenshot(screen_, path(name)).ok()) << name;
        }
    }
}

}  // namespace
}  // namespace machine_test
