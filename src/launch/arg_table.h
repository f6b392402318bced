#pragma once
// The words of the chosen command, shared by the batch writer and the
// parameter substitution.

namespace launch {

inline constexpr int MAX_WORDS = 10;
inline constexpr int ARG_TABLE_SIZE = 12;

struct ArgTable {
    // Entries 0 to count - 1 are in use; every other entry is nullptr.
    char* entries[ARG_TABLE_SIZE] = {};
    int count = 0;
};

const ArgTable& arg_table();

// Cuts `text` in place into at most MAX_WORDS words (the last one keeps the
// rest of the text) and appends the application-key code when one is pending.
// Returns the number of entries filled.
int split_words(char* text);

void reset_launch_module_state();

}  // namespace launch
