/*
 * Serves a DOS program's file, drive, directory and environment calls from folders on the host. A
 * path is parsed, completed with the current drive and that drive's current directory, and
 * resolved to a host file; opening it fills a slot in the handle table, which read, write, seek
 * and close then work on. Configured faults (no disk, device error, read fault, limited space) are
 * applied along the way. A created file becomes final when its handle is closed, so every handle
 * has to pass through close, which the destructor sees to for those still open. Console output
 * goes to a capture string or the host's descriptors, and standard output to the front end too.
 */
#include "machine/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "machine/console_text.h"
#include "machine/critical_error.h"
#include "machine/folder_listing.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "machine/regular_files.h"

namespace machine {

namespace {

// Turns the highest letter into a count: 'F' gives 'F' - 'A' + 1 = 6, raised to the minimum when
// that is larger.
std::uint16_t letter_count_for(char highest) {
    auto count = static_cast<std::uint16_t>(highest - 'A' + 1);
    return std::max(count, DOS_MIN_DRIVE_LETTERS);
}

// A single write may take only part of the text or be interrupted by a signal, so it goes on from
// where the last one stopped until nothing is left.
bool write_all(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t done = ::write(fd, text, length);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text += done;
        length -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

Dos::Dos(const MachineConfig& config, Machine& machine) : machine_(machine), config_(config) {
    for (const DriveMapping& mapping : config.drives) {
        char letter = upper_ascii(std::string(1, mapping.letter))[0];
        // Everything that indexes current_dirs_ by a mapped letter relies on this range check: no
        // other letter gets into drives_.
        if (letter < 'A' || letter > 'Z') continue;
        // A letter mapped twice keeps its last folder.
        drives_.insert_or_assign(letter, DriveFolder(mapping.folder));
    }
    for (const DriveSpace& space : config.drive_space) space_left_[space.letter] = space.free_bytes;
    for (const auto& [name, value] : config.environment) {
        // Names are stored in upper case, which is what getenv compares with. A repeated name
        // keeps its first place in the list and takes the last value.
        std::string upper = upper_ascii(name);
        auto same = [&](const auto& entry) { return entry.first == upper; };
        auto found = std::find_if(environment_.begin(), environment_.end(), same);
        if (found != environment_.end()) found->second = value;
        else environment_.emplace_back(upper, value);
    }
}

// Files a program left open are finished as by its own close: new text replaces its target, and
// text written in place is cut to length.
Dos::~Dos() { close_all_files(); }

bool Dos::is_mapped(char letter) const { return drives_.count(letter) != 0; }

std::uint16_t Dos::drive_letter_count() const {
    char highest = 'A';
    for (const auto& [letter, folder] : drives_) highest = std::max(highest, letter);
    // Drives configured to fail count as well, even without a mapped folder, since select_drive
    // accepts them too.
    for (char letter : config_.no_disk_drives + config_.device_error_drives) {
        if (letter >= 'A' && letter <= 'Z') highest = std::max(highest, letter);
    }
    return letter_count_for(highest);
}

// Returns only if the critical error did not end the program. Even then the answer is false,
// because the drive stays in error and the caller's request has to fail.
bool Dos::drive_answers(char letter, bool writing) {
    bool no_disk = config_.no_disk_drives.find(letter) != std::string::npos;
    bool device = config_.device_error_drives.find(letter) != std::string::npos;
    if (!no_disk && !device) return true;
    raise_critical_error(machine_, critical_error_ax(letter, !no_disk, writing));
    return false;
}

// Resolves a path without raising a critical error, for lookups the program did not ask for
// itself. The result points into drives_, so it must not outlive the mapping. A path without a
// drive letter uses the current drive, and one not starting at the root begins at that drive's own
// current directory.
std::optional<Dos::Target> Dos::locate_quietly(const std::string& path) const {
    auto parsed = parse_dos_path(path);
    if (!parsed) return std::nullopt;
    char letter = parsed->drive != 0 ? parsed->drive : static_cast<char>('A' + current_drive_);
    auto drive = drives_.find(letter);
    if (drive == drives_.end()) return std::nullopt;
    const auto& start = parsed->from_root ? std::vector<std::string>{} : current_dirs_[letter - 'A'];
    auto resolved = drive->second.resolve(start, parsed->parts);
    if (!resolved) return std::nullopt;
    if (!resolved->twins.empty()) warn_of_twins(*resolved);
    return Target{letter, &drive->second, *resolved};
}

std::optional<Dos::Target> Dos::locate(const std::string& path, bool writing, bool& drive_failed) {
    drive_failed = false;
    auto parsed = parse_dos_path(path);
    if (!parsed) return std::nullopt;
    char letter = parsed->drive != 0 ? parsed->drive : static_cast<char>('A' + current_drive_);
    // The drive is asked before the path is resolved, so a drive in error raises its critical
    // error even when the file does not exist or the letter has no folder.
    if (!drive_answers(letter, writing)) {
        drive_failed = true;
        return std::nullopt;
    }
    return locate_quietly(path);
}

void Dos::warn_of_twins(const ResolvedPath& resolved) const {
    // The set remembers each host path already warned about, so a file that is looked up over and
    // over is reported once.
    if (!warned_twins_.insert(resolved.host.string()).second) return;
    std::string taken = resolved.names.empty() ? std::string() : resolved.names.back();
    std::string others;
    for (const std::string& twin : resolved.twins) others += " and \"" + twin + "\"";
    std::filesystem::path folder = resolved.host.parent_path();
    std::string message = "quolex: warning: " + folder.string() + " holds \"" + taken + "\"" + others +
                          ", one name for DOS; \"" + taken + "\" is used\n";
    write_host_message(message);
}

// Takes over fd, and temp if there is one: when the table is full, both are disposed of here and
// the caller has nothing to clean up. A negative fd marks a free slot, and the lowest one is used.
std::int16_t Dos::take_handle(int fd, char drive, const std::filesystem::path& temp,
                              const std::filesystem::path& target) {
    for (int handle = DOS_FIRST_FILE_HANDLE; handle < DOS_HANDLE_COUNT; ++handle) {
        if (files_[handle].fd < 0) {
            files_[handle] = OpenFile{fd, drive, 0, temp, target, std::nullopt};
            return static_cast<std::int16_t>(handle);
        }
    }
    ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
    return DOS_NO_FILE;
}

// The gate for handles coming from the program: numbers outside the table, the standard handles
// and closed slots all give null.
Dos::OpenFile* Dos::file(std::int16_t handle) {
    if (handle < DOS_FIRST_FILE_HANDLE || handle >= DOS_HANDLE_COUNT) return nullptr;
    OpenFile& open = files_[handle];
    return open.fd >= 0 ? &open : nullptr;
}

std::int16_t Dos::open_read(const std::string& path) {
    bool failed = false;
    auto target = locate(path, false, failed);
    if (!target || target->resolved.kind != EntryKind::file) return DOS_NO_FILE;
    // Taken before the file is opened, so the time stamped on the copy cannot be later than the
    // state that info describes.
    const timespec opened_at = stamp_clock();
    struct stat info {};
    int fd = open_regular(target->resolved.host, O_RDONLY, LastLink::refuse, &info);
    if (fd < 0) return DOS_NO_FILE;
    const std::int16_t handle = take_handle(fd, target->drive, {}, {});
    // A drive with a read fault gets no copy, as its files are meant to fail part of the way
    // through.
    if (handle != DOS_NO_FILE && read_fault(target->drive) == nullptr)
        files_[handle].copy = FileCopies::begin(target->resolved.host, info, opened_at);
    return handle;
}

std::int16_t Dos::create(const std::string& path) {
    bool failed = false;
    std::optional<Target> target;
    bool launch_file = false;
    {
        // The file and the launch files are looked up in the same folders,
        // which nothing changes meanwhile: each is read once.
        FolderListingCache listings;
        // Asked for writing, so that a critical error tells the handler a write was under way.
        target = locate(path, true, failed);
        if (!target) return DOS_NO_FILE;
        const EntryKind kind = target->resolved.kind;
        // A missing name is fine here, since the file is about to be made; a folder or anything
        // else that is not a regular file is refused.
        if (kind != EntryKind::file && kind != EntryKind::missing) return DOS_NO_FILE;
        launch_file = is_launch_file(target->resolved);
    }
    const ResolvedPath& resolved = target->resolved;
    // Called before anything is opened or made, so when the callback refuses, the old file is
    // still as it was.
    if (launch_file && config_.on_launch_file && !config_.on_launch_file(machine_, resolved.host.parent_path())) {
        return DOS_NO_FILE;
    }
    // A launch file's old text is spent once it has run, so its new text is
    // written over it: replacing the file would free the old one's blocks,
    // which on a file system that discards freed blocks costs more than all
    // else a launch does. Only a sole file of our own (below).
    if (launch_file && resolved.kind == EntryKind::file) {
        // A negative result is no failure of the call: the file is then replaced by way of a
        // temporary one, like any other.
        const int fd = open_sole_own_file(resolved.host);
        if (fd >= 0) {
            const std::int16_t handle = take_handle(fd, target->drive, {}, {});
            // With this set and no temporary file, close cuts the file to its new length instead
            // of renaming. Until then the old text still lies behind the new.
            if (handle != DOS_NO_FILE) files_[handle].in_place = true;
            return handle;
        }
    }
    // The new text goes to a file of its own that replaces the old one when
    // it is closed: writing into the old one would reach every other name it
    // has, hard links outside the drive included.
    std::filesystem::path temp;
    // Made in the target's own folder because rename cannot move a file from one file system to
    // another.
    int fd = create_beside(resolved.host.parent_path(), resolved.host.filename().string(), temp);
    if (fd < 0) return DOS_NO_FILE;
    struct stat old {};
    if (resolved.kind == EntryKind::file && ::stat(resolved.host.c_str(), &old) == 0) {
        // The replacement takes over the old file's permission bits, which the rename would
        // otherwise lose; the mask drops the file type bits that st_mode also holds.
        fchmod(fd, old.st_mode & 07777);
    }
    return take_handle(fd, target->drive, temp, resolved.host);
}

// Compares resolved host paths rather than text, so a relative path and a full one that lead to
// the same place match. The file need not exist yet.
bool Dos::is_launch_file(const ResolvedPath& resolved) const {
    for (const std::string& path : config_.launch_files) {
        auto launch = locate_quietly(path);
        if (launch && launch->resolved.host == resolved.host) return true;
    }
    return false;
}

const ReadFault* Dos::read_fault(char drive) const {
    for (const ReadFault& fault : config_.read_faults) {
        if (fault.letter == drive) return &fault;
    }
    return nullptr;
}

// Null means the drive has no limit. Otherwise the count is shared by all files on that drive, and
// write deducts from it through the pointer.
std::uint64_t* Dos::space_left(char drive) {
    auto found = space_left_.find(drive);
    return found == space_left_.end() ? nullptr : &found->second;
}

// Returns the bytes read, fewer than asked for at the end of the file, or -1. The 32-bit result
// has room for a full count of 65535 beside the -1.
std::int32_t Dos::read(std::int16_t handle, void* buffer, std::uint16_t count) {
    OpenFile* open = file(handle);
    if (open == nullptr) return -1;
    std::size_t wanted = count;
    if (const ReadFault* fault = read_fault(open->drive)) {
        // The fault counts bytes read through this handle, not the position in the file, and
        // seeking does not reset it. With after_bytes 100 and 90 read, a request for 20 yields 10
        // and the next one fails.
        if (open->bytes_read >= fault->after_bytes) return -1;
        wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, fault->after_bytes - open->bytes_read));
    }
    std::size_t total = 0;
    auto* into = static_cast<char*>(buffer);
    while (total < wanted) {
        ssize_t done = ::read(open->fd, into + total, wanted - total);
        if (done < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (done == 0) break;
        total += static_cast<std::size_t>(done);
    }
    open->bytes_read += total;
    if (open->copy) {
        open->copy->bytes.append(into, total);
        // More than its stamp's size: it is being written to; no copy.
        if (open->copy->bytes.size() > static_cast<std::size_t>(open->copy->stamp.size)) open->copy.reset();
    }
    // A short read proves that the end was reached, and the size must match the stamp as well. A
    // 100-byte file read 64 at a time is kept on the second read (36 bytes); one of 128 bytes
    // needs a third read, which returns 0.
    if (open->copy && total < wanted && open->copy->bytes.size() == static_cast<std::size_t>(open->copy->stamp.size)) {
        copies_.keep(std::move(*open->copy));
        open->copy.reset();
    }
    return static_cast<std::int32_t>(total);
}

namespace {

// Zeros over bytes [from, to) of the file.
bool zero_fill(int fd, std::uint64_t from, std::uint64_t to) {
    static const char zeros[4096] = {};
    while (from < to) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof zeros, to - from));
        const ssize_t done = ::pwrite(fd, zeros, size, static_cast<off_t>(from));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        from += static_cast<std::uint64_t>(done);
    }
    return true;
}

}  // namespace

