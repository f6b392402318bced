/*
 * Runs a DOS program in DOSBox and returns its errorlevel as the status of the run. run_dosbox
 * makes a temporary folder, links the usable drives into it, writes a configuration and a batch
 * file there, starts DOSBox through the front end, and then reads the output and the level back
 * from files on a private drive. Reasons for not running are written to DOS standard output. The
 * folder must last until the results are read, and it must be gone before run_in_dosbox raises a
 * held signal.
 */
#include "machine/dosbox_run.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "machine/dos.h"
#include "machine/dosbox_script.h"
#include "machine/frontend.h"
#include "machine/host_process.h"
#include "machine/machine.h"

namespace machine {

namespace {

namespace fs = std::filesystem;

// The private folder of one run, gone with it: the files written for
// DOSBox, a link to each drive's folder and the drive the level comes back on.
class RunFolder {
public:
    static std::optional<RunFolder> make(std::string& error) {
        const char* tmpdir = std::getenv("TMPDIR");
        // An unset, empty or relative TMPDIR falls back to /tmp. DOSBox is started in the run's
        // own folder, where a relative path would lead somewhere else.
        std::string base = tmpdir != nullptr && *tmpdir == '/' ? tmpdir : "/tmp";
        // DOSBox's MOUNT takes the folder in quotes, so it must hold none.
        if (base.find('"') != std::string::npos) base = "/tmp";
        std::string name = base + "/quolex-dosbox-XXXXXX";
        // mkdtemp replaces the X's in `name` itself and creates the folder for this user only, so
        // runs at the same time do not share one.
        if (mkdtemp(name.data()) == nullptr) {
            error = "cannot make a temporary folder in " + base + ": " +
                    std::error_code(errno, std::generic_category()).message();
            return std::nullopt;
        }
        return RunFolder(name);
    }
    // The source is cleared explicitly, as a moved-from path has no specified value: its
    // destructor must not remove the folder that now belongs to the new object.
    RunFolder(RunFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    RunFolder& operator=(RunFolder&&) = delete;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder() {
        std::error_code ignored;
        // Removes the links themselves, never what they point at.
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    explicit RunFolder(fs::path path) : path_(std::move(path)) {}
    fs::path path_;
};

bool write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing before the test brings out errors that appear only when the buffer is flushed, such
    // as a full disk.
    out.close();
    return !out.fail();
}

// nullopt means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A drive configured to have no disk or a device error is not mounted for DOSBox, even when a
// folder is mapped to it.
bool drive_usable(const MachineConfig& config, const Dos& dos, char letter) {
    return dos.is_mapped(letter) && config.no_disk_drives.find(letter) == std::string::npos &&
           config.device_error_drives.find(letter) == std::string::npos;
}

// The letter the private drive takes: the highest one neither the machine
// nor DOSBox (Z:) uses.
std::optional<char> free_letter(const MachineConfig& config, const Dos& dos) {
    // Starts below Z and stops at D, so A to C are not taken even when free. Letters configured to
    // fail count as used.
    for (char letter = 'Y'; letter >= 'D'; --letter) {
        if (!dos.is_mapped(letter) && config.no_disk_drives.find(letter) == std::string::npos &&
            config.device_error_drives.find(letter) == std::string::npos) {
            return letter;
        }
    }
    return std::nullopt;
}

// The plan for this run; the drives are linked into `folder`, so that
// DOSBox is given only folder names it can read.
Expected<DosboxPlan> make_plan(Machine& machine, const fs::path& folder, const std::string& dos_path,
                               const std::vector<std::string>& words) {
    const MachineConfig& config = machine.config();
    Dos& dos = machine.dos();
    DosboxPlan plan;
    const char current = static_cast<char>('A' + dos.current_drive());
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!drive_usable(config, dos, letter)) continue;
        std::optional<fs::path> root = dos.drive_root(letter);
        if (!root) continue;
        const fs::path link = folder / std::string(1, letter);
        // The mount gets the link's path, such as the run's folder followed by /C, so odd
        // characters in the real folder's name stay out of the configuration.
        std::error_code error;
        fs::create_directory_symlink(*root, link, error);
        if (error) return HostError{"cannot link drive " + std::string(1, letter) + ": for DOSBox: " + error.message()};
        plan.mounts.push_back({letter, link.string()});
        // The current drive is held back and added after the loop, so it comes last: with A, C and
        // D usable and C current, the order is A, D, C.
        if (letter != current) plan.directories.emplace_back(letter, dos.current_directory(letter));
    }
    plan.directories.emplace_back(current, dos.current_directory(current));
    std::optional<char> private_letter = free_letter(config, dos);
    if (!private_letter) return HostError{"no drive letter is left for DOSBox's own drive"};
    const fs::path private_folder = folder / "run";
    std::error_code error;
    fs::create_directory(private_folder, error);
    if (error) return HostError{"cannot make DOSBox's own drive: " + error.message()};
    plan.result = {*private_letter, private_folder.string()};
    plan.environment = dos.environment();
    plan.program = dos_path;
    // The first word is the program's name as typed; dos_path takes its place, and only the rest
    // are arguments.
    plan.arguments.assign(words.begin() + 1, words.end());
    // With the dummy window nothing is seen on a screen, so the output has to come back through a
    // file, which run_dosbox copies to standard output.
    plan.capture_output = machine.frontend().dos_window() == DosWindow::dummy;
    // A configuration of the user's own may already have mounted folders on the letters needed
    // here.
    plan.unmount_first = !config.dosbox_conf.empty();
    return plan;
}

void say(Machine& machine, const std::string& text) {
    const std::string line = text + "\r\n";
    machine.dos().write_stdout(line.data(), line.size());
}

HostRun run_dosbox(Machine& machine, const std::string& dos_path, const std::vector<std::string>& words) {
    const MachineConfig& config = machine.config();
    const std::string name = words.empty() ? dos_path : words[0];
    const DosWindow window = machine.frontend().dos_window();
    // The checks down to the configuration's come before the temporary folder is made, so refusing
    // there leaves nothing to remove.
    if (window == DosWindow::none) {
        say(machine, name + " is a DOS program: it needs a desktop display ($DISPLAY) for DOSBox");
        return HostRun{};
    }
    const std::string dosbox = find_dosbox(config.dosbox_program);
    if (dosbox.empty()) {
        // The package name is already in the installation hint, so the program is named separately
        // only when it was configured differently.
        const std::string missing = config.dosbox_program == DOSBOX_PACKAGE
                                        ? std::string()
                                        : ", and " + config.dosbox_program + " is not there";
        say(machine,
            name + " is a DOS program: it needs DOSBox" + missing + " (install the package " + DOSBOX_PACKAGE + ")");
        return HostRun{};
    }
    if (!config.dosbox_conf.empty() && access(config.dosbox_conf.c_str(), R_OK) != 0) {
        say(machine, name + ": DOSBox's configuration " + config.dosbox_conf.string() + " cannot be read");
        return HostRun{};
    }

    std::string error;
    // Removes the folder on every return below, with the links and files in it.
    std::optional<RunFolder> folder = RunFolder::make(error);
    if (!folder) {
        say(machine, name + ": " + error);
        return HostRun{};
    }
    Expected<DosboxPlan> plan = make_plan(machine, folder->path(), dos_path, words);
    // A failed plan passes its error on, so one test covers both steps. Once files.ok() holds,
    // plan.value() may be used as well.
    Expected<DosboxFiles> files =
        plan.ok() ? dosbox_files(plan.value()) : Expected<DosboxFiles>(HostError{plan.error()});
    if (!files.ok()) {
        say(machine, name + ": " + files.error());
        return HostRun{};
    }
    const fs::path configuration = folder->path() / "quolex.conf";
    const fs::path run_folder = plan.value().result.folder;
    if (!write_text(configuration, files.value().configuration) ||
        !write_text(run_folder / DOSBOX_BATCH_FILE, files.value().batch)) {
        say(machine, name + ": cannot write DOSBox's configuration in " + folder->path().string());
        return HostRun{};
    }

    HostCommand command;
    command.program = dosbox;
    command.argv = {dosbox};
    // The user's configuration goes first, so that the generated one, read after it, has the last
    // word on settings both contain.
    if (!config.dosbox_conf.empty()) command.argv.insert(command.argv.end(), {"-conf", config.dosbox_conf.string()});
    command.argv.insert(command.argv.end(), {"-conf", configuration.string()});
    command.folder = folder->path();
    // DOSBox's own messages would land on the terminal or the console.
    const int quiet_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (quiet_fd < 0) {
        say(machine, name + ": cannot open /dev/null for DOSBox");
        return HostRun{};
    }
    ChildSetup setup;
    setup.stdio_fd = quiet_fd;
    // SDL's dummy drivers let DOSBox run without a display or a sound device.
    if (window == DosWindow::dummy) setup.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    else say(machine, name + " runs in DOSBox's window");

    HostRun run = machine.frontend().run_windowed_program(machine, command, setup);
    ::close(quiet_fd);
    // On quitting, the results are not read. The run is returned whole, because run_in_dosbox
    // still needs its held signal.
    if (run.quit) return run;
    // Copied before the level is checked, so output that was written is shown even when no level
    // came back.
    if (std::optional<std::string> output = read_text(run_folder / DOSBOX_OUTPUT_FILE)) {
        machine.dos().write_stdout(output->data(), output->size());
    }
    std::optional<std::string> level_text = read_text(run_folder / DOSBOX_LEVEL_FILE);
    // A level file that is absent and one that cannot be parsed both end as nullopt, and are
    // reported as the program not having run.
    std::optional<int> level = level_text ? parse_dosbox_level(*level_text) : std::nullopt;
    if (!level) {
        // Ending well without a level, DOSBox did not find the program: its names are DOS's 8.3 ones.
        say(machine, "DOSBox did not run " + name +
                         (run.status == 0 ? std::string(": it finds no program of that name (DOS names are 8.3)")
                                          : ": DOSBox ended with status " + std::to_string(run.status)));
        return HostRun{HOST_NOT_STARTED, false};
    }
    // The program's errorlevel replaces DOSBox's own exit status: if DOSBox ends with 0 and the
    // file gives 3, the caller gets 3.
    return HostRun{*level, false};
}

}  // namespace

// A name with a slash is taken as a path and not searched for; a plain name is looked up on the
// host's search path. An empty string means nothing executable was found.
std::string find_dosbox(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
    std::optional<fs::path> found = find_on_host_path(program, host_search_path());
    return found ? found->string() : std::string();
}

// The work is in a function of its own so that its RunFolder is destroyed on return. A signal with
// the default action ends the process without running destructors, which would leave the folder
// behind.
HostRun run_in_dosbox(Machine& machine, const std::string& dos_path, const std::vector<std::string>& words) {
    HostRun run = run_dosbox(machine, dos_path, words);
    // The run's folder is gone by now: the signal that ended it may end Quolex.
    if (run.held_signal != 0) raise(run.held_signal);
    return run;
}

}  // namespace machine
