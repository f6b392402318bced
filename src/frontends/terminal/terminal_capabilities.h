#pragma once
// How a terminal can show the palmtop's screen, found from its environment
// variables and, where those do not settle it, from its answers to queries.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace frontends {

enum class DrawMethod {
    kitty,    // the kitty graphics protocol
    sixel,
    sextant,  // Unicode sextant cells, 2 x 3 pixels each
    braille,  // braille cells, 2 x 4 pixels each
};

std::string_view draw_method_name(DrawMethod method);
std::optional<DrawMethod> draw_method_for_name(std::string_view name);

// Reads an environment variable; nullptr when unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

struct EnvironmentVerdict {
    std::optional<DrawMethod> method;  // settled without asking the terminal
    DrawMethod cell_method = DrawMethod::braille;  // the cells to use without images
    bool ask_kitty = false;   // worth sending the kitty graphics query
    bool in_tmux = false;     // queries and images go through tmux's passthrough
};

// QUOLEX_TERMINAL_METHOD (kitty, sixel, sextant, braille) chooses outright;
// otherwise TERM, TERM_PROGRAM, KITTY_WINDOW_ID, VTE_VERSION and TMUX decide
// what is known and what to ask.
EnvironmentVerdict judge_environment(const EnvironmentLookup& getenv);

// The queries to send: kitty's (when asked for) and then the primary device
// attributes, last, whose answer every terminal gives and so ends the wait.
std::string capability_queries(const EnvironmentVerdict& verdict);

struct QueryAnswers {
    bool kitty_graphics = false;  // kitty answered its query with OK
    bool sixel = false;           // device attributes list 4
    bool device_attributes = false;  // the last answer came: stop waiting
};
QueryAnswers parse_query_answers(std::string_view bytes);

DrawMethod choose_method(const EnvironmentVerdict& verdict, const QueryAnswers& answers);

// Wraps an escape sequence so that tmux hands it to the terminal outside.
std::string tmux_passthrough(std::string_view sequence);

}  // namespace frontends
