#pragma once
// Records what a front end shows (`--record FILE.gif`) while passing
// everything on to it. Time is the machine's: virtual under a key script,
// so a scripted recording comes out the same on every run.
//
// The picture is the graphics screen, or in text mode what the program
// wrote on an 80 x 25 console, unless the front end says what it shows
// (the window, whose console also shows the programs it runs).

#include <chrono>
#include <memory>
#include <string>

#include "frontends/kit/dos_text_console.h"
#include "frontends/kit/shown_picture.h"
#include "frontends/recording/screen_recorder.h"
#include "machine/frontend.h"

namespace frontends {

class RecordingFrontend : public machine::Frontend {
public:
    // `shown` may be null: then the machine's screen is recorded.
    RecordingFrontend(machine::Frontend& inner, std::unique_ptr<ScreenRecorder> recorder, ShownPicture* shown);
    ~RecordingFrontend() override;
    RecordingFrontend(const RecordingFrontend&) = delete;
    RecordingFrontend& operator=(const RecordingFrontend&) = delete;

    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override;
    bool virtual_time() const override { return inner_.virtual_time(); }
    void on_screen_changed(machine::Machine& machine) override;
    void on_text_output(machine::Machine& machine, const char* text, unsigned long length) override;
    void suspend() override { inner_.suspend(); }
    void resume() override { inner_.resume(); }
    machine::HostRun run_host_program(machine::Machine& machine, const machine::HostCommand& command) override {
        return inner_.run_host_program(machine, command);
    }
    machine::DosWindow dos_window() const override { return inner_.dos_window(); }
    machine::HostRun run_windowed_program(machine::Machine& machine, const machine::HostCommand& command,
                                          const machine::ChildSetup& setup) override {
        return inner_.run_windowed_program(machine, command, setup);
    }
    void show_notice(const std::string& text) override { inner_.show_notice(text); }

    // Takes the picture as it stands, writes the last frame and closes the file.
    bool finish(machine::Machine& machine, std::string& error);

private:
    void sample(machine::Machine& machine);
    void sample_if_due(machine::Machine& machine);
    const machine::Screen& picture(machine::Machine& machine);
    double now_cs(machine::Machine& machine) const;

    machine::Frontend& inner_;
    std::unique_ptr<ScreenRecorder> recorder_;
    ShownPicture* shown_ = nullptr;
    DosTextConsole console_;
    bool text_mode_ = true;
    bool changed_ = false;  // since the last picture taken
    double changed_since_cs_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace frontends
