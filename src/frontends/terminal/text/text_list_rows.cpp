#include "frontends/terminal/text/text_list_rows.h"

#include <algorithm>
#include <numeric>

#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

constexpr int CELL = 8;
// Lines further apart than two rows and less than three drift against the
// rows; any other distance keeps its rows evenly apart.
constexpr int FEWEST_DRIFTING_PIXELS = 2 * CELL + 1;
constexpr int MOST_DRIFTING_PIXELS = 3 * CELL - 1;

int floor_div8(int v) { return v >= 0 ? v / CELL : -((-v + CELL - 1) / CELL); }

}  // namespace

int main_text_row(const machine::TextRecord& record) {
    const int top = std::max<int>(record.y, 0);
    const int bottom = std::min(record.bottom(), Screen::HEIGHT - 1);
    int best = floor_div8(top);
    int best_rows = -1;
    for (int row = floor_div8(top); row <= floor_div8(bottom); ++row) {
        const int rows = std::min(bottom, row * CELL + CELL - 1) - std::max(top, row * CELL) + 1;
        if (rows > best_rows) {
            best = row;
            best_rows = rows;
        }
    }
    return best;
}

std::vector<int> text_rows_of(const std::deque<machine::TextRecord>& records) {
    std::vector<int> rows(records.size());
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Column by column (font and left edge), top to bottom.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const machine::TextRecord& ra = records[a];
        const machine::TextRecord& rb = records[b];
        if (ra.font_id != rb.font_id) return ra.font_id < rb.font_id;
        if (ra.x != rb.x) return ra.x < rb.x;
        if (ra.y != rb.y) return ra.y < rb.y;
        return a < b;
    });
    const machine::TextRecord* previous = nullptr;
    int previous_row = 0;
    int previous_pitch = 0;  // from the entry before the previous one; 0: none in this column
    for (std::size_t index : order) {
        const machine::TextRecord& record = records[index];
        int row = main_text_row(record);
        const bool same_column = previous != nullptr && previous->font_id == record.font_id && previous->x == record.x;
        const int pitch = same_column ? record.y - previous->y : 0;
        if (same_column && pitch == 0) {
            rows[index] = previous_row;
            continue;
        }
        // A menu's entries: three or more a drifting distance apart, evenly
        // (two lines of a message with an empty one between are not).
        const bool entries =
            pitch >= FEWEST_DRIFTING_PIXELS && pitch <= MOST_DRIFTING_PIXELS && pitch == previous_pitch;
        if (entries) {
            // Two rows below the entry before, where the record's pixels reach that row.
            const int closer = previous_row + 2;
            if (closer < row && closer * CELL + CELL - 1 >= record.y) row = closer;
        }
        rows[index] = row;
        previous = &record;
        previous_row = row;
        previous_pitch = pitch;
    }
    return rows;
}

}  // namespace frontends
