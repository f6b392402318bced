/*
 * Follows the choice of a drawing method through its steps: the environment gives a verdict, the
 * verdict decides which queries go out, and the answers settle what the verdict left open. The
 * table test makes up its answers by hand, while the last two tests get theirs from raw bytes
 * through answers_to. Variables and answers are both passed in, so no real terminal or environment
 * takes part.
 */
#include "frontends/terminal/io/terminal_capabilities.h"

#include "frontends/terminal/io/probe_answers.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace frontends {
namespace {

// One environment with the answers a terminal gave in it, and the verdict and method expected from
// them. `chosen` comes last so that rows without a command-line option can leave it out.
struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    QueryAnswers answers;
    DrawMethod method = DrawMethod::text;
    bool asks_kitty = false;
    const char* what = "";
    std::optional<DrawMethod> chosen = std::nullopt;  // --terminal-method
};

// Device attributes are set in all three, as for a terminal that has answered the last query. This
// one found nothing else, which leaves text or ASCII.
constexpr QueryAnswers NOTHING_ANSWERED{.device_attributes = true};
constexpr QueryAnswers SIXEL{.sixel = true, .device_attributes = true};
constexpr QueryAnswers KITTY{.kitty_graphics = true, .device_attributes = true};

TEST(TerminalCapabilities, EnvironmentAndAnswersChooseTheMethod) {
    const std::pair<std::string, std::string> utf8{"LANG", "en_GB.UTF-8"};
    // Some rows set two sources against each other: the option wins over the variable, the
    // variable over TERM, and LC_ALL over LANG. Rows with empty answers show what the environment
    // settles alone.
    const EnvironmentCase cases[] = {
        {{{"TERM", "xterm-kitty"}, utf8}, {}, DrawMethod::kitty, false, "kitty by TERM"},
        {{{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "1"}}, {}, DrawMethod::kitty, false, "kitty by window id"},
        {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, {}, DrawMethod::kitty, false, "WezTerm"},
        {{{"TERM", "linux"}, utf8}, {}, DrawMethod::ascii, false, "Linux console"},
        {{{"TERM", "xterm-256color"}, utf8}, SIXEL, DrawMethod::sixel, false, "sixel by device attributes"},
        {{{"TERM", "xterm-256color"}, utf8}, NOTHING_ANSWERED, DrawMethod::text, false, "plain xterm"},
        {{{"TERM", "xterm-256color"}, {"LC_ALL", "C.utf8"}}, NOTHING_ANSWERED, DrawMethod::text, false, "LC_ALL"},
        {{{"TERM", "xterm-256color"}, {"LANG", "C"}}, NOTHING_ANSWERED, DrawMethod::ascii, false, "not UTF-8"},
        {{{"TERM", "xterm-256color"}, {"LC_ALL", "C"}, utf8},
         NOTHING_ANSWERED,
         DrawMethod::ascii,
         false,
         "LC_ALL before LANG"},
        {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7600"}, utf8}, {}, DrawMethod::text, false, "VTE"},
        {{{"TERM", "foot"}, utf8}, SIXEL, DrawMethod::sixel, false, "foot"},
        {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux,1,0"}, {"KITTY_WINDOW_ID", "3"}},
         KITTY,
         DrawMethod::kitty,
         true,
         "kitty outside tmux, asked through it"},
        {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux,1,0"}, utf8}, NOTHING_ANSWERED, DrawMethod::text, true, "tmux alone"},
        {{{"TERM", "xterm-kitty"}, {"QUOLEX_TERMINAL_METHOD", "braille"}}, {}, DrawMethod::braille, false, "variable"},
        {{{"TERM", "xterm-256color"}}, SIXEL, DrawMethod::sextant, false, "the option", DrawMethod::sextant},
        {{{"TERM", "xterm-kitty"}, {"QUOLEX_TERMINAL_METHOD", "braille"}},
         {},
         DrawMethod::ascii,
         false,
         "the option before the variable",
         DrawMethod::ascii},
    };
    for (const EnvironmentCase& c : cases) {
        // Stands in for getenv: null for a variable that is not set. The pointer refers into
        // c.variables, which outlives the call.
        const EnvironmentVerdict verdict = judge_environment(
            [&](const char* name) -> const char* {
                auto at = c.variables.find(name);
                return at == c.variables.end() ? nullptr : at->second.c_str();
            },
            c.chosen);
        EXPECT_EQ(verdict.ask_kitty, c.asks_kitty) << c.what;
        EXPECT_EQ(choose_method(verdict, c.answers), c.method) << c.what;
    }
}

// Terminals answer queries in order, and practically all of them answer the device attributes.
// With that query last, its answer also tells that no earlier one is still to come.
TEST(TerminalCapabilities, QueriesEndWithDeviceAttributes) {
    EnvironmentVerdict verdict;
    verdict.ask_kitty = true;
    const std::string plain = capability_queries(verdict);
    EXPECT_EQ(plain, "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?u\x1b[?2;1;0S\x1b[c");
    // For tmux to pass the graphics query on, it is wrapped in a string of its own with each inner
    // ESC doubled. The other queries stay unwrapped and are answered by tmux itself.
    verdict.in_tmux = true;
    EXPECT_EQ(capability_queries(verdict),
              "\x1bPtmux;\x1b\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\x1b\\\x1b\\\x1b[?u\x1b[?2;1;0S\x1b[c");
    // A method settled beforehand needs no graphics size, but keys are still asked about.
    verdict = EnvironmentVerdict{};
    verdict.method = DrawMethod::text;
    EXPECT_EQ(capability_queries(verdict), "\x1b[?u\x1b[c");
}

TEST(TerminalCapabilities, KeyboardProtocolAndLargestGraphicAreRead) {
    // Keyboard flags of 0 still count as support, since a terminal without the protocol would not
    // reply. In 62;4 the first number is the class and 4 stands for sixel.
    QueryAnswers a = answers_to("\x1b[?0u\x1b[?2;0;1000;800S\x1b[?62;4c");
    EXPECT_TRUE(a.kitty_keyboard);
    EXPECT_EQ(a.max_graphic_width, 1000);
    EXPECT_EQ(a.max_graphic_height, 800);
    EXPECT_TRUE(a.sixel);
    // An error status (3) or another item (1, colours) says no size.
    a = answers_to("\x1b[?2;3;0S\x1b[?1;0;256S\x1b[?62c");
    EXPECT_FALSE(a.kitty_keyboard);
    EXPECT_EQ(a.max_graphic_width, 0);
    EXPECT_EQ(a.max_graphic_height, 0);
}

TEST(TerminalCapabilities, AnswersAreRead) {
    QueryAnswers a = answers_to("\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c");
    EXPECT_TRUE(a.kitty_graphics);
    EXPECT_TRUE(a.sixel);
    EXPECT_TRUE(a.device_attributes);
    // The only digit 4 here belongs to the class, 64, so numbers have to be compared whole.
    a = answers_to("\x1b[?64;1;2;6;9;15;18;21;22c");
    EXPECT_FALSE(a.sixel);
    EXPECT_TRUE(a.device_attributes);
    a = answers_to("\x1b[?4;2c");  // the class is not an attribute
    EXPECT_FALSE(a.sixel);
    // The kitty reply is a refusal, and the device attributes lack their final c, so they never
    // become a reply.
    a = answers_to("\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62");
    EXPECT_FALSE(a.kitty_graphics);
    EXPECT_FALSE(a.device_attributes);
}

}  // namespace
}  // namespace frontends
