#pragma once
// Key scripts: what a user would type, written as a line of tokens, taken
// in order whenever the program waits for input (see headless_frontend.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/expected.h"

namespace frontends {

enum class KeyTokenKind {
    key,        // push `key_code` into the keyboard buffer
    wait,       // no key for `wait_seconds` of virtual time
    shot,       // write a screenshot to `file`
    hold_ctrl,  // set the Ctrl bit of the keyboard status byte
    hold_alt,   // set the Alt bit
    release,    // clear both
};

// A longer wait would look like a hang: a day of virtual time at most.
inline constexpr double MAX_WAIT_SECONDS = 86400.0;

// The largest key script read from a file or standard input.
inline constexpr std::size_t MAX_KEY_SCRIPT_BYTES = 1024 * 1024;

struct KeyToken {
    KeyTokenKind kind = KeyTokenKind::key;
    std::uint16_t key_code = 0;
    double wait_seconds = 0.0;
    std::string file;

    bool operator==(const KeyToken&) const = default;
};

struct KeyScript {
    std::vector<KeyToken> tokens;
};

// Tokens are separated by white space; "quoted text" may hold white space
// and types each of its characters. A refusal names the token and what was
// expected.
machine::Expected<KeyScript> parse_key_script(std::string_view text);

// True for a file name whose extension a screenshot can be written as
// (.pbm or .png, any case).
bool is_screenshot_file_name(std::string_view file);

}  // namespace frontends
