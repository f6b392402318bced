#pragma once
// The palmtop's 640 x 200 monochrome screen: one bit a pixel, bit 7 of each
// byte leftmost, 80 bytes a row. A set bit (colour 1) is a dark pixel.

#include <array>
#include <cstddef>
#include <cstdint>

namespace machine {

class Screen {
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 200;
    static constexpr int ROW_BYTES = WIDTH / 8;
    static constexpr std::size_t SIZE_BYTES = static_cast<std::size_t>(ROW_BYTES) * HEIGHT;

    static bool contains(int x, int y) { return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT; }

    // False outside the screen.
    bool pixel(int x, int y) const;
    // Ignored outside the screen.
    void set_pixel(int x, int y, bool on);
    // Byte `column` (0..79) of row y, counted as every pixel it changes;
    // ignored outside the screen.
    // Inline: the drawing services call it for every byte they touch.
    void set_byte(int column, int y, std::uint8_t value) {
        if (column < 0 || column >= ROW_BYTES || y < 0 || y >= HEIGHT) return;
        std::uint8_t& byte = bits_[static_cast<std::size_t>(y * ROW_BYTES + column)];
        const auto changed = static_cast<std::uint8_t>(byte ^ value);
        if (changed == 0) return;
        byte = value;
        change_count_ += BITS_SET[changed];
    }
    // Bytes `first` to `first` + 2 (inside 0..79) of row y (inside the
    // screen) made the top three bytes of `word`, the first of them its
    // highest, counted as every pixel they change: a glyph row of the text
    // services. Inline, for every row of every character drawn.
    void set_three_bytes(int first, int y, std::uint32_t word) {
        std::uint8_t* at = bits_.data() + static_cast<std::size_t>(y * ROW_BYTES + first);
        const auto b0 = static_cast<std::uint8_t>(word >> 24);
        const auto b1 = static_cast<std::uint8_t>(word >> 16);
        const auto b2 = static_cast<std::uint8_t>(word >> 8);
        const std::uint32_t changed = BITS_SET[static_cast<std::uint8_t>(at[0] ^ b0)] +
                                      BITS_SET[static_cast<std::uint8_t>(at[1] ^ b1)] +
                                      BITS_SET[static_cast<std::uint8_t>(at[2] ^ b2)];
        if (changed == 0) return;
        at[0] = b0;
        at[1] = b1;
        at[2] = b2;
        change_count_ += changed;
    }
    void clear();
    // What a span does to the pattern's pixels of each byte.
    enum class SpanChange { set, clear, flip };
    // Bytes `first` to `last` (inside 0..79) of row y (inside the screen),
    // the pattern's pixels of each set, cleared or flipped, counted as every
    // pixel they change: the drawing services' spans, eight bytes at a time.
    void change_bytes(int first, int last, int y, SpanChange change, std::uint8_t pattern);
    // Bytes `first` to `last` (inside 0..79) of row y (inside the screen)
    // made `bytes[0]` onwards, counted as every pixel they change, eight
    // bytes at a time: the whole bytes of an image put.
    void store_bytes(int first, int last, int y, const std::uint8_t* bytes);

    // Row y (0..199): ROW_BYTES bytes, bit 7 of byte 0 is x = 0.
    const std::uint8_t* row(int y) const {
        if (y < 0) y = 0;
        if (y >= HEIGHT) y = HEIGHT - 1;
        return bits_.data() + static_cast<std::size_t>(y * ROW_BYTES);
    }
    // All rows, top to bottom.
    const std::uint8_t* data() const { return bits_.data(); }

    // Grows whenever a pixel actually changes (or the screen is cleared), so
    // a front end can tell whether to repaint.
    std::uint64_t change_count() const { return change_count_; }

    // Compares pixels only.
    bool operator==(const Screen& other) const { return bits_ == other.bits_; }

private:
    // The number of set bits of each byte value: a table, as the target's
    // baseline has no population-count instruction.
    static constexpr std::array<std::uint8_t, 256> BITS_SET = [] {
        std::array<std::uint8_t, 256> table{};
        for (std::size_t i = 1; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(table[i / 2] + (i & 1U));
        return table;
    }();

    std::array<std::uint8_t, SIZE_BYTES> bits_{};
    std::uint64_t change_count_ = 0;
};

}  // namespace machine
