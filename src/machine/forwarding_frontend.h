#pragma once
// A front end that passes every call on to another one: the base of a
// decorator, which overrides only the calls it adds to.

#include "machine/frontend.h"

namespace machine {

class ForwardingFrontend : public Frontend {
public:
    explicit ForwardingFrontend(Frontend& inner) : inner_(inner) {}

    PollAnswer on_poll(Machine& machine, PollKind kind) override { return inner_.on_poll(machine, kind); }
    bool virtual_time() const override { return inner_.virtual_time(); }
    void on_screen_changed(Machine& machine) override { inner_.on_screen_changed(machine); }
    void on_text_output(Machine& machine, const char* text, unsigned long length) override {
        inner_.on_text_output(machine, text, length);
    }
    void suspend() override { inner_.suspend(); }
    void resume() override { inner_.resume(); }
    HostRun run_host_program(Machine& machine, const HostCommand& command) override {
        return inner_.run_host_program(machine, command);
    }
    DosWindow dos_window() const override { return inner_.dos_window(); }
    HostRun run_windowed_program(Machine& machine, const HostCommand& command, const ChildSetup& setup) override {
        return inner_.run_windowed_program(machine, command, setup);
    }
    void show_notice(const std::string& text) override { inner_.show_notice(text); }

private:
    Frontend& inner_;
};

}  // namespace machine
