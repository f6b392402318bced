#pragma once
// The configuration checker's questions answered by a machine booted with
// the command's drives and environment: working folders as the launch
// enters them, commands as the launch loop finds them.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "launcher/check/check_environment.h"
#include "machine/command_interpreter.h"
#include "machine/folder_listing.h"
#include "machine/machine.h"

namespace app {

class MachineCheckEnvironment : public launcher::CheckEnvironment {
public:
    explicit MachineCheckEnvironment(machine::Machine& machine);

    launcher::FolderState folder_state(const std::string& directory) const override;
    bool program_found(const std::string& word, const std::string& directory) const override;
    bool dos_program_without_dosbox(const std::string& word, const std::string& directory) const override;

private:
    enum class Found : std::uint8_t { nowhere, program, dos_program };
    Found find(const std::string& word, const std::string& directory) const;
    // Enters the directory as the launch would; false when it cannot.
    bool enter(const std::string& directory) const;
    void back_to_start() const;

    // Every command is looked up in the same folders, which the check leaves
    // alone: a word looked up once from a folder gives the same answer again.
    machine::FolderListingCache listings_;
    mutable std::map<std::pair<std::string, std::string>, Found> found_;
    machine::Machine& machine_;
    machine::CommandInterpreter interpreter_;
    std::uint8_t start_drive_ = 2;
};

}  // namespace app
