#pragma once
// How a terminal can show the palmtop's screen, found from its environment
// variables and, where those do not settle it, from its answers to queries.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace frontends {

enum class DrawMethod {
    kitty,  // the kitty graphics protocol
    sixel,
    sextant,  // Unicode sextant cells, 2 x 3 pixels each
    braille,  // braille cells, 2 x 4 pixels each
    text,     // 80 x 25 cells of 8 x 8 pixels, the program's text as text
    ascii,    // the same in ASCII characters and reverse video
};

std::string_view draw_method_name(DrawMethod method);
std::optional<DrawMethod> draw_method_for_name(std::string_view name);

// Reads an environment variable; nullptr when unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

struct EnvironmentVerdict {
    std::optional<DrawMethod> method;  // suggested without asking the terminal
    bool named = false;                // the method was chosen by name: it is drawn whatever the terminal's size
    DrawMethod cell_method = DrawMethod::text;  // the cells to use without images
    bool ask_kitty = false;                     // worth sending the kitty graphics query
    bool in_tmux = false;                       // queries and images go through tmux's passthrough
};

// `chosen` (from --terminal-method; auto when empty), else
// QUOLEX_TERMINAL_METHOD, chooses outright; otherwise TERM, TERM_PROGRAM,
// KITTY_WINDOW_ID, VTE_VERSION and TMUX decide what is known and what to
// ask. Without images the text method serves: in ASCII on the Linux console
// and where the locale (LC_ALL, LC_CTYPE, LANG) is not UTF-8.
EnvironmentVerdict judge_environment(const EnvironmentLookup& getenv, std::optional<DrawMethod> chosen = std::nullopt);

// The queries to send: kitty's graphics (when asked for), the kitty keyboard
// protocol's flags, xterm's largest sixel graphic, and then the primary
// device attributes, last, whose answer every terminal gives and so ends the wait.
std::string capability_queries(const EnvironmentVerdict& verdict);

struct QueryAnswers {
    bool kitty_graphics = false;  // kitty answered its query with OK
    bool sixel = false;           // device attributes list 4
    bool kitty_keyboard = false;  // the keyboard protocol's flags came (CSI ? flags u)
    int max_graphic_width = 0;    // XTSMGRAPHICS: the largest sixel image; 0 when not said (or absurd)
    int max_graphic_height = 0;
    bool device_attributes = false;  // the last answer came: stop waiting
};

DrawMethod choose_method(const EnvironmentVerdict& verdict, const QueryAnswers& answers);

// Wraps an escape sequence so that tmux hands it to the terminal outside.
std::string tmux_passthrough(std::string_view sequence);

}  // namespace frontends
