#pragma once
// The program's binding to DOS: files, drives and directories, date and
// time, environment, child programs, standard handles and ending the program.

#include <cstddef>
#include <cstdint>

namespace platform {

using FileHandle = std::int16_t;
inline constexpr FileHandle NO_FILE = -1;

enum class SeekFrom : std::uint8_t { start = 0, current = 1, end = 2 };

// Raw byte files. Names are DOS paths ("C:\\_DAT\\SETUP.ENV", "FOO.BAT").
FileHandle dos_open_read(const char* path);  // 3Dh; NO_FILE on failure
FileHandle dos_create(const char* path);     // 3Ch, creates or truncates; NO_FILE on failure
// Bytes read (short at the end of the file, 0 at the end), or -1 on failure.
std::int32_t dos_read(FileHandle file, void* buffer, std::uint16_t count);
// Bytes written (short when the disk is full), or -1 on failure.
std::int32_t dos_write(FileHandle file, const void* buffer, std::uint16_t count);
// The new position from the start, or -1 on failure.
std::int32_t dos_seek(FileHandle file, std::int32_t offset, SeekFrom from);
bool dos_close(FileHandle file);
// True when the path names an existing regular file (no wildcards).
bool dos_file_exists(const char* path);

// 0Eh: makes drive (0 = A) current and returns the number of drive letters.
std::uint16_t dos_select_drive(std::uint8_t drive);
std::uint8_t dos_current_drive();             // 19h, 0 = A
bool dos_change_directory(const char* path);  // 3Bh

struct DosDate {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
};
struct DosTime {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
};
DosDate dos_get_date();  // 2Ah
DosTime dos_get_time();  // 2Ch

// The value of a DOS environment variable, or nullptr.
const char* dos_getenv(const char* name);

// 4Bh: runs `path` with `arg0` as its argument zero and waits for it.
// Returns its exit status, or -1 when it could not be run.
int dos_run_program(const char* path, const char* arg0);

void dos_write_stdout(const char* text, std::size_t length);
void dos_write_stderr(const char* text, std::size_t length);

// 4Ch: ends the program with `status`, from wherever it is called.
[[noreturn]] void dos_exit(int status);

}  // namespace platform
