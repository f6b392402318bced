#include "app/config_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/calendar_report.h"
#include "app/checked_configurations.h"
#include "app/machine_check_environment.h"
#include "frontends/headless/headless_frontend.h"
#include "launcher/check/config_check.h"
#include "machine/bytes_hash.h"
#include "machine/clock.h"
#include "machine/dos.h"
#include "machine/regular_files.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int STATUS_CLEAN = 0;
constexpr int STATUS_ERRORS = 1;
constexpr int STATUS_UNREADABLE = 2;
constexpr const char* DEFAULT_DRIVES = "ac";
// Far beyond what the program could load in its 1 MiB at most.
constexpr std::size_t MAX_FILE_BYTES = 4u << 20;

// The program's own exit statuses when its memory runs out: a window's
// saved background (1) or a library object (100 + the error code).
bool is_out_of_memory_status(int status) { return status == 1 || (status >= 100 && status < 124); }

struct CheckInput {
    bool ok = false;
    std::string name;  // as the findings name it
    std::string bytes;
    std::string error;  // why there is nothing to read (with `name`: why it cannot be read)
};

// A machine that only answers questions: no display, no keys.
class QuietMachine {
public:
    explicit QuietMachine(const machine::MachineConfig& config)
        : frontend_(frontends::KeyScript{},
                    [](machine::Machine&, const std::string&) { return machine::Status{machine::HostError{}}; }),
          machine_(config, frontend_) {}
    machine::Machine& get() { return machine_; }

private:
    frontends::HeadlessFrontend frontend_;
    machine::Machine machine_;
};

// A regular file only: a FIFO or a device would never end, or block.
std::optional<std::string> read_host_file(const fs::path& path, std::string& error) {
    const int fd = machine::open_regular(path, O_RDONLY, machine::LastLink::follow);
    if (fd < 0) {
        const int open_errno = errno;
        const std::string there = machine::not_regular(path, machine::LastLink::follow);
        error = there.empty() ? std::strerror(open_errno) : "it is " + there + ", not a regular file";
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (text.size() <= MAX_FILE_BYTES) {
        n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const int read_errno = errno;
    ::close(fd);
    if (text.size() > MAX_FILE_BYTES) {
        error = "it is larger than 4 MiB, more than the palmtop's whole memory";
        return std::nullopt;
    }
    if (n < 0) {
        error = std::strerror(read_errno);
        return std::nullopt;
    }
    return text;
}

bool drive_in_error(const machine::MachineConfig& config, char letter) {
    return config.no_disk_drives.find(letter) != std::string::npos ||
           config.device_error_drives.find(letter) != std::string::npos;
}

// The file the program's search would find: each drive letter of its first
// argument in turn, a drive in error counting as one without the file.
CheckInput program_config(const AppOptions& options, machine::Machine& machine) {
    CheckInput input;
    const std::string drives = !options.program_arguments.empty() ? options.program_arguments[0] : DEFAULT_DRIVES;
    for (char c : drives) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (letter < 'A' || letter > 'Z' || drive_in_error(machine.config(), letter)) continue;
        if (!machine.dos().is_mapped(letter)) continue;
        const std::optional<fs::path> host = machine.dos().host_file(std::string(1, letter) + ":\\QUOLEX.INI");
        if (!host) continue;
        input.name = host->string();
        // The program read the file at its start: while the file is the same,
        // those bytes are what a read would give.
        if (const std::optional<std::string_view> copy = machine.dos().read_copy(*host)) {
            input.bytes = *copy;
            input.ok = true;
            return input;
        }
        std::string error;
        std::optional<std::string> bytes = read_host_file(*host, error);
        if (!bytes) {
            input.error = error;
            return input;
        }
        input.bytes = std::move(*bytes);
        input.ok = true;
        return input;
    }
    input.error = "QUOLEX.INI is on none of the drives \"" + drives + "\"";
    return input;
}

CheckInput named_file(const std::string& file) {
    CheckInput input;
    input.name = file;
    std::string error;
    std::optional<std::string> bytes = read_host_file(file, error);
    if (!bytes) {
        input.error = error;
        return input;
    }
    input.bytes = std::move(*bytes);
    input.ok = true;
    return input;
}

std::int16_t host_mode_of(machine::HostPicture host) {
    switch (host) {
        case machine::HostPicture::sysmgr: return 1;
        case machine::HostPicture::maxdos: return 2;
        case machine::HostPicture::dos: break;
    }
    return 0;
}

// Standard output and error sent elsewhere for a while.
class SilencedOutput {
public:
    SilencedOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        saved_out_ = dup(STDOUT_FILENO);
        saved_err_ = dup(STDERR_FILENO);
        if (null >= 0 && saved_out_ >= 0 && saved_err_ >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) close(null);
    }
    ~SilencedOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        if (saved_out_ >= 0) {
            dup2(saved_out_, STDOUT_FILENO);
            close(saved_out_);
        }
        if (saved_err_ >= 0) {
            dup2(saved_err_, STDERR_FILENO);
            close(saved_err_);
        }
    }
    SilencedOutput(const SilencedOutput&) = delete;
    SilencedOutput& operator=(const SilencedOutput&) = delete;

private:
    int saved_out_ = -1;
    int saved_err_ = -1;
};

// A drive letter the options leave free, for the copy of the file under test.
std::optional<char> spare_letter(const machine::MachineConfig& config) {
    for (char letter = 'Z'; letter > 'C'; --letter) {
        bool taken = drive_in_error(config, letter);
        for (const machine::DriveMapping& drive : config.drives) taken = taken || drive.letter == letter;
        if (!taken) return letter;
    }
    return std::nullopt;
}

