/*
 * Feeds a terminal's bytes to TerminalInputDecoder and checks the keys and replies that come out.
 * The decoder keeps an unfinished sequence between reads, so feed gives what is complete and
 * flush_timeout settles what is still pending at a given time. Times are invented and passed to
 * each call, so nothing sleeps. The sequence tables run both in one read and a byte at a time,
 * because a terminal's output may be split anywhere. Other tests keep one decoder over several
 * calls to check its timeouts, held modifiers and awaited replies.
 */
#include "frontends/terminal/io/terminal_input_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace frontends {
namespace {

using Codes = std::vector<std::uint16_t>;
using Clock = std::chrono::steady_clock;

// Bytes from a terminal and the key codes they must give, none where nothing was typed. Some rows
// split a literal, as in "\x1b" "1", because a hex escape would otherwise take in the digit after
// it.
struct SequenceCase {
    std::string bytes;
    Codes codes;
};

// Makes bytes readable in failure messages. The loop variable is unsigned so that bytes from 0x80
// up keep their values of 128 to 255 and do not turn negative.
std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B) out += "ESC ";
        else if (c < 0x20 || c >= 0x7F) out += "\\x" + std::to_string(c) + " ";
        else out += static_cast<char>(c);
    }
    return out;
}

// The palmtop codes of the keys among the events (replies are no key).
Codes keys_of(const std::vector<TerminalEvent>& events) {
    Codes codes;
    for (const TerminalEvent& event : events) {
        const TerminalKey* key = std::get_if<TerminalKey>(&event);
        if (key == nullptr) continue;
        // A key for which key_code_for has no code is left out like a reply, so an empty list does
        // not prove that there were no events.
        if (std::optional<std::uint16_t> code = key_code_for(key->key, key->modifiers)) codes.push_back(*code);
    }
    return codes;
}

// One read that arrives at `now`. Only key codes come back; tests that look at replies call feed
// themselves.
Codes feed_whole(TerminalInputDecoder& decoder, const std::string& bytes, Clock::time_point now) {
    return keys_of(decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now));
}

// Lets time pass up to `now` without new bytes, which is how a pending Esc becomes a key and a
// cut-off sequence is given up.
Codes flush(TerminalInputDecoder& decoder, Clock::time_point now) { return keys_of(decoder.flush_timeout(now)); }

using Events = std::vector<TerminalEvent>;

// The list is taken by value, so its events can be moved out instead of copied.
void append(Events& to, Events more) {
    for (TerminalEvent& event : more) to.push_back(std::move(event));
}

// The bytes in one read, then the timeout, as a terminal would deliver a key.
Events events_read(const std::string& bytes) {
    TerminalInputDecoder decoder;
    const Clock::time_point start{};
    Events events = decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), start);
    // Without this flush a lone Esc at the end would stay pending and be missing from the result.
    // The deadline itself counts as reached.
    append(events, decoder.flush_timeout(start + TerminalInputDecoder::ESC_TIMEOUT));
    return events;
}

// One byte a read, each within the timeout of the one before.
Events events_bytewise(const std::string& bytes) {
    TerminalInputDecoder decoder;
    Clock::time_point now{};
    Events events;
    for (char c : bytes) {
        now += std::chrono::milliseconds(10);
        append(events, decoder.feed(reinterpret_cast<const std::uint8_t*>(&c), 1, now));
    }
    // The timeout is counted from the last byte, since `now` has moved on by ten milliseconds for
    // each one.
    append(events, decoder.flush_timeout(now + TerminalInputDecoder::ESC_TIMEOUT));
    return events;
}

Codes decode_read(const std::string& bytes) { return keys_of(events_read(bytes)); }
Codes decode_bytewise(const std::string& bytes) { return keys_of(events_bytewise(bytes)); }