std::int32_t Dos::write(std::int16_t handle, const void* buffer, std::uint16_t count) {
    // Standard output and error have no slot in the table, so they are served before the handle is
    // looked up, and the full count is reported.
    if (handle == 1 || handle == 2) {
        if (handle == 1) write_stdout(static_cast<const char*>(buffer), count);
        else write_stderr(static_cast<const char*>(buffer), count);
        return count;
    }
    OpenFile* open = file(handle);
    if (open == nullptr) return -1;
    std::size_t wanted = count;
    std::uint64_t* left = space_left(open->drive);
    // A full disk is a short count, not an error, as in DOS: with 10 bytes left, a write of 25
    // stores 10, and the next one returns 0.
    if (left != nullptr) wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *left));
    // Past the new text's end lies the old text: a gap there reads as zeros,
    // as it does in a new file.
    if (open->in_place && wanted > 0 && open->position > open->end) {
        // With 10 bytes of new text and a seek to 15, bytes 10 to 14 are cleared first; writing 5
        // bytes then moves both position and end to 20.
        if (!zero_fill(open->fd, open->end, open->position)) return -1;
        open->end = open->position;
    }
    std::size_t total = 0;
    const auto* from = static_cast<const char*>(buffer);
    while (total < wanted) {
        ssize_t done = ::write(open->fd, from + total, wanted - total);
        if (done < 0) {
            if (errno == EINTR) continue;
            // Once some bytes are in the file, their number is returned rather than an error, so
            // that the program and the space count below agree with what was stored.
            if (total == 0) return -1;
            break;
        }
        total += static_cast<std::size_t>(done);
    }
    if (left != nullptr) *left -= total;
    if (open->in_place) {
        open->position += total;
        open->end = std::max(open->end, open->position);
    }
    return static_cast<std::int32_t>(total);
}

