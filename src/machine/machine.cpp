/*
 * Builds one machine out of its services and runs the program on it. The constructor boots the
 * memory image and makes the machine current; run_program then loads the program, calls its entry
 * and turns the outcome into a RunResult. terminate_program throws ProgramEnd, which run_program
 * catches, so the program can end from any call depth. Between the two, service_call delivers
 * timer ticks and reports screen changes to the front end.
 */
#include "machine/machine.h"

#include <array>
#include <vector>

#include "machine/appointment_alarm.h"
#include "machine/clock.h"
#include "machine/dos.h"
#include "machine/graphics_services.h"
#include "machine/interrupts.h"
#include "machine/keyboard.h"
#include "machine/memory_image.h"
#include "machine/program_end.h"
#include "machine/program_heap.h"

namespace machine {

namespace {

Machine* current_machine = nullptr;
// Machines alive, oldest first: when the current one goes, the newest of the
// others becomes current again.
std::vector<Machine*> live_machines;

// Vectors DOS saves in the PSP at start and puts back when a program ends.
constexpr std::array<std::uint8_t, 3> RESTORED_VECTORS = {0x22, 0x23, 0x24};

}  // namespace

// Members are built in the order they are declared, so config stands before the services that read
// it and memory before the keyboard that refers to it. Dos receives the machine while parts_ is
// not yet set, so its constructor must not call the machine's accessors.
struct Machine::Parts {
    Parts(MachineConfig machine_config, Frontend& machine_frontend, Machine& machine)
        : config(std::move(machine_config)),
          frontend(machine_frontend),
          keyboard(memory),
          clock(config.clock_start, machine_frontend.virtual_time()),
          appointment(config.alarm),
          graphics(config.graphics_services),
          dos(config, machine),
          heap(std::size_t{config.memory_kb} * 1024) {}

    MachineConfig config;
    Frontend& frontend;
    MemoryImage memory;
    Keyboard keyboard;
    Clock clock;
    AppointmentAlarm appointment;
    GraphicsServices graphics;
    Dos dos;
    ProgramHeap heap;
    bool delivering_ticks = false;
    // The change count and mode last reported to the front end; service_call compares against
    // them.
    std::uint64_t seen_screen_changes = 0;
    std::uint8_t seen_mode = 0;
};

Machine::Machine(MachineConfig config, Frontend& frontend)
    : parts_(std::make_unique<Parts>(std::move(config), frontend, *this)) {
    // boot comes first because load_program places its blocks by the layout boot records.
    parts_->memory.boot(parts_->config.host);
    parts_->memory.load_program(parts_->dos.environment(), parts_->config.program_path, {parts_->config.program_path});
    parts_->seen_mode = parts_->graphics.mode();
    // Registered last: if a step above throws, no pointer to a half-built machine stays behind.
    live_machines.push_back(this);
    current_machine = this;
}

Machine::~Machine() {
    // Erased before back() is read, so the machine going away cannot become current again.
    std::erase(live_machines, this);
    if (current_machine == this) current_machine = live_machines.empty() ? nullptr : live_machines.back();
}

const MachineConfig& Machine::config() const { return parts_->config; }
const std::optional<CalendarTime>& Machine::appointment_alarm() const { return parts_->appointment.answer(); }
Frontend& Machine::frontend() { return parts_->frontend; }
GraphicsServices& Machine::graphics() { return parts_->graphics; }
Keyboard& Machine::keyboard() { return parts_->keyboard; }
Clock& Machine::clock() { return parts_->clock; }
MemoryImage& Machine::memory() { return parts_->memory; }
Dos& Machine::dos() { return parts_->dos; }
ProgramHeap& Machine::heap() { return parts_->heap; }

void Machine::service_call() {
    Parts& p = *parts_;
    if (!p.delivering_ticks) {
        // A tick handler that calls services itself must not see ticks nested inside it.
        struct Delivering {
            bool& flag;
            explicit Delivering(bool& f) : flag(f) { flag = true; }
            // Clears the flag even when a tick handler ends the program by throwing; otherwise
            // later runs would get no ticks.
            ~Delivering() { flag = false; }
        } delivering(p.delivering_ticks);
        while (p.clock.take_due_tick()) raise_interrupt(*this, 0x1C, 0);
    }
    const Screen& screen = p.graphics.screen();
    if (screen.change_count() != p.seen_screen_changes || p.graphics.mode() != p.seen_mode) {
        // Stored before the call, so a front end that comes back into service_call does not get
        // the same change twice.
        p.seen_screen_changes = screen.change_count();
        p.seen_mode = p.graphics.mode();
        p.frontend.on_screen_changed(*this);
    }
}

// Only the low byte survives, as in a DOS exit code: 256 becomes 0 and -1 becomes 255.
void Machine::terminate_program(int status) { throw ProgramEnd{status & 0xFF, false}; }

RunResult Machine::run_program(const ProgramEntry& entry, const std::vector<std::string>& args) {
    Parts& p = *parts_;
    std::vector<std::string> words = args;
    if (words.empty()) words.push_back(p.config.program_path);

    // Kept so that a run started inside another machine's run hands current() back to it.
    Machine* previous = current_machine;
    current_machine = this;
    p.memory.load_program(p.dos.environment(), words[0], words);
    std::array<SegOff, RESTORED_VECTORS.size()> saved{};
    for (std::size_t i = 0; i < saved.size(); ++i) saved[i] = p.memory.vector(RESTORED_VECTORS[i]);
    // Ticks that fell due while no program ran are not owed to this one.
    p.clock.skip_due_ticks();
    p.heap.release_all();
    p.appointment.start_run(p.config, p.clock.now().time, p.frontend);

    // What DOS does when a program ends, however it ends.
    struct EndOfRun {
        Parts& parts;
        std::array<SegOff, RESTORED_VECTORS.size()>& vectors;
        Machine* previous;
        // Runs on a normal return and on an exception alike. Only vectors 22h to 24h are put back;
        // others that the program set stay set for the next run.
        ~EndOfRun() {
            parts.dos.close_all_files();
            parts.heap.release_all();
            for (std::size_t i = 0; i < vectors.size(); ++i) parts.memory.set_vector(RESTORED_VECTORS[i], vectors[i]);
            if (previous != nullptr) current_machine = previous;
        }
    } end_of_run{p, saved, previous};

    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // argv points into the strings of words, which must not change size or go away before entry
    // returns. The null after the last word is argv[argc], as C programs expect.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    RunResult result;
    try {
        result.status = entry(static_cast<int>(words.size()), argv.data()) & 0xFF;
    } catch (const ProgramEnd& end) {
        result.status = end.status;
        result.input_exhausted = end.input_exhausted;
        result.quit = end.quit;
    }
    return result;
}

// Needs a live machine: check has_current() first where there may be none.
Machine& current() { return *current_machine; }
bool has_current() { return current_machine != nullptr; }

}  // namespace machine
