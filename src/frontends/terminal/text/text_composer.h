#pragma once
// The text method's cells, frame after frame, worked out again only where
// the screen changed. A cell row's cells follow from its 8 pixel rows and
// the pixel row above and below (with the standing text taken out: a block's
// character depends on its neighbours) and from the text placed on it; a row
// whose inputs are as the frame before keeps its cells. Which pixel rows and
// which text can have changed follows from the screen rows that changed and
// the text records that came, went, or stand on changed rows: a glyph's
// verdict reads only the pixels under it and its underline row.
//
// The result is always what compose_text_screen gives for the same screen.

#include <array>
#include <vector>

#include "frontends/terminal/text/block_character_cache.h"
#include "frontends/terminal/text/text_cell_grid.h"
#include "frontends/terminal/text/text_placement.h"

namespace frontends {

class TextComposer {
public:
    // Not value-initialised as a whole: the first compose writes the
    // frame's copies, and rows are kept aside only as they are redone, so
    // those buffers need no clearing (nor their pages touching) before.
    TextComposer() {}

    const TextCellGrid& compose(const machine::Screen& screen, const machine::TextLog& log, TextCharset charset);
    const TextCellGrid& cells() const { return cells_; }
    // The cell rows the last compose worked out; the others are as the frame before.
    const TextRows& rows_redone() const { return redone_; }

private:
    // Marks the rows of the screen that differ from the last frame's, and keeps them.
    void take_screen_changes(const machine::Screen& screen, PixelRows& changed);
    // Marks where the records that came and went since the last frame, those
    // on changed screen rows and those whose row changed (`now_rows`) place
    // and erase text.
    void take_record_changes(const machine::TextLog& log, const std::vector<int>& now_rows,
                             const PixelRows& screen_changed, TextRows& rows, PixelRows& pixel_rows);

    std::array<std::uint8_t, machine::Screen::SIZE_BYTES> screen_;  // the last frame's pixels
    ErasedPixels erased_;
    std::array<std::uint8_t, machine::Screen::SIZE_BYTES> erased_before_;  // rows being placed again
    TextCellGrid text_;                                                    // the text cells alone
    TextCellGrid cells_;
    std::vector<machine::TextRecord> records_;  // as the log held them
    std::vector<int> record_rows_;              // their cell rows (text_rows_of)
    BlockCharacterCache memo_;
    TextCharset charset_ = TextCharset::unicode;
    bool composed_ = false;
    TextRows redone_;
};

}  // namespace frontends
