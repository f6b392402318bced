#pragma once
// One cell row of the text method: the text placed on it, and every other
// cell drawn from its 8 x 8 block of the erased pixels, which with the pixels
// just around it (the row above and below, the columns beside) gives its
// character.

#include "frontends/terminal/glyph_memo.h"
#include "frontends/terminal/text_placement.h"
#include "frontends/terminal/text_screen.h"

namespace frontends {

// Row `row` of `cells` from row `row` of `text` (its text cells) and `erased`.
void compose_row(const ErasedPixels& erased, const TextScreen& text, int row, TextCharset charset, GlyphMemo& memo,
                 TextScreen& cells);

}  // namespace frontends