// clang-format off
const SequenceCase KEY_SEQUENCES[] = {
    {"a", {0x1E61}}, {"Q", {0x1051}}, {"&", {0x0826}}, {" ", {0x3920}},
    {"\r", {0x1C0D}}, {"\n", {0x1C0D}}, {"\t", {0x0F09}}, {"\x7f", {0x0E08}}, {"\x08", {0x0E08}},
    {"\x03", {0x2E03}}, {"\x01", {0x1E01}}, {"\x1a", {0x2C1A}},
    {"\x1b", {0x011B}},
    // cursor keys: CSI, SS3 and with xterm's modifier parameter
    {"\x1b[A", {0x4800}}, {"\x1b[B", {0x5000}}, {"\x1b[C", {0x4D00}}, {"\x1b[D", {0x4B00}},
    {"\x1bOA", {0x4800}}, {"\x1bOD", {0x4B00}},
    {"\x1b[1;5A", {0x8D00}}, {"\x1b[1;3B", {0xA000}}, {"\x1b[1;2C", {0x4D00}},
    // every form of Home and End
    {"\x1b[H", {0x4700}}, {"\x1b[F", {0x4F00}}, {"\x1bOH", {0x4700}}, {"\x1bOF", {0x4F00}},
    {"\x1b[1~", {0x4700}}, {"\x1b[4~", {0x4F00}}, {"\x1b[7~", {0x4700}}, {"\x1b[8~", {0x4F00}},
    {"\x1b[1;5H", {0x7700}},
    {"\x1b[2~", {0x5200}}, {"\x1b[3~", {0x5300}}, {"\x1b[5~", {0x4900}}, {"\x1b[6~", {0x5100}},
    {"\x1b[3;5~", {0x9300}},
    // F1..F10 in the SS3, CSI ~ and Linux console forms
    {"\x1bOP", {0x3B00}}, {"\x1bOQ", {0x3C00}}, {"\x1bOR", {0x3D00}}, {"\x1bOS", {0x3E00}},
    {"\x1b[11~", {0x3B00}}, {"\x1b[12~", {0x3C00}}, {"\x1b[13~", {0x3D00}}, {"\x1b[14~", {0x3E00}},
    {"\x1b[15~", {0x3F00}}, {"\x1b[17~", {0x4000}}, {"\x1b[18~", {0x4100}}, {"\x1b[19~", {0x4200}},
    {"\x1b[20~", {0x4300}}, {"\x1b[21~", {0x4400}}, {"\x1b[23~", {0x8500}}, {"\x1b[24~", {0x8600}},
    {"\x1b[[A", {0x3B00}}, {"\x1b[[B", {0x3C00}}, {"\x1b[[E", {0x3F00}},
    // the application keys on F1..F8 with modifiers
    {"\x1b[1;5P", {0xA400}}, {"\x1b[1;2P", {0xA700}}, {"\x1b[1;3P", {0xAA00}},
    {"\x1bO5P", {0xA400}}, {"\x1b[15;5~", {0xB400}}, {"\x1b[19;3~", {0xC600}},
    // rxvt's own forms
    {"\x1b[2^", {0x9200}}, {"\x1b[3$", {0x5300}}, {"\x1bOa", {0x8D00}}, {"\x1b[a", {0x4800}},
    {"\x1b[25~", {0xAF00}}, {"\x1b[34~", {0x5D00}},
    {"\x1b\x1b[A", {0x9800}},
    // Alt as an Esc prefix
    {"\x1bx", {0x2D00}}, {"\x1b" "1", {0x7800}}, {"\x1b\r", {0x1C00}},
    // kitty's CSI u and Shift+Tab
    {"\x1b[99;5u", {0x2E03}}, {"\x1b[27u", {0x011B}}, {"\x1b[Z", {0x0F00}},
    // replies and unknown sequences are dropped, what follows is kept
    {"\x1b[?62;22c" "a", {0x1E61}}, {"\x1b[?2026;2$y" "b", {0x3062}}, {"\x1b_Gi=31;OK\x1b\\" "c", {0x2E63}},
    {"\x1b[8;50;320t", {}}, {"\x1b[24;80R", {}}, {"\xc3\xa9" "d", {0x2064}},
    // several keys in one read
    {"ab\x1b[Bc", {0x1E61, 0x3062, 0x5000, 0x2E63}},
    {"\x1b\x1b", {0x011B, 0x011B}},
};
// clang-format on

