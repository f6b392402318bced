/*
 * Cuts the command into words and keeps them for later readers of arg_table(). The entries point
 * into the caller's text and into launch_state(), so both must outlive their use.
 */
#include "launch/arg_table.h"

#include "launch/launch_state.h"
#include "launch/text_chars.h"
#include "platform/program_state.h"

namespace launch {

namespace {

struct LaunchModuleState {
    ArgTable args = {};
};

LaunchModuleState module_state;

}  // namespace

const ArgTable& arg_table() { return module_state.args; }

int split_words(char* text) {
    ArgTable table;
    bool in_word = false;
    // Stops once the tenth word has begun, which leaves the rest of the text uncut behind it.
    for (char* p = text; p != nullptr && *p != '\0' && table.count < MAX_WORDS; ++p) {
        if (in_word) {
            if (is_space(*p)) {
                *p = '\0';
                in_word = false;
            }
        } else if (!is_space(*p)) {
            table.entries[table.count++] = p;
            in_word = true;
        }
    }
    char* code = launch_state().app_key_code;
    code[sizeof launch_state().app_key_code - 1] = '\0';
    // A leading space means no code is pending. Ten words and the code fill 11 of the 12 entries.
    if (code[0] != ' ') table.entries[table.count++] = code;
    module_state.args = table;
    return table.count;
}

void reset_launch_module_state() { module_state = LaunchModuleState{}; }
const platform::RegisteredReset registered_reset{reset_launch_module_state};

}  // namespace launch
