/*
 * Holds the wording of the help as compile-time tables of term and text pairs and hands them out
 * as read-only spans. Each topic has its own array, and one further array pairs the titled topics
 * with their headings and fixes their order, while the description stays apart because it goes
 * before the options. Everything lives in static storage, so the spans and the string views inside
 * them stay valid for the whole run and callers free nothing. The words state behaviour that other
 * code carries out, so the two have to change together.
 */
#include "app/help_sections.h"

#include <array>

namespace app {
namespace {

// The pieces of a text are adjacent string literals, which the compiler joins with nothing between
// them, so each piece but the last must end in its own space. Element type and length are deduced
// from the entries, so a paragraph can be added without a count to update.
constexpr std::array DESCRIPTION{
    HelpEntry{"",
              "Runs the Quolex menu shell on a simulated 640x200 palmtop. The menus come from the "
              "configuration file QUOLEX.INI, looked for in the root folder of each drive the program is "
              "given, in order. The program's arguments are those drive letters (default \"ac\": A:, then C:) "
              "and the section shown first."},
    HelpEntry{"",
              "Drive C: is, unless --drive C=DIR maps it elsewhere, a per-user copy of the demo drive "
              "that comes with Quolex: $XDG_DATA_HOME/quolex/drive-c, or ~/.local/share/quolex/drive-c, made "
              "on first use. A: has no disk unless it is mapped."},
};

// The first entry ends by introducing the other tokens, so it has to stay ahead of them.
constexpr std::array KEY_SCRIPTS{
    HelpEntry{"",
              "A key script is tokens separated by white space. Named keys: Enter Esc Space Tab Backspace "
              "Up Down Left Right Home End PgUp PgDn Ins Del F1..F10 CtrlC App0..App7. Other tokens:"},
    HelpEntry{"a & Q", "one character, with its US keyboard scan code"},
    HelpEntry{"\"some text\"", "each character typed in turn"},
    HelpEntry{"0x1C0D", "a key code, exactly as written"},
    HelpEntry{"wait:SECONDS", "no key for that much virtual time"},
    HelpEntry{"shot:FILE", "write a screenshot (.pbm or .png) now"},
    HelpEntry{"hold:ctrl hold:alt release", "set and clear the Ctrl and Alt bits"},
};

// F11 and F12 are named as exceptions in the paragraph, explained in entries below it and
// mentioned again in FRONT_ENDS, so a changed key must be changed in all these places.
constexpr std::array WINDOW_KEYS{
    HelpEntry{"",
              "Printable keys type the character the desktop's keyboard layout gives them, with that "
              "character's US scan code (--keys-by-position reads them by position instead). A program that "
              "a launch batch file runs gets a pseudo-terminal of its own on the window's console, and every "
              "key but F11 and F12 is its own."},
    HelpEntry{"F11, Alt+Enter", "full screen and back"},
    HelpEntry{"F12", "a PNG of what the window shows into --screenshot-dir, named quolex-YYYYMMDD-HHMMSS.png"},
    HelpEntry{"Ctrl-O", "while the menu is shown: the console with the last program's output, and back"},
};

// DOS_PROGRAMS uses the same three terms in the same order, to say what each display means for a
// DOS program. The status 124 given here is told again in EXIT_STATUS.
constexpr std::array FRONT_ENDS{
    HelpEntry{"", "What --display chooses:"},
    HelpEntry{"window",
              "the screen in a window on the desktop (SDL2, loaded only then): F11 full screen, F12 a "
              "screenshot, Ctrl-O the console of the programs it ran; closing it ends the run with "
              "status 0"},
    HelpEntry{"terminal",
              "the screen drawn in this terminal (see --terminal-method); the programs it runs get "
              "the terminal"},
    HelpEntry{"none",
              "no display: keys come only from the key script, and the run ends with status 124 when "
              "the program waits for a key after the script's last"},
};

// The paragraph holds for every display, and the entries add only what differs. The terminal entry
// says "the same", which refers back to the window entry, so that one must come right before it.
constexpr std::array DOS_PROGRAMS{
    HelpEntry{"",
              "A batch line that names a DOS program on a drive (a .COM, or a .EXE with the MZ header, that is "
              "no host executable) runs it in DOSBox (the package dosbox, or --dosbox PATH): on the same "
              "drives, in the current drive and directory, with the DOS environment and the line's words as "
              "its arguments; its exit level is the line's status. Words with < > | or control characters are "
              "refused. --dosbox-conf FILE adds your DOSBox settings, read before Quolex's own."},
    HelpEntry{"window", "DOSBox's own window opens on the same desktop; closing Quolex's window ends both"},
    HelpEntry{"terminal",
              "the same where $DISPLAY or $WAYLAND_DISPLAY names a desktop; else the line fails "
              "and says so"},
    HelpEntry{"none",
              "DOSBox runs on SDL's dummy video and audio drivers and its standard output is shown "
              "where the batch file's is; a key script types nothing into it"},
};

// A launch status shows as the command's own status only with --once. For example, a program that
// ends with 52 gives 52 there; without --once its batch file runs, and the result is 0 if that
// ends without M.
constexpr std::array EXIT_STATUS{
    HelpEntry{"",
              "With --once the program's own (0, 1, 51 to 53, 103 ...); without it, the program's own when it "
              "is not a launch, 0 when a launch batch file ends without M; 2 for unusable options; 124 when the "
              "key script ran out while the program (or a PAUSE) waited for a key."},
};

constexpr std::array ENVIRONMENT{
    HelpEntry{"XDG_DATA_HOME", "where the per-user C: drive is kept (default ~/.local/share)"},
    HelpEntry{"XDG_STATE_HOME",
              "where the configurations already checked at start-up are kept (default "
              "~/.local/state)"},
    HelpEntry{"HOME", "the home folder, when XDG_DATA_HOME or XDG_STATE_HOME is not set"},
    HelpEntry{"DISPLAY, WAYLAND_DISPLAY", "the desktop --display auto and window open the window on"},
};

// The default folders repeat what DESCRIPTION and ENVIRONMENT say, so a moved default has to be
// corrected in each of them.
constexpr std::array FILES{
    HelpEntry{"X:\\QUOLEX.INI",
              "the configuration: menus, their entries and the [Options] section; the first "
              "drive in the drive list that holds one is used"},
    HelpEntry{"$XDG_DATA_HOME/quolex/drive-c",
              "drive C: by default (~/.local/share/quolex/drive-c without "
              "XDG_DATA_HOME)"},
    HelpEntry{"$XDG_STATE_HOME/quolex/checked-configurations",
              "hashes of the configurations whose findings were shown at start-up: an unchanged one is not "
              "checked again (delete the file to see them again)"},
    HelpEntry{"C:\\-1.BAT, C:\\-2.BAT", "the launch batch file the program writes for a chosen command"},
    HelpEntry{"share/quolex/demo", "the demo drive, beside the installed bin/quolex; copied to C: on first use"},
};

// Readers meet the sections in this order, whatever the order of the arrays above. An entry holds
// a span over its array, not a copy, so the arrays must be defined before this one. A new array
// appears in the help only once it is listed here.
constexpr std::array SECTIONS{
    HelpSection{"Front ends", FRONT_ENDS},
    HelpSection{"Key scripts", KEY_SCRIPTS},
    HelpSection{"Keys in the window", WINDOW_KEYS},
    HelpSection{"DOS programs", DOS_PROGRAMS},
    HelpSection{"Exit status", EXIT_STATUS},
    HelpSection{"Environment", ENVIRONMENT},
    HelpSection{"Files", FILES},
};

}  // namespace

// DESCRIPTION is not among SECTIONS, so a caller that wants the whole text has to ask for both.
std::span<const HelpEntry> help_description() { return DESCRIPTION; }

std::span<const HelpSection> help_sections() { return SECTIONS; }

}  // namespace app
