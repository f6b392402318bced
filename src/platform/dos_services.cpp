/*
 * Passes DOS requests on to the machine object that enter_service() returns, fetching it again for
 * each call and keeping no state of its own. Results come back as that object gives them, apart
 * from the date and time, which are repacked into the small structs of the header. TextReader and
 * TextWriter build their buffering on the file calls.
 */
#include "platform/dos_services.h"

#include "machine/clock.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "platform/service_entry.h"

namespace platform {

FileHandle dos_open_read(const char* path) { return enter_service().dos().open_read(path); }

FileHandle dos_create(const char* path) { return enter_service().dos().create(path); }

std::int32_t dos_read(FileHandle file, void* buffer, std::uint16_t count) {
    return enter_service().dos().read(file, buffer, count);
}

std::int32_t dos_write(FileHandle file, const void* buffer, std::uint16_t count) {
    return enter_service().dos().write(file, buffer, count);
}

std::int32_t dos_seek(FileHandle file, std::int32_t offset, SeekFrom from) {
    // The cast hands over SeekFrom's own values 0, 1 and 2, so the enumerators must keep their
    // numbers.
    return enter_service().dos().seek(file, offset, static_cast<int>(from));
}

bool dos_close(FileHandle file) { return enter_service().dos().close(file); }

bool dos_file_exists(const char* path) { return enter_service().dos().file_exists(path); }

std::uint16_t dos_select_drive(std::uint8_t drive) { return enter_service().dos().select_drive(drive); }

std::uint8_t dos_current_drive() { return enter_service().dos().current_drive(); }

bool dos_change_directory(const char* path) { return enter_service().dos().change_directory(path); }

DosDate dos_get_date() {
    // One reading supplies year, month and day, so a midnight between them cannot mix two dates.
    machine::DosClockReading now = enter_service().clock().now();
    return {static_cast<std::uint16_t>(now.time.year), static_cast<std::uint8_t>(now.time.month),
            static_cast<std::uint8_t>(now.time.day)};
}

DosTime dos_get_time() {
    machine::DosClockReading now = enter_service().clock().now();
    return {static_cast<std::uint8_t>(now.time.hour), static_cast<std::uint8_t>(now.time.minute),
            static_cast<std::uint8_t>(now.time.second), static_cast<std::uint8_t>(now.hundredths)};
}

const char* dos_getenv(const char* name) { return enter_service().dos().getenv(name); }

int dos_run_program(const char* path, const char* arg0) {
    // A null arg0 falls back to the path, so the child still gets an argument zero.
    return enter_service().dos().run_program(path, arg0 != nullptr ? arg0 : path);
}

void dos_write_stdout(const char* text, std::size_t length) { enter_service().dos().write_stdout(text, length); }

void dos_write_stderr(const char* text, std::size_t length) { enter_service().dos().write_stderr(text, length); }

// Declared [[noreturn]], so terminate_program must not come back here; callers have no code for
// that case.
void dos_exit(int status) { enter_service().terminate_program(status); }

}  // namespace platform
