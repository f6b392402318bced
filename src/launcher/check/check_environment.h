#pragma once
// What the configuration checker asks of the machine the commands would
// run on: whether a working folder is there and whether a command is found
// as the launch loop would find it.

#include <cstdint>
#include <string>

namespace launcher {

enum class FolderState : std::uint8_t {
    present,
    missing,
    drive_not_mapped,
    drive_unusable,  // no disk, or a device error
};

class CheckEnvironment {
public:
    virtual ~CheckEnvironment() = default;
    // A command's directory field ("C:\BIN", "\DATA", "D:"), as the launch enters it.
    virtual FolderState folder_state(const std::string& directory) const = 0;
    // The command's first word, run from that directory (empty: the start one).
    virtual bool program_found(const std::string& word, const std::string& directory) const = 0;
    // True when that command is a DOS program on a drive and DOSBox, which
    // would run it, is not installed.
    virtual bool dos_program_without_dosbox(const std::string& /*word*/, const std::string& /*directory*/) const {
        return false;
    }
};

}  // namespace launcher
