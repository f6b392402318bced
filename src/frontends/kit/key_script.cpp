/*
 * Turns the text of a key script into a list of tokens to be played later; nothing is carried out
 * here. parse_key_script splits the text at white space, expands quoted text into one key token
 * per character and gives each other word to parse_word, which tries the token forms in a fixed
 * order. The first bad token ends the parse with an error that quotes it, and the tokens gathered
 * so far are dropped.
 */
#include "frontends/kit/key_script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "frontends/kit/key_names.h"

namespace frontends {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// substr cuts the length down to what is there, so a text shorter than the prefix simply compares
// unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Only the text is lowered, so the suffix must be given in lower case.
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return false;
    }
    return true;
}

KeyToken key_token(std::uint16_t code) {
    KeyToken token;
    token.kind = KeyTokenKind::key;
    token.key_code = code;
    return token;
}

KeyToken plain_token(KeyTokenKind kind) {
    KeyToken token;
    token.kind = kind;
    return token;
}

std::optional<std::uint16_t> parse_hex_code(std::string_view digits) {
    // Four hex digits are at most FFFFh, so the narrowing cast at the end loses nothing.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    unsigned value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops quietly at the first character that is no hex digit; comparing end refuses
    // "1G", which would otherwise be read as 1.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// Decimal seconds: digits, optionally a point and more digits (".5" and "2." too).
std::optional<double> parse_seconds(std::string_view text) {
    // The first pass only checks the form, so the second can take each character other than the
    // point as a digit.
    bool seen_digit = false;
    bool seen_point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            seen_digit = true;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses an empty text and a lone point, neither of which has a digit, and anything longer
    // than 12 characters, the point included.
    if (!seen_digit || text.size() > 12) return std::nullopt;
    double whole = 0.0;
    double scale = 1.0;
    bool after_point = false;
    for (char c : text) {
        if (c == '.') {
            after_point = true;
            continue;
        }
        if (after_point) {
            // For "12.25" the whole part reaches 12, then scale becomes 0.1 and 0.01, adding 0.2
            // and 0.05.
            scale /= 10.0;
            whole += scale * (c - '0');
        } else {
            whole = whole * 10.0 + (c - '0');
        }
    }
    return whole;
}

machine::HostError refusal(std::string_view token, std::string_view expected) {
    std::string message = "key script: bad token \"";
    message.append(token);
    message += "\": ";
    message.append(expected);
    return machine::HostError{message};
}

// One unquoted token, or an error message naming it.
machine::Expected<KeyToken> parse_word(std::string_view word) {
    // Single characters are settled here, so a lone digit or letter is always a key to type.
    if (word.size() == 1) {
        if (auto code = key_code_for_char(word[0])) return key_token(*code);
        return refusal(word, "no key types that character");
    }
    // Names match in any case, but the word forms below, apart from 0x, must be written in lower
    // case.
    if (auto code = key_code_for_name(word)) return key_token(*code);
    if (starts_with(word, "0x") || starts_with(word, "0X")) {
        if (auto code = parse_hex_code(word.substr(2))) return key_token(*code);
        return refusal(word, "a key code takes 1 to 4 hex digits after 0x");
    }
    if (starts_with(word, "wait:")) {
        // A well-formed but too long wait is caught first, so that it gets its own message; text
        // that is no number at all falls through to the refusal below.
        if (auto seconds = parse_seconds(word.substr(5)); seconds && *seconds > MAX_WAIT_SECONDS) {
            return refusal(word, "wait: takes at most 86400 seconds (a day)");
        } else if (seconds) {
            KeyToken token = plain_token(KeyTokenKind::wait);
            token.wait_seconds = *seconds;
            return token;
        }
        return refusal(word, "wait: takes decimal seconds, such as wait:2 or wait:0.5");
    }
    if (starts_with(word, "shot:")) {
        std::string_view file = word.substr(5);
        if (is_screenshot_file_name(file)) {
            KeyToken token = plain_token(KeyTokenKind::shot);
            token.file = std::string(file);
            return token;
        }
        return refusal(word, "shot: takes a file name ending in .pbm or .png");
    }
    // The exact words come before the general hold: test, which would otherwise refuse them too;
    // what reaches that test is, for example, hold:shift.
    if (word == "hold:ctrl") return plain_token(KeyTokenKind::hold_ctrl);
    if (word == "hold:alt") return plain_token(KeyTokenKind::hold_alt);
    if (word == "release") return plain_token(KeyTokenKind::release);
    if (starts_with(word, "hold:")) {
        return refusal(word, "hold: takes ctrl or alt");
    }
    return refusal(word,
                   "expected a key name (Enter, Esc, F1, App0 ...), one character, \"text\", "
                   "0xCODE, wait:SECONDS, shot:FILE, hold:ctrl, hold:alt or release");
}

}  // namespace

bool is_screenshot_file_name(std::string_view file) {
    // More than four characters means that something stands before the extension: "a.PNG" passes,
    // ".png" does not.
    return file.size() > 4 && (ends_with_ignoring_case(file, ".pbm") || ends_with_ignoring_case(file, ".png"));
}

machine::Expected<KeyScript> parse_key_script(std::string_view text) {
    KeyScript script;
    std::size_t at = 0;
    while (at < text.size()) {
        if (is_blank(text[at])) {
            ++at;
            continue;
        }
        if (text[at] == '"') {
            // The next quote always closes the text, as there is no escape, so quoted text cannot
            // contain a quote.
            std::size_t close = text.find('"', at + 1);
            if (close == std::string_view::npos) {
                return refusal(text.substr(at), "quoted text needs a closing \"");
            }
            if (close + 1 < text.size() && !is_blank(text[close + 1])) {
                // Runs on to the next blank so that the message shows the whole of a token such as
                // "ab"c.
                std::size_t end = close + 1;
                while (end < text.size() && !is_blank(text[end])) ++end;
                return refusal(text.substr(at, end - at), "quoted text must be followed by white space");
            }
            // The second argument is a length: with quotes at 0 and 3 it is 2, the characters
            // between them. An empty pair of quotes adds no token.
            std::string_view quoted = text.substr(at + 1, close - at - 1);
            for (char c : quoted) {
                // Blanks inside the quotes are characters like the others: a space becomes a key,
                // while a tab or a line break has no key here and is refused.
                auto code = key_code_for_char(c);
                if (!code) {
                    return refusal(text.substr(at, close - at + 1), "it holds a character no key types");
                }
                script.tokens.push_back(key_token(*code));
            }
            at = close + 1;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !is_blank(text[end])) ++end;
        // Only white space ends a word, so a file name after shot: cannot contain a blank, and a
        // quote further on in a word is an ordinary character.
        std::string_view word = text.substr(at, end - at);
        machine::Expected<KeyToken> token = parse_word(word);
        if (!token.ok()) return machine::HostError{token.error()};
        script.tokens.push_back(std::move(token.value()));
        at = end;
    }
    return script;
}

}  // namespace frontends
