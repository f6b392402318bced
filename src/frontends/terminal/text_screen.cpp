#include "frontends/terminal/text_screen.h"

#include <memory>

#include "frontends/terminal/text_composer.h"

namespace frontends {

bool TextScreen::row_has_text(int row) const {
    for (int column = 0; column < COLUMNS; ++column) {
        if (at(row, column).text) return true;
    }
    return false;
}

TextScreen compose_text_screen(const machine::Screen& screen, const machine::TextLog& log, TextCharset charset) {
    // A composer's first frame works out every row; it is too large for the stack.
    const auto composer = std::make_unique<TextComposer>();
    return composer->compose(screen, log, charset);
}

}  // namespace frontends