std::int32_t Dos::seek(std::int16_t handle, std::int32_t offset, int from) {
    OpenFile* open = file(handle);
    if (open == nullptr || from < 0 || from > 2) return -1;
    // A copy holds the file from its start, read in order.
    open->copy.reset();
    off_t at = -1;
    if (open->in_place) {
        // The old text past the new one's end is no longer the file's.
        const std::int64_t base = from == 0 ? 0 : static_cast<std::int64_t>(from == 1 ? open->position : open->end);
        if (base + offset >= 0) at = ::lseek(open->fd, static_cast<off_t>(base + offset), SEEK_SET);
        if (at >= 0) open->position = static_cast<std::uint64_t>(at);
    } else {
        at = ::lseek(open->fd, offset, from == 0 ? SEEK_SET : from == 1 ? SEEK_CUR : SEEK_END);
    }
    // DOS_positions are returned as a signed 32-bit number, so a larger one cannot be reported.
    if (at < 0 || at > INT32_MAX) return -1;
    return static_cast<std::int32_t>(at);
}

// The point where a created file takes effect. Each step runs only as far as the ones before
// allow: if closing the new text fails, it is not renamed over the target, the temporary file is
// removed and the old file stays. The slot is freed whatever the outcome.
bool Dos::close(std::int16_t handle) {
    OpenFile* open = file(handle);
    if (open == nullptr) return false;
    // Cuts off what remains of the old text behind the new; this needs the descriptor, so it comes
    // before the close.
    bool ok = !open->in_place || ::ftruncate(open->fd, static_cast<off_t>(open->end)) == 0;
    ok = ::close(open->fd) == 0 && ok;
    if (!open->temp.empty()) {
        ok = ok && ::rename(open->temp.c_str(), open->target.c_str()) == 0;
        if (!ok) ::unlink(open->temp.c_str());
    }
    *open = OpenFile{};
    return ok;
}

