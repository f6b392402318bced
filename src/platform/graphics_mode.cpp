/*
 * Switches the display between text and graphics mode and records which palmtop model the program
 * runs on. open_graphics first runs the adapter program if the services do not answer, then
 * records the model, sets the mode and gives the drawing state its defaults; close_graphics undoes
 * the mode and runs the adapter program again if it was used. The recorded model also decides
 * which keyboard functions the key calls use, so open_graphics must run before they can choose the
 * enhanced ones.
 */
#include "platform/graphics_mode.h"

#include <cstring>
#include <initializer_list>

#include "platform/dos_services.h"
#include "platform/draw_state.h"
#include "platform/palmtop_graphics.h"
#include "platform/program_state.h"

namespace platform {

namespace {

constexpr std::uint16_t SERVICES_PRESENT_ANSWER = 8;
constexpr std::uint16_t PALMTOP_SIGNATURE = 0x4850;
constexpr const char* ADAPTER_VARIABLE = "CGAGRAPH";
constexpr std::size_t PROGRAM_PATH_SIZE = 260;

struct GraphicsModeModule {
    std::uint16_t model = 0;
    // Set once a run was attempted, whatever came of it; close_graphics relies on it.
    bool adapter_run = false;
};

GraphicsModeModule& module() {
    static GraphicsModeModule instance;
    return instance;
}

bool has_extension(const char* path) {
    // Only the last path component counts, so the dot in "C:\A.B\PROG" is not taken for an
    // extension.
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    }
    return std::strchr(name, '.') != nullptr;
}

// Runs the program as DOS would be asked to: its own path as argument zero,
// no PATH search; a name without an extension is also tried as .COM and .EXE.
void run_adapter_program(const char* value) {
    // Only -1 means the program could not be run; any other exit status counts as a run and stops
    // further tries.
    if (dos_run_program(value, value) != -1 || has_extension(value)) return;
    const std::size_t length = std::strlen(value);
    // Five bytes for the extension: a dot, three letters and the NUL. A name of 255 characters
    // just fits the 260.
    if (length + 5 > PROGRAM_PATH_SIZE) return;
    for (const char* extension : {".COM", ".EXE"}) {
        char path[PROGRAM_PATH_SIZE] = {};
        // NOLINTNEXTLINE(bugprone-not-null-terminated-result): the extension, copied next, ends the path.
        std::memcpy(path, value, length);
        std::memcpy(path + length, extension, 5);
        if (dos_run_program(path, path) != -1) return;
    }
}

}  // namespace

int graphics_services_present() { return gfx_find_font(FONT_10X11).ax == SERVICES_PRESENT_ANSWER ? 1 : 0; }

int enter_graphics_mode() {
    if (graphics_services_present() == 0) return 0;
    gfx_set_mode(MODE_GRAPHICS);
    return 1;
}

int leave_graphics_mode() {
    if (graphics_services_present() == 0) return 0;
    gfx_set_mode(MODE_TEXT);
    return 1;
}

std::uint16_t palmtop_model() {
    const IdentifyResult id = bios_identify();
    if (id.bx != PALMTOP_SIGNATURE) return 0;
    if (id.cx == 0x0101) return 95;
    // Both models answer 0x0102 in CX; a nonzero high byte of DX marks the 200.
    if (id.cx == 0x0102) return (id.dx >> 8) != 0 ? 200 : 100;
    return 0;
}

int open_graphics(bool set_mode) {
    if (set_mode && graphics_services_present() == 0) {
        const char* program = dos_getenv(ADAPTER_VARIABLE);
        if (program != nullptr) {
            run_adapter_program(program);
            module().adapter_run = true;
        }
    }
    // Recorded before the mode is set, so the keyboard choice is valid even when graphics mode
    // cannot be entered.
    module().model = palmtop_model();
    if (set_mode && enter_graphics_mode() == 0) return 0;
    // These go through the draw_state setters, so mirror and services start out with the same
    // values.
    set_colour(1);
    set_replace_rule(0);
    set_line_type(0xFFFF);
    set_font(FONT_10X11);
    move_to(0, 0);
    return 1;
}

void close_graphics(bool set_mode) {
    // Text mode is set before the adapter program runs again, while the services it may provide
    // can still answer.
    if (set_mode) leave_graphics_mode();
    if (!module().adapter_run) return;
    const char* program = dos_getenv(ADAPTER_VARIABLE);
    if (program != nullptr) run_adapter_program(program);
}

std::uint16_t recorded_model() { return module().model; }
bool use_enhanced_keyboard() { return module().model != 0; }
bool graphics_adapter_run() { return module().adapter_run; }

// Both key calls pass the same choice, so a key seen as waiting is read through the matching
// function.
int key_available() { return bios_key_available(use_enhanced_keyboard()) ? 1 : 0; }
KeyCode read_keyboard_key() { return bios_read_key(use_enhanced_keyboard()); }

void reset_graphics_mode_state() { module() = GraphicsModeModule{}; }
const platform::RegisteredReset registered_reset{reset_graphics_mode_state};

}  // namespace platform
