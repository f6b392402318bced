#include "app/quolex_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/app_options.h"
#include "app/config_check.h"
#include "app/default_drive.h"
#include "app/frontend_choice.h"
#include "app/help_text.h"
#include "app/idle_task_frontend.h"
#include "app/launch_loop.h"
#include "app/new_drive.h"
#include "app/search_note.h"
#include "frontends/headless/headless_frontend.h"
#include "frontends/kit/key_script.h"
#include "frontends/recording/recording_frontend.h"
#include "launcher/config_search.h"
#include "machine/host/screenshot_file.h"
#include "machine/program_end.h"
#include "machine/regular_files.h"

namespace app {
namespace {

int refuse(const std::string& message) {
    std::fprintf(stderr, "quolex: %s\n", message.c_str());
    return STATUS_BAD_OPTIONS;
}

// A key script, refused past MAX_KEY_SCRIPT_BYTES so that an endless
// source (a device, a pipe that never closes its end) cannot fill memory.
machine::Expected<std::string> read_script(std::FILE* file, const std::string& source) {
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before appending, so the text never grows past the limit; a script of exactly the
        // limit still passes.
        if (text.size() + n > frontends::MAX_KEY_SCRIPT_BYTES) {
            return machine::HostError{source + ": the key script is larger than 1 MB (" +
                                      std::to_string(frontends::MAX_KEY_SCRIPT_BYTES) + " bytes at most)"};
        }
        text.append(buffer, n);
    }
    // fread gives 0 at the end of the file and on an error alike. Without this test a script cut
    // short by a read error would be played as if it were whole.
    if (std::ferror(file)) return machine::HostError{source + ": cannot read the key script"};
    return text;
}

// The script's text from where the options say, or an error message.
machine::Expected<std::string> key_script_text(const AppOptions& options) {
    switch (options.key_source) {
        case KeySource::none: return std::string();
        case KeySource::text:
            if (options.keys.size() > frontends::MAX_KEY_SCRIPT_BYTES) {
                return machine::HostError{"--keys: the key script is larger than 1 MB"};
            }
            return options.keys;
        case KeySource::standard_input: return read_script(stdin, "--keys-file -");
        case KeySource::file: {
            std::FILE* file = std::fopen(options.keys.c_str(), "rb");
            if (file == nullptr) {
                return machine::HostError{"--keys-file: cannot read \"" + options.keys + "\": " + std::strerror(errno)};
            }
            auto text = read_script(file, "--keys-file \"" + options.keys + "\"");
            std::fclose(file);
            return text;
        }
    }
    return std::string();
}

// A C: drive given in the options wins and leaves the drive list untouched. On false, error holds
// the message for refuse.
bool add_default_drive(AppOptions& options, std::string& error) {
    if (options.drive_c_given) return true;
    std::filesystem::path folder = default_drive_folder();
    if (folder.empty()) {
        error = "no home folder for the default C: drive (set HOME or XDG_DATA_HOME, or give --drive C=DIR)";
        return false;
    }
    if (!ensure_drive_copy(bundled_demo_drive(), folder, error)) return false;
    // Goes in front of the drives from the options, which keep their order among themselves.
    options.machine.drives.insert(options.machine.drives.begin(), machine::DriveMapping{'C', folder});
    return true;
}

// A check only reads the drives: it makes no copy of the demo drive.
void add_default_drive_to_read(AppOptions& options) {
    if (options.drive_c_given) return;
    const std::filesystem::path folder = drive_to_read(bundled_demo_drive(), default_drive_folder());
    options.machine.drives.insert(options.machine.drives.begin(), machine::DriveMapping{'C', folder});
}

// The window, which shows a picture of its own, records in its own
// colours; the other front ends in the LCD's.
frontends::GifColours recording_colours(const AppOptions& options, frontends::CommandFrontend& frontend) {
    if (frontend.own_picture() == nullptr) return frontends::GifColours{};
    return frontends::GifColours{options.window.palette.dark, options.window.palette.light};
}

}  // namespace

