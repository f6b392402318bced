#pragma once
// The cell row each text record's characters go on. A record goes on the
// row that holds most of its pixel rows; but the entries of a menu, a column
// of strings in one font a line apart (17 pixels for the 10 x 11 font), would
// so drift a row every eight entries, two blank rows standing between two of
// them where the others have one. Down such a column an entry goes at most
// two rows below the one before it, on a row its pixels still reach.

#include <deque>
#include <vector>

#include "machine/text_log.h"

namespace frontends {

// The row holding most of the record's pixel rows (the upper of two equal).
int main_text_row(const machine::TextRecord& record);

// The row of each record, in the order of `records`.
std::vector<int> text_rows_of(const std::deque<machine::TextRecord>& records);

}  // namespace frontends
