#pragma once
// Everything the `quolex` command's machine options choose.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace machine {

class Machine;

enum class HostPicture { dos, sysmgr, maxdos };

struct CalendarTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct DriveMapping {
    char letter = 'C';  // upper case
    std::filesystem::path folder;
};

// A drive with only `free_bytes` left: writes past that are refused, as on a full disk.
struct DriveSpace {
    char letter = 'C';
    std::uint64_t free_bytes = 0;
};

// Reads of any file opened on the drive fail once `after_bytes` of that file were read.
struct ReadFault {
    char letter = 'C';
    std::uint64_t after_bytes = 0;
};

struct MachineConfig {
    std::vector<DriveMapping> drives;
    std::string no_disk_drives = "A";  // letters, upper case
    std::string device_error_drives;   // letters, upper case
    HostPicture host = HostPicture::dos;
    int model = 200;  // 0, 95, 100 or 200
    bool graphics_services = true;
    std::string program_path = "C:\\QUOLEX.EXE";
    std::vector<std::pair<std::string, std::string>> environment = {{"PATH", "C:\\"}, {"COMSPEC", "C:\\COMMAND.COM"}};
    std::optional<CalendarTime> clock_start;       // none: the host's local time
    std::optional<CalendarTime> alarm;             // seconds unused
    std::vector<std::filesystem::path> calendars;  // iCalendar files or folders of them
    bool calendar_starts = false;                  // events' starts are alarms too
    std::uint32_t memory_kb = 512;
    std::vector<DriveSpace> drive_space;
    std::vector<ReadFault> read_faults;
    // Batch lines one launch may run (0: no limit). A batch file that calls
    // itself runs until Ctrl-C; tests and fuzzing need it to end by itself.
    std::uint64_t batch_line_limit = 0;
    // DOS paths of the launch batch files, and what runs before the program
    // creates one, given the host folder it goes in: false refuses the file
    // as DOS refuses one it cannot make. The command takes its launch lock
    // there (app/launch_file_lock.h).
    std::vector<std::string> launch_files;
    std::function<bool(Machine& machine, const std::filesystem::path& folder)> on_launch_file;
    // DOSBox, which runs the DOS programs that batch lines name: the
    // program (a name looked up on the host's PATH, or a path), and the
    // user's own configuration file read before Quolex's (empty: none).
    std::string dosbox_program = "dosbox";
    std::filesystem::path dosbox_conf;
};

}  // namespace machine
