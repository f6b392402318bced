#pragma once
// What the graphics services drew as text, kept beside the pixels so that a
// front end can show it as text again (the terminal's text method). Each
// record is one text call: its characters, font, position, colour and rule.
// Records are hints: a front end checks them against the pixels that stand
// now, so one the program has drawn over does no harm until it is dropped.
//
// A record is dropped when newer text overlaps it, when a solid rectangle
// under the replace rule covers it, when an image is put over it, and when
// the screen is cleared. Records that a rectangle get_image takes overlaps are
// kept with that image's bytes and come back when put_image (replace rule)
// puts the same bytes down again, at the new place.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace machine {

struct TextRecord {
    std::string chars;
    std::uint16_t font_id = 0;  // cell width high byte, height low byte
    std::int16_t x = 0;         // top left of the first cell
    std::int16_t y = 0;
    std::uint8_t colour = 1;
    std::uint8_t rule = 0;

    int cell_width() const { return font_id >> 8; }
    int cell_height() const { return font_id & 0xFF; }
    // The last pixel column and row the cells cover (inclusive).
    int right() const { return x + cell_width() * static_cast<int>(chars.size()) - 1; }
    int bottom() const { return y + cell_height() - 1; }
};

class TextLog {
public:
    // Oldest first.
    const std::deque<TextRecord>& records() const { return records_; }
    // Grows with every change, so a front end can tell whether to look again.
    std::uint64_t generation() const { return generation_; }

    void add(TextRecord record);
    void clear();
    // Drops the records wholly inside the rectangle (inclusive corners).
    void drop_inside(int left, int top, int right, int bottom);
    // The records that overlap the rectangle travel with the image bytes
    // taken from it (`bytes`, `size`: the ImageRecord as written).
    void keep_with_image(int left, int top, int right, int bottom, const std::uint8_t* bytes, std::size_t size);
    // The image bytes went down with their top left at (x, y), covering
    // `width` x `height` pixels: what they covered is gone, and the records
    // kept with the same bytes come back.
    void image_put(int x, int y, int width, int height, const std::uint8_t* bytes, std::size_t size);

    static constexpr std::size_t MAX_RECORDS = 4096;
    static constexpr std::size_t MAX_IMAGES = 64;

private:
    struct KeptImage {
        std::uint64_t hash = 0;
        std::size_t size = 0;
        std::vector<TextRecord> records;  // positions relative to the image's top left
    };
    void drop_overlapping(const TextRecord& record);

    std::deque<TextRecord> records_;
    std::deque<KeptImage> images_;  // newest last
    std::uint64_t generation_ = 0;
};

}  // namespace machine