TEST(TerminalInputDecoder, SequencesInOneReadGiveTheirCodes) {
    // A modifier parameter is 1 plus a bit mask of Shift 1, Alt 2 and Ctrl 4. So ESC [ 1 ; 5 A is
    // Ctrl+Up, 0x8D00, and ESC [ 1 ; 3 B is Alt+Down, 0xA000. With 2, Shift, the Right key keeps
    // its plain code 0x4D00.
    for (const SequenceCase& c : KEY_SEQUENCES) {
        EXPECT_EQ(decode_read(c.bytes), c.codes) << printable(c.bytes);
    }
}

TEST(TerminalInputDecoder, SequencesSplitIntoSingleBytesGiveTheSameCodes) {
    // Here each prefix of a sequence ends a read once, so an Esc or a half-read number has to wait
    // for the next byte and must not come out as typed.
    for (const SequenceCase& c : KEY_SEQUENCES) {
        EXPECT_EQ(decode_bytewise(c.bytes), c.codes) << printable(c.bytes);
    }
}

TEST(TerminalInputDecoder, ALoneEscWaitsForTheTimeout) {
    TerminalInputDecoder decoder;
    const Clock::time_point start{};
    // This byte may be the Esc key or the start of a sequence, and only time can tell which.
    EXPECT_EQ(feed_whole(decoder, "\x1b", start), Codes{});
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_EQ(*decoder.deadline(), start + TerminalInputDecoder::ESC_TIMEOUT);
    // One millisecond early gives nothing; at 50 exactly the key comes out, so a caller may sleep
    // until deadline() and flush at that moment.
    EXPECT_EQ(flush(decoder, start + std::chrono::milliseconds(49)), Codes{});
    EXPECT_EQ(flush(decoder, start + std::chrono::milliseconds(50)), Codes{0x011B});
    EXPECT_FALSE(decoder.waiting());
    EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(TerminalInputDecoder, AnEscThatASplitReadCompletesIsASequence) {
    TerminalInputDecoder decoder;
    const Clock::time_point start{};
    // The x is complete and comes out at once. Only the Esc behind it is held back.
    EXPECT_EQ(feed_whole(decoder, "x\x1b", start), Codes{0x2D78});
    EXPECT_EQ(flush(decoder, start + std::chrono::milliseconds(30)), Codes{});
    // At 40 milliseconds the Esc is still pending, so these two bytes complete it to the Up key
    // and do not count as typed.
    EXPECT_EQ(feed_whole(decoder, "[A", start + std::chrono::milliseconds(40)), Codes{0x4800});
    EXPECT_FALSE(decoder.waiting());
}

TEST(TerminalInputDecoder, ACutOffSequenceIsDroppedAtTheTimeout) {
    TerminalInputDecoder decoder;
    const Clock::time_point start{};
    // Unlike a lone Esc, this start can be no key by itself. At the timeout it goes without a
    // trace: no Esc, and no typed bracket or digits.
    EXPECT_EQ(feed_whole(decoder, "\x1b[1;5", start), Codes{});
    EXPECT_EQ(flush(decoder, start + TerminalInputDecoder::ESC_TIMEOUT), Codes{});
    EXPECT_FALSE(decoder.waiting());
    // Had the parameters been kept, this A would have made Ctrl+Up. It is a plain capital letter,
    // 0x1E41.
    EXPECT_EQ(feed_whole(decoder, "A", start + std::chrono::milliseconds(100)), Codes{0x1E41});
}

TEST(TerminalInputDecoder, EndlessGarbageNeverGrowsWithoutBound) {
    TerminalInputDecoder decoder;
    const std::string digits(10000, '1');
    // A sequence of digits with no final byte could go on for ever. That the decoder no longer
    // waits shows that it gave up partway and is not keeping the bytes.
    feed_whole(decoder, "\x1b[" + digits, Clock::time_point{});
    EXPECT_FALSE(decoder.waiting());
    // An over-long string is cut off; what follows it counts as typed.
    feed_whole(decoder, "\x1b_G" + std::string(10000, 'x'), Clock::time_point{});
    EXPECT_FALSE(decoder.waiting());
    // If the decoder still believed itself inside the string, it would swallow this Enter.
    EXPECT_EQ(feed_whole(decoder, "\r", Clock::time_point{}), Codes{0x1C0D});
}

}  // namespace
}  // namespace frontends

