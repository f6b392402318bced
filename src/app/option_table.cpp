/*
 * Keeps the command's options as rows of a compile-time array and answers questions about them. A
 * caller looks a row up by name and then works from that row alone: its kind, its texts, and the
 * function pointer that takes its value and is handed the row again for its messages. For a row of
 * kind word, the shown form and the error wording are both derived from `words`, so the accepted
 * values are written down once. Nothing here changes at run time, so pointers and views into the
 * table stay good until the program ends.
 */
#include "app/option_table.h"

#include <array>

#include "app/option_values.h"

namespace app {
namespace {

using enum ValueKind;
using enum OptionGroup;

// One row per option, in the order --help lists them within their group.
// The help is one paragraph; --help wraps it, the manual page fills it.
constexpr std::array OPTIONS{
    OptionRow{"--drive", "", drive_folder, "X=DIR", "X=DIR: a drive letter and an existing folder",
              "map drive X: to host folder DIR (repeatable)", "C: is a per-user copy of the demo drive", "", machine,
              take_drive},
    OptionRow{"--no-disk", "", drive, "X", "a drive letter A to Z", "drive X: has no disk", "A:, unless mapped", "",
              machine, take_no_disk},
    OptionRow{"--device-error", "", drive, "X", "a drive letter A to Z", "drive X: raises a device (not disk) error",
              "", "", machine, take_device_error},
    OptionRow{"--host", "", word, "", "", "what the machine's memory looks like", "dos", "dos sysmgr maxdos", machine,
              take_host},
    OptionRow{"--model", "", word, "", "", "the machine's identification", "200", "0 95 100 200", machine, take_model},
    OptionRow{"--no-graphics-services", "", none, "", "", "the graphics services are absent", "", "", machine,
              take_no_graphics_services},
    OptionRow{"--program", "", text, "DOSPATH", "a DOS path such as C:\\QUOLEX.EXE", "argv[0] of the program",
              "C:\\QUOLEX.EXE", "", machine, take_program},
    OptionRow{"--env", "", text, "NAME=VALUE", "NAME=VALUE", "a DOS environment variable (repeatable)",
              "PATH=C:\\ and COMSPEC=C:\\COMMAND.COM", "", machine, take_env},
    OptionRow{"--clock", "", text, "\"YYYY-MM-DD HH:MM:SS\"", "\"YYYY-MM-DD HH:MM:SS\" (years 1980 to 2099)",
              "the clock starts here", "the host's time", "", machine, take_clock},
    OptionRow{"--alarm", "", text, "\"YYYY-MM-DD HH:MM\"", "\"YYYY-MM-DD HH:MM\" (years 1980 to 2099)",
              "the next appointment alarm", "none", "", machine, take_alarm},
    OptionRow{"--calendar", "", file, "PATH", "an iCalendar (.ics) file or a folder of them",
              "take the next appointment alarm from an iCalendar file, or from the .ics files of a folder "
              "(repeatable; read again at every start; with --alarm, the earlier)",
              "", "", machine, take_calendar},
    OptionRow{"--calendar-starts", "", none, "", "", "events' start times in the calendars are alarms too", "", "",
              machine, take_calendar_starts},
    OptionRow{"--memory", "", number, "KB", "a whole number of kilobytes from 0 to 1024",
              "memory the program may allocate, 0 to 1024 kilobytes", "512", "", machine, take_memory},
    OptionRow{"--dosbox", "", file, "PATH", "a program name or path", "the DOSBox that runs DOS programs", "dosbox", "",
              machine, take_dosbox},
    OptionRow{"--dosbox-conf", "", file, "FILE", "a readable regular file", "DOSBox settings read before Quolex's own",
              "", "", machine, take_dosbox_conf},

    OptionRow{"--disk-full", "", drive, "X", "a drive letter A to Z", "drive X: is full: every write to it fails", "",
              "", faults, take_disk_full},
    OptionRow{"--disk-free", "", drive_number, "X=BYTES", "X=BYTES: a drive letter and a whole number of bytes",
              "drive X: has only BYTES free; writes past that fail", "", "", faults, take_disk_free},
    OptionRow{"--read-fault", "", drive_number, "X=BYTES", "X=BYTES: a drive letter and a whole number of bytes",
              "reads of a file on X: fail once BYTES of it were read", "", "", faults, take_read_fault},

    OptionRow{"--display", "", word, "", "",
              "the front end: a window on the desktop, this terminal, or none (headless); auto takes the terminal "
              "when standard input and output are one, else the window where a desktop display answers; with a "
              "key script, auto plays headless, and with none and nothing to draw on it refuses (status 2)",
              "auto", "auto window terminal none", display, take_display},
    OptionRow{"--terminal-method", "", word, "", "",
              "how the terminal shows the screen: auto takes an image (kitty, sixel) where the terminal answers "
              "for one and the screen fits its pixels at a whole scale, else text (80 x 25 characters, the "
              "program's text as text); ascii is text without Unicode; sextant and braille draw every pixel "
              "in 320 or more columns",
              "auto", "auto kitty sixel sextant braille text ascii", display, take_terminal_method},
    OptionRow{"--keys", "", text, "SCRIPT", "a key script", "type a key script (see Key scripts); time becomes virtual",
              "", "", display, take_keys},
    OptionRow{"--keys-file", "", file, "FILE", "a file holding a key script, or - for standard input",
              "the same from a file (- for standard input)", "", "", display, take_keys_file},
    OptionRow{"--screenshot", "", file, "FILE", "a file name ending in .pbm or .png",
              "on exit write the last graphics screen, PBM (.pbm) or PNG (.png), as a new file that replaces a regular "
              "file there (anything else there is refused)",
              "", "", display, take_screenshot},
    OptionRow{"--record", "", file, "FILE.gif", "a file name ending in .gif",
              "record what the display shows as an animated GIF (frame delays from the machine's time), as a new file "
              "that replaces a regular file there when the run ends (anything else there is refused)",
              "", "", display, take_record},
    OptionRow{"--scale", "", text, "N|fit", "a whole number from 1 to 16, or fit",
              "the window's scale: the screen's pixels N times in each direction (at most what fits the "
              "desktop), or fit: as large as the window allows, keeping the screen's shape",
              "the largest whole scale that fits the desktop", "fit 1 2 3 4", display, take_scale},
    OptionRow{"--palette", "", text, "theme|lcd|white|amber|green|FG,BG",
              "theme, lcd, white, amber, green, or two hex colours FG,BG such as 000000,FFFFFF",
              "the colours of set pixels on clear ones; theme: the terminal's own (the window has none and "
              "shows lcd)",
              "theme in the terminal, lcd in the window", "theme lcd white amber green", display, take_palette},
    OptionRow{"--lcd-grid", "", none, "", "", "a faint grid between the window's pixels at scales of 3 and up", "", "",
              display, take_lcd_grid},
    OptionRow{"--screenshot-dir", "", folder, "DIR", "an existing folder",
              "where F12 in the window saves its screenshots (quolex-YYYYMMDD-HHMMSS.png)", "the current folder", "",
              display, take_screenshot_dir},
    OptionRow{"--keys-by-position", "", none, "", "",
              "the window reads keys by their position on a US keyboard rather than by the characters the "
              "desktop's layout gives them",
              "", "", display, take_keys_by_position},
    OptionRow{"--once", "", none, "", "",
              "run the program once and exit with its status; without it, the launch batch file the program writes "
              "is run, and its M starts the program again",
              "", "", display, take_once},
    OptionRow{"--quiet", "", none, "", "",
              "no configuration findings on standard error (they are shown, once the menu stands, only when "
              "standard error is a terminal and no keys are scripted, and once for each content of the "
              "configuration, its drives and PATH: kept in $XDG_STATE_HOME/quolex, else ~/.local/state/quolex)",
              "", "", display, take_quiet},

    OptionRow{
        "--check", "", optional_file, "[FILE]", "a configuration file to check",
        "check FILE, or the QUOLEX.INI that the program would find with these options and program arguments, "
        "and print each finding as FILE:LINE:COL: error|warning: message, every time; status 0 when clean or with "
        "warnings only, 1 with errors, 2 when there is no file to read",
        "", "", information, take_check},
    OptionRow{"--new-drive", "", folder, "DIR", "a folder that is empty or not there yet",
              "make DIR a drive of your own to map with --drive C=DIR: a QUOLEX.INI with a few working entries to "
              "start from, the palmtop's settings file and its start picture; a folder that is not empty is refused",
              "", "", information, take_new_drive},
    OptionRow{"--help", "-h", none, "", "", "show this text", "", "", information, take_help},
    OptionRow{"--version", "", none, "", "", "show the version", "", "", information, take_version},
};

}  // namespace

// Hands out a view of the array without copying a row. The order of the span is the order of the
// rows above, so moving a row moves it for everyone who walks the table.
std::span<const OptionRow> option_table() { return OPTIONS; }

// Scans the rows from the top and returns the first match. The comparison is exact, with case and
// dashes included: "--drive" is found, while "drive", "--Drive" and "--drive=C" are not, so any
// "=value" part must be cut off before the call. The result points into the static table and must
// not be freed.
const OptionRow* find_option(std::string_view name) {
    for (const OptionRow& row : OPTIONS) {
        // Rows without a short form hold an empty `short_name`. Without the emptiness test, an
        // empty `name` would equal it and the first row, --drive, would be returned.
        if (row.name == name || (!row.short_name.empty() && row.short_name == name)) return &row;
    }
    // Null is the only sign of an unknown name, so a caller must test for it before it reads the
    // row.
    return nullptr;
}

// A row's own `value_name` wins, and a row of another kind never falls back on its words: --scale
// has words for the completions but is shown as "N|fit". A flag gives an empty string. Only a word
// row with no name of its own is built from `words`, so "0 95 100 200" becomes "0|95|100|200".
std::string shown_value_name(const OptionRow& row) {
    if (row.kind != ValueKind::word || !row.value_name.empty()) return std::string(row.value_name);
    std::string shown(row.words);
    // Swaps character for character, so the words must be separated by exactly one space; two in a
    // row would show as an empty choice, "a||b".
    for (char& c : shown) {
        if (c == ' ') c = '|';
    }
    return shown;
}

// Chooses its source as shown_value_name does: the row's `takes` if there is one, else a phrase
// made from the words. bad_value puts the result after "takes", so a `takes` text has to read well
// in that place.
std::string value_takes(const OptionRow& row) {
    if (row.kind != ValueKind::word || !row.takes.empty()) return std::string(row.takes);
    // "a b c" becomes "a, b or c".
    std::string_view words = row.words;
    // The last space marks where " or " goes instead of a comma. In "dos sysmgr maxdos" it is at
    // index 10, which leaves "dos sysmgr" before it and "maxdos" after it.
    std::size_t last = words.rfind(' ');
    // A single word has no space and is returned as it is. Going on with npos would write it
    // twice, as "a or a", because npos + 1 wraps round to 0.
    if (last == std::string_view::npos) return std::string(words);
    std::string takes;
    // Copies the part before the last space and puts a comma in front of each space it meets, so
    // "dos sysmgr" becomes "dos, sysmgr". With only two words there is no space left in this part,
    // and the result is "a or b" with no comma.
    for (char c : words.substr(0, last)) {
        if (c == ' ') takes += ',';
        takes += c;
    }
    takes += " or ";
    // Skips the last space itself, since " or " already ends in one.
    takes.append(words.substr(last + 1));
    return takes;
}

// Compares the value with each word in turn by shortening a view, without allocating. The match is
// on the whole word and on case: "DOS" and "sys" are both refused for --host. Functions such as
// take_host treat whatever they do not recognise as their last choice, so a word value has to pass
// this test before it is handed to them.
bool is_one_of_words(const OptionRow& row, std::string_view value) {
    std::string_view words = row.words;
    while (!words.empty()) {
        std::size_t space = words.find(' ');
        // For the last word `space` is npos, and substr then gives all that remains, so that word
        // is compared too.
        if (words.substr(0, space) == value) return true;
        // Has to come before remove_prefix: npos + 1 is 0, so nothing would be removed and the
        // loop would never end.
        if (space == std::string_view::npos) break;
        // Drops the word just compared and the one space after it, so "dos sysmgr maxdos" becomes
        // "sysmgr maxdos".
        words.remove_prefix(space + 1);
    }
    return false;
}

// Has no default case, so a compiler that warns about unhandled enumerators can point at a group
// added without a title. A new group also needs its place in OPTION_GROUPS.
std::string_view group_title(OptionGroup group) {
    switch (group) {
        case OptionGroup::machine: return "Machine options";
        case OptionGroup::faults: return "Fault options";
        case OptionGroup::display: return "Display and key options";
        case OptionGroup::information: return "Information";
    }
    // Reached only when `group` holds none of the enumerators, for example after a cast from a
    // number.
    return "";
}

}  // namespace app
