/*
 * Turns the drive letters in the program's first argument into lines that say what each drive is
 * on the host. The letters are walked in the order given, and each drive is tried for QUOLEX.INI
 * through the machine's DOS. One hit makes the whole answer an empty string, so lines gathered for
 * earlier drives are dropped.
 */
#include "app/search_note.h"

#include <cctype>

#include "machine/dos.h"

namespace app {
namespace {

constexpr const char* DEFAULT_DRIVES = "ac";

bool holds(const std::string& letters, char letter) { return letters.find(letter) != std::string::npos; }

std::string drive_line(const machine::MachineConfig& config, char letter) {
    const std::string drive = std::string(1, letter) + ":";
    // The order of the tests sets which reason wins: a letter in both lists is reported as having
    // no disk, and a mapped folder is named only when neither list holds the letter.
    if (holds(config.no_disk_drives, letter)) return drive + " has no disk";
    if (holds(config.device_error_drives, letter)) return drive + " fails with a device error (--device-error)";
    for (const machine::DriveMapping& mapping : config.drives) {
        if (mapping.letter != letter) continue;
        return drive + " is " + mapping.folder.string() + ", which holds no QUOLEX.INI";
    }
    return drive + " is not mapped to a host folder";
}

// The letters of the program's first argument, upper-cased, each once.
std::string searched_drive_letters(const AppOptions& options) {
    const std::string given = !options.program_arguments.empty() ? options.program_arguments[0] : DEFAULT_DRIVES;
    std::string letters;
    for (char c : given) {
        // "c:ac" gives "CA": the colon is skipped and the second c is already held. The cast to
        // unsigned char keeps toupper defined for bytes above 127.
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (letter >= 'A' && letter <= 'Z' && !holds(letters, letter)) letters += letter;
    }
    return letters;
}

}  // namespace

std::string config_search_note(const AppOptions& options, machine::Machine& machine) {
    const machine::MachineConfig& config = machine.config();
    std::string lines;
    for (char letter : searched_drive_letters(options)) {
        const bool usable = !holds(config.no_disk_drives, letter) && !holds(config.device_error_drives, letter);
        if (usable && machine.dos().host_file(std::string(1, letter) + ":\\QUOLEX.INI")) return {};
        lines += "quolex:   " + drive_line(config, letter) + "\n";
        // A device error ends the program's search at its drive.
        if (holds(config.device_error_drives, letter)) break;
    }
    return "quolex: no drive searched holds QUOLEX.INI:\n" + lines +
           "quolex: give one with --drive C=DIR, or make one with --new-drive DIR\n";
}

}  // namespace app