// Starts the program once on the file, with the options' memory and no
// keys: its menus fit when it comes to wait for a key.
bool menus_fit_in_memory(const AppOptions& options, const std::string& bytes, const machine::ProgramEntry& program) {
    std::optional<char> letter = spare_letter(options.machine);
    if (!letter) return true;
    std::string folder_template = (fs::temp_directory_path() / "quolex-check-XXXXXX").string();
    if (mkdtemp(folder_template.data()) == nullptr) return true;
    const fs::path folder = folder_template;
    bool fit = true;
    std::FILE* copy = std::fopen((folder / "QUOLEX.INI").c_str(), "wb");
    bool written = copy != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), copy) == bytes.size();
    if (copy != nullptr && std::fclose(copy) != 0) written = false;
    if (written) {
        machine::MachineConfig config = options.machine;
        config.drives.push_back({*letter, folder});
        // No alarm falls due: the trial must never launch anything.
        config.alarm.reset();
        config.calendars.clear();
        QuietMachine trial(config);
        std::vector<std::string> args{config.program_path, std::string(1, *letter)};
        if (options.program_arguments.size() >= 2) args.push_back(options.program_arguments[1]);
        machine::RunResult result;
        {
            SilencedOutput silenced;
            result = trial.get().run_program(program, args);
        }
        fit = result.input_exhausted || !is_out_of_memory_status(result.status);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return fit;
}

// `trial`: start the program once on the file to see whether its menus fit.
launcher::CheckOutcome findings(const AppOptions& options, const CheckInput& input, machine::Machine& machine,
                                const machine::ProgramEntry& program, bool trial) {
    MachineCheckEnvironment environment(machine);
    launcher::CheckSettings settings;
    settings.host_mode = host_mode_of(options.machine.host);
    if (options.program_arguments.size() >= 2) settings.start_section = options.program_arguments[1];
    settings.environment = &environment;
    if (trial && !menus_fit_in_memory(options, input.bytes, program)) {
        settings.memory_short_kb = options.machine.memory_kb;
    }
    return launcher::check_configuration(input.name, input.bytes, settings);
}

// All that the start-up findings depend on and is cheap to tell: the file,
// the drives, the DOS environment, the program's arguments, and the host's
// PATH with the time each of its folders last changed (a command installed
// or removed there). The program's version too: a new one may find more.
std::uint64_t findings_key(const AppOptions& options, const CheckInput& input) {
    std::string text = std::string(QUOLEX_VERSION) + '\0' + input.name + '\0';
    text += std::to_string(input.bytes.size()) + '\0' + input.bytes;
    for (const machine::DriveMapping& drive : options.machine.drives) {
        text += std::string(1, drive.letter) + '=' + drive.folder.string() + '\0';
    }
    text += options.machine.no_disk_drives + '\0' + options.machine.device_error_drives + '\0';
    text += std::to_string(static_cast<int>(options.machine.host)) + '\0';
    for (const auto& [name, value] : options.machine.environment) text += name + '=' + value + '\0';
    for (const std::string& argument : options.program_arguments) text += argument + '\0';
    const char* path = std::getenv("PATH");
    text += std::string("PATH=") + (path != nullptr ? path : "") + '\0';
    for (std::string_view rest = path != nullptr ? path : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        struct stat info {};
        if (folder.empty() || ::stat(folder.c_str(), &info) != 0) continue;
        text += std::to_string(info.st_mtim.tv_sec) + '.' + std::to_string(info.st_mtim.tv_nsec) + '\0';
    }
    return machine::bytes_hash(text.data(), text.size());
}

void print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

int run_config_check(const AppOptions& options, const machine::ProgramEntry& program) {
    QuietMachine machine(options.machine);
    const CheckInput input =
        options.check_file.empty() ? program_config(options, machine.get()) : named_file(options.check_file);
    if (!input.ok && input.name.empty()) {
        std::fprintf(stderr, "quolex: --check: %s\n", input.error.c_str());
        return STATUS_UNREADABLE;
    }
    const launcher::CheckOutcome outcome = input.ok ? findings(options, input, machine.get(), program, true)
                                                    : launcher::unreadable_configuration(input.name, input.error);
    print(stdout, outcome.findings);
    print(stdout, outcome.summary);
    print(stdout, calendar_report(options.machine, machine.get().clock().now().time));
    std::fflush(stdout);
    if (!input.ok) return STATUS_UNREADABLE;
    return outcome.errors ? STATUS_ERRORS : STATUS_CLEAN;
}

std::string startup_findings(const AppOptions& options, const machine::ProgramEntry& program,
                             machine::Machine& running) {
    const CheckInput input = program_config(options, running);
    if (!input.ok) return {};
    CheckedConfigurations checked(CheckedConfigurations::default_folder());
    const std::uint64_t key = findings_key(options, input);
    if (checked.contains(key)) return {};
    QuietMachine machine(options.machine);
    // No trial run here: the run that follows is one, and menus too big for
    // the memory are its own to report, as they always were.
    const launcher::CheckOutcome outcome = findings(options, input, machine.get(), program, false);
    checked.add(key);
    if (outcome.findings.empty()) return {};
    return outcome.findings + "quolex: " + outcome.summary +
           "quolex: said once for the file as it stands; quolex --check says it again\n";
}

}  // namespace app
