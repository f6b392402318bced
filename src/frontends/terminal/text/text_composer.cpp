/*
 * Redoes only what a new frame can have changed. The screen and the text records are compared with
 * copies kept from the last frame, which marks pixel rows and cell rows; those are reset, text is
 * placed on them again, and the cell rows whose result can differ are composed. The first call and
 * a change of charset mark everything. The copies must describe the last composed frame, so each
 * call brings them up to date.
 */
#include "frontends/terminal/text/text_composer.h"

#include <algorithm>
#include <cstring>

#include "frontends/terminal/text/text_list_rows.h"
#include "frontends/terminal/text/text_row.h"

namespace frontends {
namespace {

using machine::Screen;
using machine::TextRecord;

constexpr std::size_t ROW_BYTES = Screen::ROW_BYTES;

// What placing a record reads of it.
bool places_alike(const TextRecord& a, const TextRecord& b) {
    return a.x == b.x && a.y == b.y && a.font_id == b.font_id && a.chars == b.chars;
}

bool touches(const PixelRows& rows, const RecordSpan& span) {
    for (int y = span.top; y <= span.bottom; ++y) {
        if (rows[static_cast<std::size_t>(y)]) return true;
    }
    return false;
}

void mark(const RecordSpan& span, TextRows& rows, PixelRows& pixel_rows) {
    if (span.empty()) return;
    rows.set(static_cast<std::size_t>(span.cell_row));
    for (int y = span.top; y <= span.bottom; ++y) pixel_rows.set(static_cast<std::size_t>(y));
}

// Pixel row y is in cell row y / 8, and the cell rows whose blocks reach
// it from beyond their edges (the row just above or below, and where a
// frame's line goes on) read it too.
void mark_cell_rows_reading(int y, TextRows& rows) {
    // Row 100 gives 78 / 8 = 9 to 122 / 8 = 15. Near the top and bottom edges the range is cut to
    // the grid, which the unchecked caller relies on.
    const int first = std::max(0, (y - ROWS_A_BLOCK_READS) / 8);
    const int last = std::min(TextCellGrid::ROWS - 1, (y + ROWS_A_BLOCK_READS) / 8);
    for (int row = first; row <= last; ++row) rows.set(static_cast<std::size_t>(row));
}

bool text_differs(const TextCellGrid& text, const TextCellGrid& cells, int row) {
    for (int column = 0; column < TextCellGrid::COLUMNS; ++column) {
        const TextCell& now = text.at(row, column);
        const TextCell& was = cells.at(row, column);
        // A cell that is text in neither grid is skipped: `text` is blank there, while `cells` may
        // hold a character drawn from pixels, so comparing them would always report a change.
        if (now.text != was.text || (now.text && !(now == was))) return true;
    }
    return false;
}

}  // namespace

// The reference is to a member that the next call overwrites.
const TextCellGrid& TextComposer::compose(const Screen& screen, const machine::TextLog& log, TextCharset charset) {
    PixelRows pixel_rows;  // erased rows to work out again
    TextRows rows;         // cell rows whose text is placed again
    const bool whole = !composed_ || charset != charset_;
    std::vector<int> now_rows = text_rows_of(log.records());
    if (whole) {
        std::memcpy(screen_.data(), screen.data(), Screen::SIZE_BYTES);
        records_.assign(log.records().begin(), log.records().end());
        pixel_rows.set();
        rows.set();
    } else {
        PixelRows screen_changed;
        take_screen_changes(screen, screen_changed);
        take_record_changes(log, now_rows, screen_changed, rows, pixel_rows);
        pixel_rows |= screen_changed;
    }
    // Only now, since take_record_changes needs the last frame's rows to mark where text stood.
    record_rows_ = now_rows;
    for (int y = 0; y < Screen::HEIGHT; ++y) {
        if (!pixel_rows[static_cast<std::size_t>(y)]) continue;
        // Kept before the reset, to compare with once text is placed again. A whole redo has
        // nothing to compare.
        if (!whole) std::memcpy(erased_before_.data() + y * ROW_BYTES, erased_.row(y), ROW_BYTES);
        erased_.reset_row(screen, y);
    }
    for (int row = 0; row < TextCellGrid::ROWS; ++row) {
        if (!rows[static_cast<std::size_t>(row)]) continue;
        // Placing does not have to remove old text: a record that went leaves blanks here.
        for (int column = 0; column < TextCellGrid::COLUMNS; ++column) text_.at(row, column) = TextCell{};
    }
    place_records(screen, log.records(), record_rows_, charset, rows, pixel_rows, text_, erased_);

    redone_.reset();
    if (whole) {
        redone_.set();
    } else {
        for (int y = 0; y < Screen::HEIGHT; ++y) {
            // Compared after placing, so a row that ends up with the same pixels redoes no cells.
            if (pixel_rows[static_cast<std::size_t>(y)] &&
                std::memcmp(erased_before_.data() + y * ROW_BYTES, erased_.row(y), ROW_BYTES) != 0) {
                mark_cell_rows_reading(y, redone_);
            }
        }
        // cells_ still holds the last frame here, as compose_row has yet to run.
        for (int row = 0; row < TextCellGrid::ROWS; ++row) {
            if (rows[static_cast<std::size_t>(row)] && text_differs(text_, cells_, row)) {
                redone_.set(static_cast<std::size_t>(row));
            }
        }
    }
    for (int row = 0; row < TextCellGrid::ROWS; ++row) {
        if (redone_[static_cast<std::size_t>(row)]) compose_row(erased_, text_, row, charset, memo_, cells_);
    }
    charset_ = charset;
    composed_ = true;
    return cells_;
}

void TextComposer::take_screen_changes(const Screen& screen, PixelRows& changed) {
    for (int y = 0; y < Screen::HEIGHT; ++y) {
        std::uint8_t* kept = screen_.data() + y * ROW_BYTES;
        if (std::memcmp(kept, screen.row(y), ROW_BYTES) == 0) continue;
        std::memcpy(kept, screen.row(y), ROW_BYTES);
        changed.set(static_cast<std::size_t>(y));
    }
}

void TextComposer::take_record_changes(const machine::TextLog& log, const std::vector<int>& now_rows,
                                       const PixelRows& screen_changed, TextRows& rows, PixelRows& pixel_rows) {
    // The log only drops records and adds new ones after the rest, so the
    // records of both frames are matched in order; what is left over came or went.
    const auto& now = log.records();
    std::size_t was = 0;
    std::size_t is = 0;
    bool changed = false;
    while (is < now.size() || was < records_.size()) {
        // With A, B, C before and B, C, D now, A matches nothing and is taken as gone, B and C
        // pair up, and D is left over as new.
        if (is < now.size() && was < records_.size() && places_alike(records_[was], now[is])) {
            const RecordSpan span = record_span(now[is], now_rows[is]);
            if (record_rows_[was] != now_rows[is]) {
                // Moved with its column: both rows are placed again.
                mark(record_span(records_[was], record_rows_[was]), rows, pixel_rows);
                mark(span, rows, pixel_rows);
            } else if (touches(screen_changed, span)) {
                // The record stays, but changed pixels under it can alter whether its glyphs still
                // stand, so its whole span is placed again.
                mark(span, rows, pixel_rows);
            }
            ++was;
            ++is;
        } else if (was < records_.size()) {
            mark(record_span(records_[was], record_rows_[was]), rows, pixel_rows);
            ++was;
            changed = true;
        } else {
            mark(record_span(now[is], now_rows[is]), rows, pixel_rows);
            ++is;
            changed = true;
        }
    }
    // Without a change every record was paired, so the kept list has the same length and order and
    // still lines up with the new rows.
    if (changed) records_.assign(now.begin(), now.end());
}

}  // namespace frontends
