#pragma once
// Finding a batch file that does not open under the name it was given:
// where the name points, then in each directory of PATH.

#include <cstddef>

namespace launch {

inline constexpr std::size_t BATCH_PATH_SIZE = 128;

// True when the file was found; `found` (BATCH_PATH_SIZE bytes) then holds
// its path. A name without a file-name part, or with wildcards, is never found.
bool find_batch_file(const char* name, char* found);

}  // namespace launch