void Dos::close_all_files() {
    for (int handle = DOS_FIRST_FILE_HANDLE; handle < DOS_HANDLE_COUNT; ++handle) {
        close(static_cast<std::int16_t>(handle));
    }
}

// Opens and closes the file on each call, and holds no handle between lines; the caller passes the
// returned next as the following offset. For "AB", CR, LF, "C", offset 0 gives "AB" and next 4,
// offset 4 gives "C" and next 5, and offset 5 gives end.
Dos::TextLine Dos::read_text_line(const std::string& path, std::uint64_t offset, std::size_t keep) {
    TextLine line;
    auto target = locate_quietly(path);
    if (!target || target->resolved.kind != EntryKind::file) {
        line.result = TextLine::Result::missing;
        return line;
    }
    const char letter = target->drive;
    // Reported as a result instead of through the critical error handler, which locate would have
    // called.
    if (config_.no_disk_drives.find(letter) != std::string::npos ||
        config_.device_error_drives.find(letter) != std::string::npos) {
        line.result = TextLine::Result::not_ready;
        return line;
    }
    int fd = open_regular(target->resolved.host, O_RDONLY, LastLink::refuse);
    if (fd < 0) {
        line.result = TextLine::Result::missing;
        return line;
    }
    const ReadFault* fault = read_fault(letter);
    std::uint64_t at = offset;
    bool text_seen = false;
    char buffer[4096];
    for (;;) {
        std::size_t wanted = sizeof buffer;
        if (fault != nullptr) {
            // Here the fault is measured from the start of the file, because every call begins
            // afresh at an offset.
            if (at >= fault->after_bytes) {
                line.result = TextLine::Result::read_fault;
                break;
            }
            wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, fault->after_bytes - at));
        }
        ssize_t got = ::pread(fd, buffer, wanted, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            line.result = TextLine::Result::read_fault;
            break;
        }
        if (got == 0) {
            // A last line without a line feed still counts as a line; the end is reported by the
            // call after it.
            line.result = text_seen ? TextLine::Result::line : TextLine::Result::end;
            break;
        }
        std::size_t used = 0;
        bool ended = false;
        for (; used < static_cast<std::size_t>(got); ++used) {
            char c = buffer[used];
            if (c == '\x1A') {
                // Ctrl-Z ends the file; the line before it still counts.
                line.result = text_seen ? TextLine::Result::line : TextLine::Result::end;
                // The Ctrl-Z itself is not consumed, so next points at it, and the following call
                // meets it first and reports the end.
                ended = true;
                break;
            }
            // Set for CR and LF too, so that a blank line comes back as an empty line and not as
            // the end of the file.
            text_seen = true;
            if (c == '\n') {
                ++used;
                line.result = TextLine::Result::line;
                ended = true;
                break;
            }
            // Characters beyond keep are dropped but still passed over, so the next call starts at
            // the next line and not in the rest of this one.
            if (c != '\r' && line.text.size() < keep) line.text += c;
        }
        // Without a line end in the buffer, reading goes on behind it, so a line may be longer
        // than 4096 bytes.
        at += used;
        if (ended) break;
    }
    ::close(fd);
    line.next = at;
    return line;
}

