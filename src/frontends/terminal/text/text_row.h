#pragma once
// One cell row of the text method: the text placed on it, and every other
// cell drawn from its 8 x 8 block of the erased pixels, which with the pixels
// just around it (the row above and below, the columns beside) gives its
// character.

#include "frontends/terminal/text/block_character_cache.h"
#include "frontends/terminal/text/text_cell_grid.h"
#include "frontends/terminal/text/text_placement.h"

namespace frontends {

// Row `row` of `cells` from row `row` of `text` (its text cells) and `erased`.
void compose_row(const ErasedPixels& erased, const TextCellGrid& text, int row, TextCharset charset,
                 BlockCharacterCache& memo, TextCellGrid& cells);

}  // namespace frontends
