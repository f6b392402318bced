#pragma once
// DOS: drives mapped to host folders, each with its own current directory,
// the current drive, file handles, critical errors, the environment, child
// programs and the standard handles.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/dos_paths.h"
#include "machine/file_copies.h"
#include "machine/machine_config.h"

namespace machine {

class Machine;

inline constexpr std::int16_t DOS_NO_FILE = -1;
inline constexpr int DOS_HANDLE_COUNT = 20;  // handles 0 to 19; 0 to 4 are the standard ones
inline constexpr int DOS_FIRST_FILE_HANDLE = 5;
inline constexpr std::uint16_t DOS_MIN_DRIVE_LETTERS = 5;

class Dos {
public:
    Dos(const MachineConfig& config, Machine& machine);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    // Files; the failures of DOS come back as DOS_NO_FILE, -1 or false.
    std::int16_t open_read(const std::string& path);
    std::int16_t create(const std::string& path);
    std::int32_t read(std::int16_t handle, void* buffer, std::uint16_t count);
    std::int32_t write(std::int16_t handle, const void* buffer, std::uint16_t count);
    std::int32_t seek(std::int16_t handle, std::int32_t offset, int from);  // 0 start, 1 current, 2 end
    bool close(std::int16_t handle);
    bool file_exists(const std::string& path);
    // Closes what the program left open (the end of a run).
    void close_all_files();

    // Drives and directories.
    std::uint16_t select_drive(std::uint8_t drive);
    std::uint8_t current_drive() const { return current_drive_; }
    bool change_directory(const std::string& path);
    std::uint16_t drive_letter_count() const;
    bool is_mapped(char letter) const;
    // "\" or "\GAMES\CHESS" (host names as found).
    std::string current_directory(char letter) const;
    // The host folder of a drive's current directory (the current drive when 0).
    std::optional<std::filesystem::path> current_host_folder(char letter = 0) const;
    // The host folder a drive is mapped to (its real path).
    std::optional<std::filesystem::path> drive_root(char letter) const;
    // The host path of an existing regular file, with no critical error.
    std::optional<std::filesystem::path> host_file(const std::string& path) const;
    // The bytes of a small host file that the program read whole, while
    // the file is unchanged since; nothing otherwise.
    std::optional<std::string_view> read_copy(const std::filesystem::path& host) const { return copies_.find(host); }

    // One line of a text file, read from byte `offset` as DOS's command
    // interpreter reads a batch file, a line at a time: carriage returns
    // dropped, a line feed or Ctrl-Z ends the line, and only the first `keep`
    // characters are kept. A drive given as having no disk (or as not being
    // a disk) fails, and so do reads past a read fault, with no critical
    // error: no program is there to answer one.
    struct TextLine {
        enum class Result { line, end, missing, not_ready, read_fault };
        Result result = Result::end;
        std::string text;
        std::uint64_t next = 0;  // where the following line starts
    };
    TextLine read_text_line(const std::string& path, std::uint64_t offset, std::size_t keep);

    // Environment: names upper case.
    const char* getenv(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& environment() const { return environment_; }

    // 4Bh: a host executable on a mapped drive, run in the host folder of the
    // current drive and directory; its exit status, -1 when it cannot run.
    int run_program(const std::string& path, const std::string& arg0);

    // Standard output and error: the host's, or strings while captured.
    // What is written is the DOS console's code page 437 text, and goes out
    // as the host's terminal shows it (console_text_as_utf8); the front end
    // is given standard output's bytes as they were written.
    void write_stdout(const char* text, std::size_t length);
    void write_stderr(const char* text, std::size_t length) const;
    // A message of Quolex's own on standard error (host names in it are the
    // host's UTF-8), as it stands.
    void write_host_message(const std::string& text) const;
    void capture_output(std::string* out, std::string* err);

private:
    struct OpenFile {
        int fd = -1;
        char drive = 0;
        std::uint64_t bytes_read = 0;
        std::filesystem::path temp;    // a created file: written here, renamed over
        std::filesystem::path target;  // `target` when closed
        std::optional<FileCopy> copy;  // what has been read, while it is the file from its start
        // A launch file written over in place: the new text's end, where the
        // file is cut when it is closed, and the position written at.
        bool in_place = false;
        std::uint64_t end = 0;
        std::uint64_t position = 0;
    };
    struct Target {
        char drive = 0;
        const DriveFolder* folder = nullptr;
        ResolvedPath resolved;
    };

    // Resolves a DOS path; raises the critical error on a drive in error
    // (false: the request fails).
    std::optional<Target> locate(const std::string& path, bool writing, bool& drive_failed);
    std::optional<Target> locate_quietly(const std::string& path) const;
    bool drive_answers(char letter, bool writing);
    bool is_launch_file(const ResolvedPath& resolved) const;
    std::int16_t take_handle(int fd, char drive, const std::filesystem::path& temp,
                             const std::filesystem::path& target);
    // Names the twins (names differing only in case) of a resolved path, once each.
    void warn_of_twins(const ResolvedPath& resolved) const;
    OpenFile* file(std::int16_t handle);
    std::uint64_t* space_left(char drive);
    const ReadFault* read_fault(char drive) const;

    Machine& machine_;
    const MachineConfig& config_;
    std::map<char, DriveFolder> drives_;
    std::array<std::vector<std::string>, 26> current_dirs_{};
    std::uint8_t current_drive_ = 2;
    std::array<OpenFile, DOS_HANDLE_COUNT> files_{};
    std::map<char, std::uint64_t> space_left_;
    FileCopies copies_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::string* captured_out_ = nullptr;
    std::string* captured_err_ = nullptr;
    mutable std::set<std::string> warned_twins_;
};

}  // namespace machine