bool Dos::file_exists(const std::string& path) {
    bool failed = false;
    auto target = locate(path, false, failed);
    return target && target->resolved.kind == EntryKind::file;
}

std::uint16_t Dos::select_drive(std::uint8_t drive) {
    // Like DOS, a drive that does not exist leaves the current one as it was.
    if (drive < 26 && (is_mapped(static_cast<char>('A' + drive)) ||
                       config_.no_disk_drives.find(static_cast<char>('A' + drive)) != std::string::npos ||
                       config_.device_error_drives.find(static_cast<char>('A' + drive)) != std::string::npos)) {
        current_drive_ = drive;
    }
    return drive_letter_count();
}

bool Dos::change_directory(const std::string& path) {
    bool failed = false;
    auto target = locate(path, false, failed);
    if (!target || target->resolved.kind != EntryKind::folder) return false;
    // Sets the directory of the drive named in the path and leaves the current drive alone. The
    // resolved names are stored, so a relative path is already complete here.
    current_dirs_[target->drive - 'A'] = target->resolved.names;
    return true;
}

// Gives the path without its drive letter: the names GAMES and NEW become "\GAMES\NEW", and the
// root is a lone backslash.
std::string Dos::current_directory(char letter) const {
    if (letter < 'A' || letter > 'Z') return "\\";
    std::string text;
    for (const auto& name : current_dirs_[letter - 'A']) text += "\\" + name;
    return text.empty() ? "\\" : text;
}

