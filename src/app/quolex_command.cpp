#include "app/quolex_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/app_options.h"
#include "app/default_drive.h"
#include "app/frontend_choice.h"
#include "app/help_text.h"
#include "app/launch_loop.h"
#include "frontends/headless_frontend.h"
#include "frontends/key_script.h"
#include "frontends/recording/recording_frontend.h"
#include "machine/program_end.h"

namespace app {
namespace {

int refuse(const std::string& message) {
    std::fprintf(stderr, "quolex: %s\n", message.c_str());
    return STATUS_BAD_OPTIONS;
}

// A key script, refused past MAX_KEY_SCRIPT_BYTES so that an endless
// source (a device, a pipe that never closes its end) cannot fill memory.
std::optional<std::string> read_script(std::FILE* file, const std::string& source, std::string& error) {
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (text.size() + n > frontends::MAX_KEY_SCRIPT_BYTES) {
            error = source + ": the key script is larger than 1 MB (" +
                    std::to_string(frontends::MAX_KEY_SCRIPT_BYTES) + " bytes at most)";
            return std::nullopt;
        }
        text.append(buffer, n);
    }
    if (std::ferror(file)) {
        error = source + ": cannot read the key script";
        return std::nullopt;
    }
    return text;
}

// The script's text from where the options say, or an error message.
std::optional<std::string> key_script_text(const AppOptions& options, std::string& error) {
    switch (options.key_source) {
        case KeySource::none:
            return std::string();
        case KeySource::text:
            if (options.keys.size() > frontends::MAX_KEY_SCRIPT_BYTES) {
                error = "--keys: the key script is larger than 1 MB";
                return std::nullopt;
            }
            return options.keys;
        case KeySource::standard_input:
            return read_script(stdin, "--keys-file -", error);
        case KeySource::file: {
            std::FILE* file = std::fopen(options.keys.c_str(), "rb");
            if (file == nullptr) {
                error = "--keys-file: cannot read \"" + options.keys + "\": " + std::strerror(errno);
                return std::nullopt;
            }
            auto text = read_script(file, "--keys-file \"" + options.keys + "\"", error);
            std::fclose(file);
            return text;
        }
    }
    return std::nullopt;
}

bool add_default_drive(AppOptions& options, std::string& error) {
    if (options.drive_c_given) return true;
    std::filesystem::path folder = default_drive_folder();
    if (folder.empty()) {
        error = "no home folder for the default C: drive (set HOME or XDG_DATA_HOME, or give --drive C=DIR)";
        return false;
    }
    if (!ensure_drive_copy(bundled_demo_drive(), folder, error)) return false;
    options.machine.drives.insert(options.machine.drives.begin(), machine::DriveMapping{'C', folder});
    return true;
}

}  // namespace

int run_quolex_command(const std::vector<std::string>& args, const machine::ProgramEntry& program) {
    OptionsParse parse = parse_options(args);
    if (!parse.ok) return refuse(parse.error);
    AppOptions& options = parse.options;
    if (options.help) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quolex %s\n", QUOLEX_VERSION);
        return 0;
    }

    std::string error;
    std::optional<std::string> script_text = key_script_text(options, error);
    if (!script_text) return refuse(error);
    frontends::KeyScriptParse script = frontends::parse_key_script(*script_text);
    if (!script.ok) return refuse(script.error);

    FrontendChoice choice = make_frontend(options.display, std::move(script.script));
    if (!choice.frontend) return refuse(choice.error);
    if (!add_default_drive(options, error)) return refuse(error);

    std::unique_ptr<frontends::RecordingFrontend> recording;
    if (!options.record_file.empty()) {
        std::unique_ptr<frontends::ScreenRecorder> recorder =
            frontends::ScreenRecorder::open(options.record_file, frontends::GifColours{}, error);
        if (!recorder) return refuse("--record: " + error);
        recording = std::make_unique<frontends::RecordingFrontend>(
            *choice.frontend, std::move(recorder), dynamic_cast<frontends::ShownPicture*>(choice.frontend.get()));
    }
    KeyPollCounter frontend(recording ? *recording : *choice.frontend);
    machine::Machine machine(options.machine, frontend);
    std::vector<std::string> program_args{options.machine.program_path};
    program_args.insert(program_args.end(), options.program_arguments.begin(), options.program_arguments.end());
    int status = 0;
    if (options.once) {
        machine::RunResult result = machine.run_program(program, program_args);
        status = result.input_exhausted ? machine::INPUT_EXHAUSTED_STATUS : result.status;
    } else {
        status = run_launch_loop(machine, frontend, program, program_args);
    }
    // A shot: token that could not be written has said why; the run ended there.
    if (auto* headless = dynamic_cast<const frontends::HeadlessFrontend*>(choice.frontend.get());
        headless != nullptr && headless->failed_shots() > 0) {
        status = STATUS_BAD_OPTIONS;
    }
    if (recording && !recording->finish(machine, error)) return refuse("--record: " + error);
    if (!options.screenshot_file.empty()) {
        machine::ScreenshotResult shot = frontends::write_last_graphics_screen(machine, options.screenshot_file);
        if (!shot.ok) return refuse("--screenshot: " + shot.error);
    }
    std::fflush(stdout);
    return status & 0xFF;
}

}  // namespace app