namespace frontends {
namespace {

// Under the kitty keyboard protocol (flags 1, 2, 8) each key is a sequence;
// each pair here is the same key, kitty's way and the legacy way.
TEST(TerminalInputDecoderKitty, KittyKeysDecodeToTheLegacySequencesCodes) {
    // clang-format off
    const std::pair<std::string, std::string> same_key[] = {
        {"\x1b[97u", "a"},           {"\x1b[97;2u", "A"},        {"\x1b[49;2u", "!"},
        {"\x1b[13u", "\r"},          {"\x1b[27u", "\x1b"},       {"\x1b[9u", "\t"},
        {"\x1b[127u", "\x7f"},       {"\x1b[9;2u", "\x1b[Z"},    {"\x1b[99;5u", "\x03"},
        {"\x1b[120;3u", "\x1bx"},    {"\x1b[1;1:2B", "\x1b[B"},  {"\x1b[1;5A", "\x1b[1;5A"},
        {"\x1b[15;1:1~", "\x1b[15~"}, {"\x1b[57414u", "\r"},     {"\x1b[57401u", "2"},
        {"\x1b[97;65u", "a"},        {"\x1b[97:65;2u", "A"},
    };
    // clang-format on
    for (const auto& [kitty, legacy] : same_key) {
        // The legacy form is decoded by the same decoder, so the table needs no codes. The size
        // check matters, because two forms that both gave nothing would otherwise compare equal.
        const Codes expected = decode_read(legacy);
        ASSERT_EQ(expected.size(), 1u) << printable(legacy);
        // In the row 97;65 the modifiers are 65 - 1 = 64, Caps Lock, which leaves a plain a. A
        // number after a colon in the modifier field is the event type, and 2, a repeat, gives the
        // key again. Numbers from 57399 on include the keypad: 57401 is its 2 and 57414 its Enter.
        EXPECT_EQ(decode_read(kitty), expected) << printable(kitty);
        EXPECT_EQ(decode_bytewise(kitty), expected) << printable(kitty);
    }
}

TEST(TerminalInputDecoderKitty, ReleasesAreDroppedAndEscNeedsNoWait) {
    TerminalInputDecoder decoder;
    const Clock::time_point now{};
    // Event type 3 is a release. Taken as a key it would type everything twice, once on the way
    // down and once on the way up.
    EXPECT_TRUE(feed_whole(decoder, "\x1b[97;1:3u\x1b[1;1:3B", now).empty());
    // The Esc key is whole at once: no timeout.
    EXPECT_EQ(feed_whole(decoder, "\x1b[27u", now), decode_read("\x1b"));
    EXPECT_FALSE(decoder.waiting());
}

TEST(TerminalInputDecoderKitty, ModifierKeysTellWhetherCtrlAndAltAreHeld) {
    TerminalInputDecoder decoder;
    const Clock::time_point now{};
    struct Step {
        const char* bytes;
        bool ctrl;
        bool alt;
    };
    // The steps build on each other, so their order matters. The modifier field can show the state
    // before the event: left Ctrl goes down without the Ctrl bit, and comes up with 7 = 1 + 2 + 4,
    // Ctrl still in it. What is held therefore follows from the key number and the event type.
    const Step steps[] = {
        {"\x1b[57442u", true, false},                    // left Ctrl down
        {"\x1b[57449;5u", true, true},                   // right Alt down, Ctrl held
        {"\x1b[57442;7:3u", false, true},                // left Ctrl up
        {"\x1b[57448;3u", true, true},                   // right Ctrl down
        {"\x1b[57449;7:3u", true, false},                // right Alt up
        {"\x1b[57448;5:3u", false, false},               // right Ctrl up
        {"\x1b[57441;2u\x1b[57441;2:3u", false, false},  // Shift changes neither
    };
    for (const Step& s : steps) {
        // A modifier key by itself types nothing; it only changes what is held.
        EXPECT_TRUE(feed_whole(decoder, s.bytes, now).empty()) << printable(s.bytes);
        EXPECT_EQ(decoder.ctrl_held(), s.ctrl) << printable(s.bytes);
        EXPECT_EQ(decoder.alt_held(), s.alt) << printable(s.bytes);
    }
}

}  // namespace
}  // namespace frontends

