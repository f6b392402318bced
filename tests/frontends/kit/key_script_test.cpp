/*
 * Gives script text to parse_key_script and checks what comes back: tokens in script order, each
 * with its kind and whatever value that kind carries, or an error that names the bad token. The
 * table behind key_names is checked as well, by looking each of its names up again. The result
 * holds tokens only when parsing went well, so the tests that index tokens assert ok first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontends/kit/key_names.h"
#include "frontends/kit/key_script.h"

namespace frontends {
namespace {

// Four upper-case digits, so a failed comparison shows codes the way the tables write them. A
// 16-bit code needs four digits and the terminator, which fit the eight bytes.
std::string hex(std::uint16_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", code);
    return text;
}

// The high byte of a code is the key's scan code and the low byte its character: "a" is 0x1E61 and
// "A" 0x1E41, the same key with another character. Keys without a character have a zero low byte,
// as Up does with 0x4800.
struct KeyCase {
    const char* token;
    std::uint16_t code;
};

// Codes as the BIOS keyboard buffer holds them on a US keyboard.
const KeyCase KEY_CASES[] = {
    {"Enter", 0x1C0D},  {"Esc", 0x011B},    {"Space", 0x3920}, {"Tab", 0x0F09},    {"Backspace", 0x0E08},
    {"Up", 0x4800},     {"Down", 0x5000},   {"Left", 0x4B00},  {"Right", 0x4D00},  {"Home", 0x4700},
    {"End", 0x4F00},    {"PgUp", 0x4900},   {"PgDn", 0x5100},  {"Ins", 0x5200},    {"Del", 0x5300},
    {"F1", 0x3B00},     {"F2", 0x3C00},     {"F9", 0x4300},    {"F10", 0x4400},    {"CtrlC", 0x2E03},
    {"App0", 0xA400},   {"App1", 0xA800},   {"App3", 0xB000},  {"App7", 0xC000},   {"enter", 0x1C0D},
    {"a", 0x1E61},      {"A", 0x1E41},      {"q", 0x1071},     {"z", 0x2C7A},      {"m", 0x326D},
    {"&", 0x0826},      {"7", 0x0837},      {"1", 0x0231},     {"0", 0x0B30},      {"!", 0x0221},
    {"-", 0x0C2D},      {"+", 0x0D2B},      {"\\", 0x2B5C},    {"/", 0x352F},      {".", 0x342E},
    {";", 0x273B},      {":", 0x273A},      {"'", 0x2827},     {"~", 0x297E},      {"?", 0x353F},
    {"0x1C0D", 0x1C0D}, {"0xB300", 0xB300}, {"0x3", 0x0003},   {"0XFFFF", 0xFFFF},
};

TEST(KeyScriptParser, TokensGiveTheirKeyCodes) {
    for (const KeyCase& c : KEY_CASES) {
        machine::Expected<KeyScript> parse = parse_key_script(c.token);
        ASSERT_TRUE(parse.ok()) << c.token << ": " << parse.error();
        ASSERT_EQ(parse.value().tokens.size(), 1u) << c.token;
        EXPECT_EQ(parse.value().tokens[0].kind, KeyTokenKind::key) << c.token;
        EXPECT_EQ(hex(parse.value().tokens[0].key_code), hex(c.code)) << c.token;
    }
}

// Goes from the table to the lookup and back. If two entries shared a name but not a code, the
// lookup could match only one of them and the other would fail here.
TEST(KeyScriptParser, EveryNamedKeyIsFoundByItsName) {
    for (const KeyName& key : key_names()) {
        auto code = key_code_for_name(key.name);
        ASSERT_TRUE(code.has_value()) << key.name;
        EXPECT_EQ(*code, key.code) << key.name;
    }
    // Adding or removing a named key means changing this number too.
    EXPECT_EQ(key_names().size(), 34u);
}

TEST(KeyScriptParser, QuotedTextTypesEachCharacterSpacesIncluded) {
    machine::Expected<KeyScript> parse = parse_key_script("\"Hi &1\" Enter");
    ASSERT_TRUE(parse.ok()) << parse.error();
    // H, i, Space, & and 1 from inside the quotes, then the Enter key that follows them. The space
    // in the quotes is typed, the one after them only separates.
    const std::uint16_t expected[] = {0x2348, 0x1769, 0x3920, 0x0826, 0x0231, 0x1C0D};
    ASSERT_EQ(parse.value().tokens.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(hex(parse.value().tokens[i].key_code), hex(expected[i])) << "character " << i;
    }
}

TEST(KeyScriptParser, ActionTokensKeepTheirOrderAndArguments) {
    machine::Expected<KeyScript> parse =
        parse_key_script("  wait:1.5\thold:ctrl\n\nshot:a/b.PNG release hold:alt wait:2 wait:.25 Esc ");
    ASSERT_TRUE(parse.ok()) << parse.error();
    const auto& t = parse.value().tokens;
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].kind, KeyTokenKind::wait);
    EXPECT_DOUBLE_EQ(t[0].wait_seconds, 1.5);
    EXPECT_EQ(t[1].kind, KeyTokenKind::hold_ctrl);
    EXPECT_EQ(t[2].kind, KeyTokenKind::shot);
    // The name keeps its folder and its capitals, although the extension is matched in either
    // case.
    EXPECT_EQ(t[2].file, "a/b.PNG");
    EXPECT_EQ(t[3].kind, KeyTokenKind::release);
    EXPECT_EQ(t[4].kind, KeyTokenKind::hold_alt);
    EXPECT_DOUBLE_EQ(t[5].wait_seconds, 2.0);
    EXPECT_DOUBLE_EQ(t[6].wait_seconds, 0.25);
    EXPECT_EQ(t[7].key_code, 0x011B);
}

TEST(KeyScriptParser, EmptyScriptsHoldNoTokens) {
    // A pair of quotes with nothing between them is valid and types nothing, unlike the unclosed
    // quote that is refused below.
    for (const char* text : {"", "   ", "\n\t", "\"\""}) {
        machine::Expected<KeyScript> parse = parse_key_script(text);
        EXPECT_TRUE(parse.ok()) << "[" << text << "] " << parse.error();
        EXPECT_TRUE(parse.value().tokens.empty()) << "[" << text << "]";
    }
}

TEST(KeyScriptParser, BadTokensAreRefusedNamingTheToken) {
    struct BadCase {
        const char* script;
        const char* named;
    };
    // Several rows stand just past a limit: F11, App8, a fifth hex digit, half a second more than
    // a day. The last row looks for "caf" alone, so the message is free in how it shows the bytes
    // beyond ASCII.
    const BadCase cases[] = {
        {"Enter Entr", "Entr"},
        {"F11", "F11"},
        {"App8", "App8"},
        {"0x", "0x"},
        {"0x12345", "0x12345"},
        {"0xGG", "0xGG"},
        {"wait:", "wait:"},
        {"wait:-1", "wait:-1"},
        {"wait:1.2.3", "wait:1.2.3"},
        {"wait:abc", "wait:abc"},
        {"wait:86400.5", "wait:86400.5"},
        {"wait:999999999999", "wait:999999999999"},
        {"Esc wait:86401 Esc", "wait:86401"},
        {"shot:", "shot:"},
        {"shot:x.gif", "shot:x.gif"},
        {"hold:shift", "hold:shift"},
        {"\"abc", "\"abc"},
        {"\"ab\"c", "\"ab\"c"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"Esc \"caf\xC3\xA9\"", "caf"},
    };
    for (const BadCase& c : cases) {
        machine::Expected<KeyScript> parse = parse_key_script(c.script);
        EXPECT_FALSE(parse.ok()) << c.script;
        EXPECT_NE(parse.error().find(c.named), std::string::npos) << c.script << " -> " << parse.error();
    }
}

TEST(KeyScriptParser, WaitsUpToADayAreTaken) {
    machine::Expected<KeyScript> day = parse_key_script("wait:86400");
    ASSERT_TRUE(day.ok()) << day.error();
    EXPECT_DOUBLE_EQ(day.value().tokens[0].wait_seconds, 86400.0);
}

// The extension counts in either case, but something must stand before its dot, so ".png" is no
// name.
TEST(KeyScriptParser, ScreenshotNamesNeedAPictureExtension) {
    EXPECT_TRUE(is_screenshot_file_name("s.pbm"));
    EXPECT_TRUE(is_screenshot_file_name("dir/S.PNG"));
    EXPECT_FALSE(is_screenshot_file_name(".png"));
    EXPECT_FALSE(is_screenshot_file_name("s.pgm"));
    EXPECT_FALSE(is_screenshot_file_name("png"));
}

}  // namespace
}  // namespace frontends
