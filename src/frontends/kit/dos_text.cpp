#include "frontends/kit/dos_text.h"

namespace frontends {

namespace {

void put_and_wrap(DosTextCells& cells, std::uint8_t character) {
    const bool last_column = cells.cursor_column() >= DOS_TEXT_COLUMNS - 1;
    cells.put(character);
    if (last_column) {
        cells.carriage_return();
        cells.line_feed();
    }
}

}  // namespace

void write_dos_text(DosTextCells& cells, std::string_view text, LineFeed line_feed) {
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (byte) {
            case '\r': cells.carriage_return(); break;
            case '\n':
                if (line_feed == LineFeed::returns_carriage) cells.carriage_return();
                cells.line_feed();
                break;
            case '\b':
                if (cells.cursor_column() > 0) cells.back_space();
                break;
            case '\t':
                // Spaces up to the next multiple of eight (a tab in the last
                // stop wraps the line and stops there).
                do put_and_wrap(cells, ' ');
                while (cells.cursor_column() % 8 != 0);
                break;
            case '\a': break;
            default: put_and_wrap(cells, byte); break;
        }
    }
}

}  // namespace frontends