namespace frontends {
namespace {

// What a terminal sends that is no key, with the least of it that says so
// (a cut after that holds the rest as part of it, however late it comes).
struct NotAKey {
    // One message from a terminal that must not be taken for typing. For an SGR mouse report
    // known_after is 3, because ESC [ < already rules out a key. For a paste it is 6, the length
    // of the opening mark ESC [ 200 ~.
    const char* what;
    std::string bytes;
    std::size_t known_after;  // 0: only whole (terminals write it at once)
};

// Several rows carry bytes that would be keys elsewhere. An X10 mouse report has three raw bytes
// after its M, which may be printable or above 0x7F. The paste holds letters, Enter, an arrow
// sequence and an Esc, and none of them may come out.
const NotAKey NOT_KEYS[] = {
    {"an X10 mouse report", "\x1b[M #!", 0},
    {"an X10 mouse report far right", "\x1b[M\x20\xff\xff", 0},
    {"an urxvt mouse report", "\x1b[32;10;5M", 0},
    {"an SGR mouse press", "\x1b[<0;10;5M", 3},
    {"an SGR mouse release", "\x1b[<0;10;5m", 3},
    {"device attributes", "\x1b[?62;22c", 3},
    {"secondary device attributes", "\x1b[>1;10;0c", 3},
    {"the largest sixel graphic", "\x1b[?2;0;1000;1000S", 3},
    {"the kitty keyboard flags", "\x1b[?1u", 3},
    {"a mode report", "\x1b[?2026;2$y", 3},
    {"a colour by OSC, ended by BEL", "\x1b]11;rgb:ffff/ffff/ffff\x07", 3},
    {"a colour by OSC, ended by ST", "\x1b]10;rgb:0/0/0\x1b\\", 3},
    {"a DCS status string", "\x1bP1$r0m\x1b\\", 3},
    {"an xterm version", "\x1bP>|xterm(390)\x1b\\", 3},
    {"a kitty graphics answer", "\x1b_Gi=31;OK\x1b\\", 3},
    {"a PM string", "\x1b^ab\x1b\\", 3},
    {"an SOS string", "\x1bXcd\x07", 3},
    {"a bracketed paste", "\x1b[200~cal\r\x1b[B\x1b\x1b[201~", 6},
    {"focus in", "\x1b[I", 0},
    {"focus out", "\x1b[O", 0},
};

// GoogleTest prints a failing parameter with this operator, so the message shows the description
// in place of raw object bytes.
std::ostream& operator<<(std::ostream& os, const NotAKey& c) { return os << c.what; }

// Adds nothing to its base; it only gives the tests a name and a parameter type to be instantiated
// with.
class TerminalInputDecoderNotAKey : public ::testing::TestWithParam<NotAKey> {};

// The a that follows each message is the proof. No code at all would mean that the message
// swallowed the next key, and more than one that a part of it was typed.
const Codes KEY_A = {0x1E61};

TEST_P(TerminalInputDecoderNotAKey, GivesNoKeyWholeOrAByteAtATime) {
    const NotAKey& c = GetParam();
    EXPECT_EQ(decode_read(c.bytes + "a"), KEY_A) << printable(c.bytes);
    EXPECT_EQ(decode_bytewise(c.bytes + "a"), KEY_A) << printable(c.bytes);
}

// All rows take part here, also those with known_after 0, since no byte comes later than the Esc
// timeout.
INSTANTIATE_TEST_SUITE_P(Replies, TerminalInputDecoderNotAKey, ::testing::ValuesIn(NOT_KEYS));

// A fixture of its own, because its tests run on the shorter list from cut_replies.
class TerminalInputDecoderLateReply : public ::testing::TestWithParam<NotAKey> {};

TEST_P(TerminalInputDecoderLateReply, CutAndLateItStillGivesNoKey) {
    const NotAKey& c = GetParam();
    // Tries each place from known_after to just before the last byte. The device attributes ESC [
    // ? 62;22c have nine bytes, so they are cut after 3 to 8 of them.
    for (std::size_t cut = c.known_after; cut < c.bytes.size(); ++cut) {
        TerminalInputDecoder decoder;
        const Clock::time_point start{};
        // Codes from the first part, the flush and the rest are joined in one list, so a stray key
        // shows up whichever call gave it.
        Codes codes = feed_whole(decoder, c.bytes.substr(0, cut), start);
        // Far beyond the Esc timeout, within the paste's.
        const Clock::time_point later = start + std::chrono::milliseconds(400);
        Codes late = flush(decoder, later);
        codes.insert(codes.end(), late.begin(), late.end());
        Codes rest = feed_whole(decoder, c.bytes.substr(cut) + "a", later);
        codes.insert(codes.end(), rest.begin(), rest.end());
        EXPECT_EQ(codes, KEY_A) << printable(c.bytes) << " cut at " << cut;
    }
}

// The first one or two bytes do not yet tell a reply from an Esc or Alt key. What decides is
// whether the front end has said that it awaits an answer.
TEST_P(TerminalInputDecoderLateReply, CutRightAfterItsEscItGivesNoKeyWhileAnAnswerIsAwaited) {
    const NotAKey& c = GetParam();
    // ESC, and ESC with the byte that says what follows.
    for (std::size_t cut = 1; cut < std::min<std::size_t>(c.known_after, 3); ++cut) {
        TerminalInputDecoder decoder;
        const Clock::time_point start{};
        // Moves the deadline of a pending Esc from 50 milliseconds to 2 seconds. Without it the
        // flush at 400 would give a key, and the bytes arriving at 500 would count as typed.
        decoder.expect_reply_until(start + std::chrono::seconds(2));
        EXPECT_TRUE(feed_whole(decoder, c.bytes.substr(0, cut), start).empty());
        ASSERT_TRUE(decoder.deadline().has_value());
        EXPECT_EQ(*decoder.deadline(), start + std::chrono::seconds(2));
        EXPECT_TRUE(flush(decoder, start + std::chrono::milliseconds(400)).empty()) << "cut at " << cut;
        EXPECT_EQ(feed_whole(decoder, c.bytes.substr(cut) + "a", start + std::chrono::milliseconds(500)), KEY_A)
            << printable(c.bytes) << " cut at " << cut;
    }
}

// Those a terminal may send cut (the others it writes whole).
std::vector<NotAKey> cut_replies() {
    // Leaves out rows with known_after 0, which cannot be told from keys or other sequences until
    // they are whole.
    std::vector<NotAKey> cut;
    for (const NotAKey& c : NOT_KEYS) {
        if (c.known_after > 0) cut.push_back(c);
    }
    return cut;
}

INSTANTIATE_TEST_SUITE_P(Replies, TerminalInputDecoderLateReply, ::testing::ValuesIn(cut_replies()));

TEST(TerminalInputDecoder, AnEscAloneIsTheEscKeyOnceTheAnswerWasDue) {
    TerminalInputDecoder decoder;
    const Clock::time_point start{};
    // The price of awaiting an answer: an Esc typed meanwhile comes out only when the answer is
    // due, here after 2 seconds, where 1999 milliseconds are still too early.
    decoder.expect_reply_until(start + std::chrono::seconds(2));
    EXPECT_TRUE(feed_whole(decoder, "\x1b", start).empty());
    EXPECT_TRUE(flush(decoder, start + std::chrono::milliseconds(1999)).empty());
    EXPECT_EQ(flush(decoder, start + std::chrono::seconds(2)), Codes{0x011B});
    // Once due, an Esc waits the Esc timeout only.
    EXPECT_TRUE(feed_whole(decoder, "\x1b", start + std::chrono::seconds(3)).empty());
    EXPECT_EQ(flush(decoder, start + std::chrono::seconds(3) + TerminalInputDecoder::ESC_TIMEOUT), Codes{0x011B});
}

TEST(TerminalInputDecoder, APasteThatNeverEndsEndsAfterItsTimeout) {
    TerminalInputDecoder decoder;
    const Clock::time_point start{};
    // The paste breaks off inside its closing mark. Both the pasted abc and the half mark ESC [ 20
    // must vanish, so no flush below gives a key.
    EXPECT_TRUE(feed_whole(decoder, "\x1b[200~abc\x1b[20", start).empty());
    EXPECT_TRUE(flush(decoder, start + std::chrono::milliseconds(999)).empty());
    EXPECT_TRUE(flush(decoder, start + TerminalInputDecoder::PASTE_TIMEOUT).empty());
    EXPECT_FALSE(decoder.waiting());
    // With the paste given up, typed letters are keys again.
    EXPECT_EQ(feed_whole(decoder, "a", start + std::chrono::seconds(2)), KEY_A);
}

TEST(TerminalInputDecoderKitty, HeldModifiersAreForgottenOnFocusOutAndWithoutNews) {
    const Clock::time_point start{};
    TerminalInputDecoder focus;
    // The modifier fields already include the key going down, 3 = 1 + 2 for Alt and 7 = 1 + 2 + 4
    // for both. The decoder has to take this form as well as the one in the steps above.
    feed_whole(focus, "\x1b[57443;3:1u\x1b[57442;7:1u", start);  // Alt, then Ctrl down
    ASSERT_TRUE(focus.ctrl_held() && focus.alt_held());
    // Once the focus is elsewhere, the releases go to another window and never arrive here, so
    // Ctrl and Alt would seem held for good.
    feed_whole(focus, "\x1b[O", start + std::chrono::milliseconds(10));
    EXPECT_FALSE(focus.ctrl_held() || focus.alt_held());

    TerminalInputDecoder stale;
    feed_whole(stale, "\x1b[57443;3:1u", start);
    // One millisecond before the timeout Alt is still held.
    flush(stale, start + TerminalInputDecoder::MODIFIER_TIMEOUT - std::chrono::milliseconds(1));
    EXPECT_TRUE(stale.alt_held());
    // Another key meanwhile is no news of the modifier.
    feed_whole(stale, "a", start + std::chrono::seconds(2));
    // The time counts from the press of Alt at `start`. Had the a at 2 seconds renewed it, Alt
    // would still be held now.
    flush(stale, start + TerminalInputDecoder::MODIFIER_TIMEOUT);
    EXPECT_FALSE(stale.alt_held());
}

// Events as words: a key as its palmtop code, a reply as its kind and what it holds.
std::string describe(const Events& events) {
    // Puts keys and replies into one line of text, separated by spaces, so a single comparison
    // checks kinds, contents and order. Device attributes with 62 and 4 become "attributes(62,4)".
    std::string out;
    for (const TerminalEvent& event : events) {
        if (!out.empty()) out += ' ';
        if (const TerminalKey* key = std::get_if<TerminalKey>(&event)) {
            char code[8];
            // A key without a code shows as 0000 here, whereas keys_of would leave it out, so an
            // unexpected key cannot pass unnoticed.
            std::snprintf(code, sizeof code, "%04X", key_code_for(key->key, key->modifiers).value_or(0));
            out += code;
            continue;
        }
        const TerminalReply& reply = std::get<TerminalReply>(event);
        // Each kind opens a bracket that is closed after the numbers. Only the kitty answer
        // carries text, which goes in first.
        switch (reply.kind) {
            case TerminalReply::Kind::device_attributes: out += "attributes("; break;
            case TerminalReply::Kind::keyboard_flags: out += "flags("; break;
            case TerminalReply::Kind::graphics_attributes: out += "graphics("; break;
            case TerminalReply::Kind::kitty_graphics: out += "kitty(" + reply.text; break;
        }
        for (std::size_t i = 0; i < reply.numbers.size(); ++i) {
            out += (i > 0 ? "," : "") + std::to_string(reply.numbers[i]);
        }
        out += ')';
    }
    return out;
}

// A read that mixes keys with replies, and the line describe must make of it.
struct MixedCase {
    const char* what;
    std::string bytes;
    const char* events;
};

// Rows that expect only 1E61 hold something that resembles a reply but is cut off, malformed, too
// long or of another kind. It must give no event and leave the key beside it alone. In the refusal
// row the literal is split because a is a hex digit and would join \x07.
const MixedCase MIXED[] = {
    {"a key on each side of the device attributes", "a\x1b[?62;4cb", "1E61 attributes(62,4) 3062"},
    {"the keyboard flags, then an arrow", "\x1b[?1u\x1b[A", "flags(1) 4800"},
    {"the kitty answer ended by ST, then Enter", "\x1b_Gi=31;OK\x1b\\\r", "kitty(i=31;OK) 1C0D"},
    {"the kitty refusal ended by BEL",
     "\x1b_Gi=31;ENOTSUPPORTED:no\x07"
     "a",
     "kitty(i=31;ENOTSUPPORTED:no) 1E61"},
    {"every answer in the order asked", "\x1b_Gi=31;OK\x1b\\\x1b[?0u\x1b[?2;0;1000;800S\x1b[?62;4;22c",
     "kitty(i=31;OK) flags(0) graphics(2,0,1000,800) attributes(62,4,22)"},
    {"device attributes that list nothing", "\x1b[?c", "attributes()"},
    {"a modified key before the reply", "\x1b[1;5A\x1b[?4;2c", "8D00 attributes(4,2)"},
    {"a colour string before the flags", "\x1b]11;rgb:0/0/0\x07\x1b[?0u", "flags(0)"},
    {"a kitty release among replies", "\x1b[97;1:3u\x1b[?62c\x1b[98u", "attributes(62) 3062"},
    {"keyboard flags without a number are none", "\x1b[?ua", "1E61"},
    {"a sub-parameter makes another reply", "\x1b[?1:2ua", "1E61"},
    {"a mode report is none of ours", "\x1b[?2026;2$ya", "1E61"},
    {"secondary device attributes are not the primary", "\x1b[>1;10;0ca", "1E61"},
    {"another APC string is no kitty answer", "\x1b_Xi=31;OK\x1b\\a", "1E61"},
    {"a reply too long for one is none", "\x1b[?" + std::string(300, '1') + "ca", "1E61"},
    {"a reply cut off gives nothing yet", "a\x1b[?62;4", "1E61"},
};

TEST(TerminalInputDecoderReplies, RepliesAndKeysComeOutInTheirOrderInOneReadAndAByteAtATime) {
    for (const MixedCase& c : MIXED) {
        // Keys and replies share one list, so a reply that overtook an earlier key would show as a
        // wrong order.
        EXPECT_EQ(describe(events_read(c.bytes)), c.events) << c.what;
        EXPECT_EQ(describe(events_bytewise(c.bytes)), c.events) << c.what << ", a byte at a time";
    }
}

TEST(TerminalInputDecoderReplies, AReplyCutAcrossReadsFarApartComesOutWhole) {
    TerminalInputDecoder decoder;
    const Clock::time_point start{};
    const std::string first = "\x1b[?62;";
    const std::string second = "4c";
    // With an answer awaited, the first part stays pending through the flush at 500 milliseconds.
    // The 62 has to survive until the second read, or the reply would come out without its class.
    decoder.expect_reply_until(start + std::chrono::seconds(2));
    // Calls feed directly, since feed_whole keeps only key codes and would hide a reply that came
    // too early.
    EXPECT_EQ(describe(decoder.feed(reinterpret_cast<const std::uint8_t*>(first.data()), first.size(), start)), "");
    EXPECT_EQ(describe(decoder.flush_timeout(start + std::chrono::milliseconds(500))), "");
    EXPECT_EQ(describe(decoder.feed(reinterpret_cast<const std::uint8_t*>(second.data()), second.size(),
                                    start + std::chrono::seconds(1))),
              "attributes(62,4)");
}

}  // namespace
}  // namespace frontends
