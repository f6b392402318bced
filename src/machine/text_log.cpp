/*
 * Keeps the list of text records in step with what is drawn over them, and raises the generation
 * when that list changes. Saving an image copies the records it touches, with positions relative
 * to its corner, under a hash and size of its bytes. Putting an image removes the records beneath
 * it and, if hash and size match a saved one, adds its copies at the new place. Both lists are
 * bounded and lose their oldest entry first.
 */
#include "machine/text_log.h"

#include <algorithm>

#include "machine/bytes_hash.h"

namespace machine {
namespace {

bool overlap(const TextRecord& a, const TextRecord& b) {
    // Edges are inclusive, so records that share a single pixel column and row overlap.
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

bool inside(const TextRecord& r, int left, int top, int right, int bottom) {
    return r.x >= left && r.right() <= right && r.y >= top && r.bottom() <= bottom;
}

}  // namespace

void TextLog::drop_overlapping(const TextRecord& record) {
    std::erase_if(records_, [&](const TextRecord& old) { return overlap(old, record); });
}

void TextLog::add(TextRecord record) {
    // The checks ensure a record covers at least one pixel, as right() and bottom() would
    // otherwise fall before its start.
    if (record.chars.empty() || record.cell_width() <= 0 || record.cell_height() <= 0) return;
    drop_overlapping(record);
    records_.push_back(std::move(record));
    if (records_.size() > MAX_RECORDS) records_.pop_front();
    ++generation_;
}

void TextLog::clear() {
    if (records_.empty()) return;
    records_.clear();
    ++generation_;
}

void TextLog::drop_inside(int left, int top, int right, int bottom) {
    const std::size_t before = records_.size();
    std::erase_if(records_, [&](const TextRecord& r) { return inside(r, left, top, right, bottom); });
    if (records_.size() != before) ++generation_;
}

void TextLog::keep_with_image(int left, int top, int right, int bottom, const std::uint8_t* bytes, std::size_t size) {
    KeptImage image;
    for (const TextRecord& r : records_) {
        if (r.x > right || r.right() < left || r.y > bottom || r.bottom() < top) continue;
        TextRecord moved = r;
        // May be negative: text at x = 96 in an image from x = 100 is kept as -4, and returns at
        // 196 when the image is put at 200.
        moved.x = static_cast<std::int16_t>(r.x - left);
        moved.y = static_cast<std::int16_t>(r.y - top);
        image.records.push_back(std::move(moved));
    }
    // Images without text take no place among the MAX_IMAGES and are not hashed.
    if (image.records.empty()) return;
    image.hash = bytes_hash(bytes, size);
    image.size = size;
    images_.push_back(std::move(image));
    if (images_.size() > MAX_IMAGES) images_.pop_front();
}

void TextLog::image_put(int x, int y, int width, int height, const std::uint8_t* bytes, std::size_t size) {
    if (width <= 0 || height <= 0) return;
    const std::size_t before = records_.size();
    std::erase_if(records_, [&](const TextRecord& r) {
        return r.x <= x + width - 1 && x <= r.right() && r.y <= y + height - 1 && y <= r.bottom();
    });
    bool changed = records_.size() != before;
    if (!images_.empty()) {
        const std::uint64_t hash = bytes_hash(bytes, size);
        // The newest image with these bytes: the one most likely put back.
        auto kept = std::find_if(images_.rbegin(), images_.rend(),
                                 [&](const KeptImage& k) { return k.hash == hash && k.size == size; });
        if (kept != images_.rend()) {
            // Copies each record, so the same image can be put down again elsewhere.
            for (TextRecord r : kept->records) {
                r.x = static_cast<std::int16_t>(r.x + x);
                r.y = static_cast<std::int16_t>(r.y + y);
                records_.push_back(std::move(r));
            }
            while (records_.size() > MAX_RECORDS) records_.pop_front();
            changed = true;
        }
    }
    if (changed) ++generation_;
}

}  // namespace machine
