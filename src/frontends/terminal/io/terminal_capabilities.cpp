/*
 * Settles how to draw in two rounds, environment first and terminal second. judge_environment
 * either fixes a method or leaves it open with hints on what to ask; capability_queries turns that
 * verdict into bytes to send, and choose_method combines the same verdict with the parsed answers.
 * Nothing is kept between calls, so the caller carries the verdict from one step to the next.
 */
#include "frontends/terminal/io/terminal_capabilities.h"

#include <cstdlib>

namespace frontends {
namespace {

// Unset and empty variables look the same to callers. The view points into the string the lookup
// returned, which must outlive it.
std::string_view value_of(const EnvironmentLookup& getenv, const char* name) {
    const char* value = getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

constexpr char KITTY_QUERY[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr char KEYBOARD_QUERY[] = "\x1b[?u";
constexpr char GRAPHICS_SIZE_QUERY[] = "\x1b[?2;1;0S";
constexpr char DEVICE_ATTRIBUTES_QUERY[] = "\x1b[c";

bool utf8_locale(const EnvironmentLookup& getenv) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string_view value = value_of(getenv, name);
        // The first non-empty variable decides alone: LC_ALL=C gives false even when LANG is
        // en_US.UTF-8.
        if (value.empty()) continue;
        std::string upper;
        for (char c : value) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return contains(upper, "UTF-8") || contains(upper, "UTF8");
    }
    return false;
}

}  // namespace

std::string_view draw_method_name(DrawMethod method) {
    switch (method) {
        case DrawMethod::kitty: return "kitty";
        case DrawMethod::sixel: return "sixel";
        case DrawMethod::sextant: return "sextant";
        case DrawMethod::braille: return "braille";
        case DrawMethod::text: return "text";
        case DrawMethod::ascii: return "ascii";
    }
    return "text";
}

// An empty or unknown name matches nothing, so an unset or misspelt variable falls through to
// detection.
std::optional<DrawMethod> draw_method_for_name(std::string_view name) {
    for (DrawMethod m : {DrawMethod::kitty, DrawMethod::sixel, DrawMethod::sextant, DrawMethod::braille,
                         DrawMethod::text, DrawMethod::ascii}) {
        if (draw_method_name(m) == name) return m;
    }
    return std::nullopt;
}

EnvironmentVerdict judge_environment(const EnvironmentLookup& getenv, std::optional<DrawMethod> chosen) {
    EnvironmentVerdict verdict;
    const std::string_view term = value_of(getenv, "TERM");
    const std::string_view program = value_of(getenv, "TERM_PROGRAM");
    verdict.in_tmux = !value_of(getenv, "TMUX").empty();

    const bool unicode = utf8_locale(getenv) && term != "linux" && term != "dumb";
    // Set before any early return, because choose_method falls back on it when neither image
    // protocol is confirmed.
    verdict.cell_method = unicode ? DrawMethod::text : DrawMethod::ascii;

    if (!chosen) chosen = draw_method_for_name(value_of(getenv, "QUOLEX_TERMINAL_METHOD"));
    if (chosen) {
        verdict.method = chosen;
        verdict.named = true;
        // The keyboard protocol is still worth asking for.
        return verdict;
    }
    if (term == "linux" || term == "dumb") {
        verdict.method = verdict.cell_method;
        return verdict;
    }
    const bool kitty_like = term == "xterm-kitty" || !value_of(getenv, "KITTY_WINDOW_ID").empty() ||
                            program == "WezTerm" || program == "ghostty" || term == "xterm-ghostty";
    // Inside tmux these variables don't settle it, so kitty is asked instead of assumed.
    if (kitty_like && !verdict.in_tmux) {
        verdict.method = DrawMethod::kitty;
        return verdict;
    }
    // Everyone else is asked; kitty's query only where it may be answered.
    verdict.ask_kitty = kitty_like || contains(term, "kitty") || program == "Konsole" ||
                        !value_of(getenv, "KONSOLE_VERSION").empty() || verdict.in_tmux;
    return verdict;
}

std::string capability_queries(const EnvironmentVerdict& verdict) {
    std::string queries;
    // Only this query is wrapped for the outer terminal; tmux receives the others directly.
    if (verdict.ask_kitty) queries += verdict.in_tmux ? tmux_passthrough(KITTY_QUERY) : std::string(KITTY_QUERY);
    queries += KEYBOARD_QUERY;
    // An undecided method may still become sixel, so the size is requested then too.
    if (!verdict.method || *verdict.method == DrawMethod::sixel) queries += GRAPHICS_SIZE_QUERY;
    queries += DEVICE_ATTRIBUTES_QUERY;
    return queries;
}

DrawMethod choose_method(const EnvironmentVerdict& verdict, const QueryAnswers& answers) {
    // A settled method wins over any answer; otherwise kitty is preferred to sixel.
    if (verdict.method) return *verdict.method;
    if (answers.kitty_graphics) return DrawMethod::kitty;
    if (answers.sixel) return DrawMethod::sixel;
    return verdict.cell_method;
}

std::string tmux_passthrough(std::string_view sequence) {
    std::string wrapped = "\x1bPtmux;";
    for (char c : sequence) {
        if (c == '\x1b') wrapped += '\x1b';
        wrapped += c;
    }
    wrapped += "\x1b\\";
    return wrapped;
}

}  // namespace frontends