int run_quolex_command(const std::vector<std::string>& args, const machine::ProgramEntry& program) {
    machine::Expected<AppOptions> parse = parse_options(args);
    if (!parse.ok()) return refuse(parse.error());
    AppOptions& options = parse.value();
    if (options.help) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quolex %s\n", QUOLEX_VERSION);
        return 0;
    }

    if (!options.new_drive.empty()) return make_new_drive(options.new_drive);

    std::string error;
    if (options.check) {
        add_default_drive_to_read(options);
        return run_config_check(options, program);
    }
    machine::Expected<std::string> script_text = key_script_text(options);
    if (!script_text.ok()) return refuse(script_text.error());
    machine::Expected<frontends::KeyScript> script = frontends::parse_key_script(script_text.value());
    if (!script.ok()) return refuse(script.error());

    // Before anything is made or booted. Resolved once: each look asks the
    // kernel whether standard input and output are a terminal.
    const bool scripted = !script.value().tokens.empty();
    const DisplayKind display = resolve_display(options.display, scripted);
    if (const std::string nothing = nothing_to_draw_on(options.display, scripted, display); !nothing.empty()) {
        return refuse(nothing);
    }
    if (!options.screenshot_file.empty()) {
        // Written when the run ends: what cannot take it is refused before.
        const machine::Status replaceable = machine::regular_or_absent(options.screenshot_file);
        if (!replaceable.ok()) {
            return refuse("--screenshot: cannot write " + options.screenshot_file + ": " + replaceable.error());
        }
        const machine::Status encodable = machine::screenshot_encoder_ready(options.screenshot_file);
        if (!encodable.ok()) return refuse("--screenshot: " + encodable.error());
    }
    if (!add_default_drive(options, error)) return refuse(error);
    machine::Expected<std::unique_ptr<frontends::CommandFrontend>> choice =
        make_frontend(display, std::move(script.value()), options.window,
                      TerminalLook{options.terminal_method, options.terminal_palette});
    if (!choice.ok()) return refuse(choice.error());

    std::unique_ptr<frontends::RecordingFrontend> recording;
    if (!options.record_file.empty()) {
        std::unique_ptr<frontends::ScreenRecorder> recorder =
            frontends::ScreenRecorder::open(options.record_file, recording_colours(options, *choice.value()), error);
        if (!recorder) return refuse("--record: " + error);
        recording = std::make_unique<frontends::RecordingFrontend>(*choice.value(), std::move(recorder),
                                                                   choice.value()->own_picture());
    }
    LaunchFileLock launch_lock(options.machine);
    // Findings about the configuration for a person at a terminal, made once
    // the menu stands (they are no part of its first picture); scripted and
    // captured runs keep their standard error as it was.
    IdleTaskFrontend::Task findings;
    if (!options.quiet && options.key_source == KeySource::none && isatty(STDERR_FILENO) == 1) {
        findings = [&options, &program](machine::Machine& running, machine::Frontend& notices) {
            const std::string text = startup_findings(options, program, running);
            if (!text.empty()) notices.show_notice(text);
        };
    }
    machine::Frontend* shown = choice.value().get();
    if (recording) shown = recording.get();
    IdleTaskFrontend idle(*shown, std::move(findings));
    KeyPollCounter frontend(idle);
    machine::Machine machine(options.machine, frontend);
    std::vector<std::string> program_args{options.machine.program_path};
    program_args.insert(program_args.end(), options.program_arguments.begin(), options.program_arguments.end());
    int status = 0;
    if (options.once) {
        machine::RunResult result = machine.run_program(program, program_args);
        status = result.input_exhausted ? machine::INPUT_EXHAUSTED_STATUS : result.status;
    } else {
        status = run_launch_loop(machine, frontend, launch_lock, program, program_args);
    }
    idle.finish(machine);
    // Without a configuration the program's only wait for a key is its error box.
    if (status == launcher::STATUS_NO_CONFIG || status == machine::INPUT_EXHAUSTED_STATUS) {
        const std::string note = config_search_note(options, machine);
        if (!note.empty()) frontend.show_notice(note);
    }
    // A shot: token that could not be written has said why; the run ended there.
    if (choice.value()->failed_shots() > 0) status = STATUS_BAD_OPTIONS;
    if (recording && !recording->finish(machine, error)) return refuse("--record: " + error);
    if (!options.screenshot_file.empty()) {
        machine::Status shot = frontends::write_last_graphics_screen(machine, options.screenshot_file);
        if (!shot.ok()) return refuse("--screenshot: " + shot.error());
    }
    std::fflush(stdout);
    return status & 0xFF;
}

}  // namespace app
