/*
 * Checks, with no terminal involved, how environment variables and a terminal's answers lead to a
 * drawing method. The environment is judged first, its verdict shapes the queries, and the same
 * verdict is then joined with the parsed answers for the final choice.
 */
#include "frontends/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace frontends {
namespace {

struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    // A row with {} here gives the defaults, so its method has to come from the environment alone.
    QueryAnswers answers;
    DrawMethod method = DrawMethod::braille;
    bool asks_kitty = false;
    const char* what = "";
};

TEST(TerminalCapabilities, EnvironmentAndAnswersChooseTheMethod) {
    const EnvironmentCase cases[] = {
        {{{"TERM", "xterm-kitty"}}, {}, DrawMethod::kitty, false, "kitty by TERM"},
        {{{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "1"}}, {}, DrawMethod::kitty, false, "kitty by window id"},
        {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, {}, DrawMethod::kitty, false, "WezTerm"},
        {{{"TERM", "linux"}}, {}, DrawMethod::braille, false, "Linux console"},
        {{{"TERM", "xterm-256color"}}, {false, true, true}, DrawMethod::sixel, false, "sixel by device attributes"},
        {{{"TERM", "xterm-256color"}}, {false, false, true}, DrawMethod::braille, false, "plain xterm"},
        {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7600"}}, {}, DrawMethod::sextant, false, "VTE draws sextants"},
        {{{"TERM", "foot"}}, {false, true, true}, DrawMethod::sixel, false, "foot"},
        {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux,1,0"}, {"KITTY_WINDOW_ID", "3"}}, {true, false, true},
         DrawMethod::kitty, true, "kitty outside tmux, asked through it"},
        {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux,1,0"}}, {false, false, true}, DrawMethod::braille, true, "tmux alone"},
        {{{"TERM", "xterm-kitty"}, {"QUOLEX_TERMINAL_METHOD", "braille"}}, {}, DrawMethod::braille, false, "override"},
    };
    for (const EnvironmentCase& c : cases) {
        // Stands in for getenv: an unset variable gives a null pointer, not an empty string. The
        // pointers stay valid because the table outlives the verdict.
        const EnvironmentVerdict verdict = judge_environment([&](const char* name) -> const char* {
            auto at = c.variables.find(name);
            return at == c.variables.end() ? nullptr : at->second.c_str();
        });
        EXPECT_EQ(verdict.ask_kitty, c.asks_kitty) << c.what;
        EXPECT_EQ(choose_method(verdict, c.answers), c.method) << c.what;
    }
}

TEST(TerminalCapabilities, QueriesEndWithDeviceAttributes) {
    EnvironmentVerdict verdict;
    verdict.ask_kitty = true;
    const std::string plain = capability_queries(verdict);
    EXPECT_EQ(plain, "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c");
    verdict.in_tmux = true;
    EXPECT_EQ(capability_queries(verdict), "\x1bPtmux;\x1b\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\x1b\\\x1b\\\x1b[c");
}

TEST(TerminalCapabilities, AnswersAreRead) {
    QueryAnswers a = parse_query_answers("\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c");
    EXPECT_TRUE(a.kitty_graphics);
    EXPECT_TRUE(a.sixel);
    EXPECT_TRUE(a.device_attributes);
    // Attributes count as whole numbers: neither the class 64 nor any later entry is a 4, so there
    // is no sixel.
    a = parse_query_answers("\x1b[?64;1;2;6;9;15;18;21;22c");
    EXPECT_FALSE(a.sixel);
    EXPECT_TRUE(a.device_attributes);
    a = parse_query_answers("\x1b[?4;2c");  // the class is not an attribute
    EXPECT_FALSE(a.sixel);
    // An error after the image id is a refusal, and attributes without their final c are an
    // unfinished answer.
    a = parse_query_answers("\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62");
    EXPECT_FALSE(a.kitty_graphics);
    EXPECT_FALSE(a.device_attributes);
}

}  // namespace
}  // namespace frontends
