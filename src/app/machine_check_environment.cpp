/*
 * Answers questions about folders and commands by really moving through the machine's drives: it
 * selects a drive, changes directory, looks the command up, then returns the usable drives to
 * their roots. Although the methods are const, they change the machine's current drive and
 * directories, so each one that enters a folder must call back_to_start() before it returns.
 * Command lookups are remembered and shared by both command questions, while folder states are
 * worked out afresh.
 */
#include "app/machine_check_environment.h"

#include <cctype>

#include "machine/dos.h"
#include "machine/dosbox_run.h"

namespace app {
namespace {

// With current 2, "c:\WORK" and "WORK" both give 'C', the first from its own letter and the second
// from the current drive.
char drive_letter_of(const std::string& directory, std::uint8_t current) {
    if (directory.size() >= 2 && directory[1] == ':') {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));
    }
    return static_cast<char>('A' + current);
}

std::string path_of(const std::string& directory) {
    return directory.size() >= 2 && directory[1] == ':' ? directory.substr(2) : directory;
}

}  // namespace

MachineCheckEnvironment::MachineCheckEnvironment(machine::Machine& machine)
    : machine_(machine), interpreter_(machine), start_drive_(machine.dos().current_drive()) {}

launcher::FolderState MachineCheckEnvironment::folder_state(const std::string& directory) const {
    const machine::MachineConfig& config = machine_.config();
    const char letter = drive_letter_of(directory, start_drive_);
    // A first character that is no letter, as in "1:\X", must stop here, before it is used as a
    // drive.
    if (letter < 'A' || letter > 'Z') return launcher::FolderState::drive_not_mapped;
    // A drive in error is never touched: DOS would ask "Abort, Retry, Fail?".
    if (config.no_disk_drives.find(letter) != std::string::npos ||
        config.device_error_drives.find(letter) != std::string::npos) {
        return launcher::FolderState::drive_unusable;
    }
    if (!machine_.dos().is_mapped(letter)) return launcher::FolderState::drive_not_mapped;
    const bool entered = enter(directory);
    back_to_start();
    return entered ? launcher::FolderState::present : launcher::FolderState::missing;
}

bool MachineCheckEnvironment::program_found(const std::string& word, const std::string& directory) const {
    // The key includes the directory because the same word can lead to different programs from
    // different folders. Failed lookups are remembered too.
    return find(word, directory) != Found::nowhere;
}

bool MachineCheckEnvironment::dos_program_without_dosbox(const std::string& word, const std::string& directory) const {
    // DOSBox is looked for only after the word has proved to be a DOS program.
    return find(word, directory) == Found::dos_program &&
           machine::find_dosbox(machine_.config().dosbox_program).empty();
}

MachineCheckEnvironment::Found MachineCheckEnvironment::find(const std::string& word,
                                                             const std::string& directory) const {
    const auto known = found_.find({word, directory});
    if (known != found_.end()) return known->second;
    Found found = Found::nowhere;
    // An empty directory skips enter(), so the lookup runs from the start drive's current folder.
    if (directory.empty() || enter(directory)) {
        const std::optional<machine::CommandInterpreter::Found> program = interpreter_.find_program(word);
        if (program) found = program->dos ? Found::dos_program : Found::program;
    }
    back_to_start();
    found_.emplace(std::make_pair(word, directory), found);
    return found;
}

bool MachineCheckEnvironment::enter(const std::string& directory) const {
    machine::Dos& dos = machine_.dos();
    const char letter = drive_letter_of(directory, start_drive_);
    dos.select_drive(static_cast<std::uint8_t>(letter - 'A'));
    const std::string path = path_of(directory);
    // A bare drive such as "C:" leaves an empty path, for which selecting the drive is enough.
    return path.empty() || dos.change_directory(path);
}

// Each drive keeps a current directory of its own, so resetting only the start drive would not do:
// after a look into "D:\WORK", a later "D:GAMES" would be sought below WORK. Drives without a disk
// or in error are skipped, and the start drive is selected last because the loop changes the
// selection.
void MachineCheckEnvironment::back_to_start() const {
    machine::Dos& dos = machine_.dos();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!dos.is_mapped(letter) || machine_.config().no_disk_drives.find(letter) != std::string::npos ||
            machine_.config().device_error_drives.find(letter) != std::string::npos) {
            continue;
        }
        dos.select_drive(static_cast<std::uint8_t>(letter - 'A'));
        dos.change_directory("\\");
    }
    dos.select_drive(start_drive_);
}

}  // namespace app