// A letter of 0 stands for the current drive.
std::optional<std::filesystem::path> Dos::current_host_folder(char letter) const {
    if (letter == 0) letter = static_cast<char>('A' + current_drive_);
    auto drive = drives_.find(letter);
    if (drive == drives_.end()) return std::nullopt;
    return drive->second.host_path(current_dirs_[letter - 'A']);
}

std::optional<std::filesystem::path> Dos::drive_root(char letter) const {
    auto drive = drives_.find(letter);
    if (drive == drives_.end()) return std::nullopt;
    return drive->second.root();
}

std::optional<std::filesystem::path> Dos::host_file(const std::string& path) const {
    auto target = locate_quietly(path);
    if (!target || target->resolved.kind != EntryKind::file) return std::nullopt;
    return target->resolved.host;
}

// The pointer leads into the stored environment, so it is good only as long as that entry is
// unchanged. Null means the name is not set.
const char* Dos::getenv(const std::string& name) const {
    std::string upper = upper_ascii(name);
    for (const auto& [key, value] : environment_) {
        if (key == upper) return value.c_str();
    }
    return nullptr;
}

// The strings stay the caller's and must live until capturing is switched off with null pointers,
// which sends output back to the host's descriptors.
void Dos::capture_output(std::string* out, std::string* err) {
    captured_out_ = out;
    captured_err_ = err;
}

void Dos::write_stdout(const char* text, std::size_t length) {
    const std::string shown = console_text_as_utf8({text, length});
    if (captured_out_ != nullptr) captured_out_->append(shown);
    else write_all(1, shown.data(), shown.size());
    // The front end receives the original code page 437 bytes, whereas the host side gets the
    // UTF-8 text.
    machine_.frontend().on_text_output(machine_, text, length);
}

void Dos::write_stderr(const char* text, std::size_t length) const {
    write_host_message(console_text_as_utf8({text, length}));
}

// Takes text that is already fit for the host, such as a warning with host file names, and so does
// no code page conversion.
void Dos::write_host_message(const std::string& text) const {
    if (captured_err_ != nullptr) captured_err_->append(text);
    else write_all(2, text.data(), text.size());
}

}  // namespace machine
