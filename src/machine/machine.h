#pragma once
// The simulated palmtop: one object holding every service, booted by the
// `quolex` command (or a test), running the program one run at a time.
// The machine's state (files, each drive's current directory, the current
// drive) carries over from run to run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/machine_config.h"

namespace machine {

class GraphicsServices;  // screen and interrupt 5Fh (graphics_services.h)
class Keyboard;          // key buffer and status byte (keyboard.h)
class Clock;             // DOS clock, virtual time and the timer tick (clock.h)
class MemoryImage;       // the 1 MiB image: vectors, BIOS data, arena, PSP (memory_image.h)
class Dos;               // drives, files, environment, child programs (dos.h)
class ProgramHeap;       // the memory the program may allocate (program_heap.h)

using ProgramEntry = std::function<int(int argc, char** argv)>;

struct RunResult {
    int status = 0;                // the program's exit status
    bool input_exhausted = false;  // the key script ran out while the program waited
    bool quit = false;             // the user closed the display while the program waited
};

class Machine {
public:
    Machine(MachineConfig config, Frontend& frontend);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const MachineConfig& config() const;
    // What the appointment alarm service answers in this run (--alarm or
    // the calendars, read when the run started).
    const std::optional<CalendarTime>& appointment_alarm() const;
    Frontend& frontend();
    GraphicsServices& graphics();
    Keyboard& keyboard();
    Clock& clock();
    MemoryImage& memory();
    Dos& dos();
    ProgramHeap& heap();

    // Runs the program once from its own start-up state: args[0] is its
    // argv[0]. Makes this machine current() for the run.
    RunResult run_program(const ProgramEntry& entry, const std::vector<std::string>& args);

    // Every service call of the program passes here first: due timer ticks
    // are delivered through the vector table, and the front end hears of
    // screen changes.
    void service_call();

    // Ends the running program with `status` (DOS 4Ch), from anywhere.
    [[noreturn]] void terminate_program(int status);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The machine the program's bindings talk to; set by Machine's constructor.
Machine& current();
bool has_current();

}  // namespace machine
