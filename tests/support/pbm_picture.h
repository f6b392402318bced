/*
 * Parses a binary PBM file into its size and packed bits and answers pixel questions about them.
 * read_pbm fills the fields only after the header and the data length have been accepted, so a
 * file it turns down comes back as a default picture whose valid() is false. The pixel methods do
 * no range check: coordinates must lie inside the picture.
 */
#pragma once
// A P4 (binary PBM) screenshot read back: 1 is a set (dark) pixel.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/host_files.h"

namespace test_support {

struct PbmPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;  // rows of (width + 7) / 8 bytes, bit 7 leftmost

    bool valid() const { return width > 0 && height > 0; }
    int pixel(int x, int y) const {
        const int row = (width + 7) / 8;
        // With width 10 a row takes 2 bytes, so pixel (9, 1) is in byte 1 * 2 + 9 / 8 = 3, at
        // shift 7 - 1 = 6.
        const std::uint8_t byte = bits[static_cast<std::size_t>(y * row + x / 8)];
        return (byte >> (7 - x % 8)) & 1;
    }
    int count_set(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) n += pixel(x, y);
        }
        return n;
    }
};

inline PbmPicture read_pbm(const std::filesystem::path& path) {
    const std::string data = read_file(path);
    PbmPicture picture;
    std::size_t pos = 0;
    auto skip_space = [&] {
        while (pos < data.size()) {
            if (data[pos] == '#') {
                while (pos < data.size() && data[pos] != '\n') ++pos;
            } else if (data[pos] == ' ' || data[pos] == '\n' || data[pos] == '\r' || data[pos] == '\t') {
                ++pos;
            } else {
                break;
            }
        }
    };
    // Gives 0 when no digit follows, which leaves valid() false.
    auto number = [&] {
        skip_space();
        int value = 0;
        while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') value = value * 10 + (data[pos++] - '0');
        return value;
    };
    if (data.rfind("P4", 0) != 0) return picture;
    pos = 2;
    const int width = number();
    const int height = number();
    ++pos;  // the one whitespace byte before the bits
    // Rows are rounded up to whole bytes before multiplying: 10 by 3 pixels take 2 * 3 = 6 bytes.
    const std::size_t size = static_cast<std::size_t>((width + 7) / 8 * height);
    if (data.size() < pos + size) return picture;
    picture.width = width;
    picture.height = height;
    picture.bits.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                        data.begin() + static_cast<std::ptrdiff_t>(pos + size));
    return picture;
}

}  // namespace test_support
