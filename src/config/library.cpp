/*
 * Hands out storage for the library's objects, counts the blocks in use and reports errors, ending
 * the program when an error is fatal. A failed allocation goes through `library_error`, which
 * looks the code up in the table and passes both to the installed reporter; the reporter prints,
 * then runs the exit hook and leaves. Everything that changes is kept in the one static `state`.
 */
#include "config/library.h"

#include <cstdio>
#include <cstring>

#include "config/text_buffer.h"
#include "platform/dos_memory.h"
#include "platform/dos_services.h"
#include "platform/program_state.h"

namespace config {
namespace {

constexpr unsigned FLAG_FATAL = 1;
constexpr unsigned FLAG_PRINT = 4;

struct ErrorEntry {
    int code = 0;
    unsigned flags = 0;
    const char* message = nullptr;
};

// An entry without a message prints no "Error" line, even with FLAG_PRINT. ERR_ARRAY_GROWTH
// therefore shows only "Program Aborted".
constexpr ErrorEntry ERROR_TABLE[] = {
    {ERR_ARRAY_GROWTH, FLAG_FATAL | FLAG_PRINT, nullptr},
    {ERR_OUT_OF_MEMORY, FLAG_FATAL | FLAG_PRINT, "Out of Memory"},
};

using Reporter = void (*)(int code, const ErrorEntry* entry);

// Declared ahead because `LibraryState` names it as the default reporter.
void report_error(int code, const ErrorEntry* entry);

// The buffer is static rather than taken from the program's memory: the
// reporter formats into it when that memory has run out.
struct LibraryState {
    char text_buffer[TEXT_BUFFER_SIZE] = {};
    bool started = false;
    Reporter reporter = report_error;
    void (*exit_hook)() = nullptr;
    std::size_t live_allocations = 0;
};

LibraryState state;

void write_stderr(const char* text) { platform::dos_write_stderr(text, std::strlen(text)); }

[[noreturn]] void end_program(int code) {
    void (*hook)() = state.exit_hook;
    // Cleared before the call, so that an error raised inside the hook cannot run the hook a
    // second time.
    state.exit_hook = nullptr;
    if (hook != nullptr) hook();
    // Running out of memory, code 3, gives status 103.
    platform::dos_exit(100 + code);
}

void report_error(int code, const ErrorEntry* entry) {
    if (entry == nullptr) {
        // A positive code without an entry is ignored; 0 and negative codes are printed and end
        // the program.
        if (code > 0) return;
        char line[24] = {};
        std::snprintf(line, sizeof line, "Error #%d\n", code);
        write_stderr(line);
        end_program(code);
    }
    if ((entry->flags & FLAG_PRINT) != 0 && entry->message != nullptr) {
        std::snprintf(state.text_buffer, TEXT_BUFFER_SIZE, "%s", entry->message);
        write_stderr("\n");
        write_stderr("Error");
        write_stderr(":  ");
        write_stderr(state.text_buffer);
        write_stderr("\n");
    }
    if ((entry->flags & FLAG_FATAL) != 0) {
        write_stderr("Program Aborted\n");
        end_program(code);
    }
}

const ErrorEntry* find_entry(int code) {
    if (code <= 0 || code >= 100) return nullptr;
    for (const ErrorEntry& entry : ERROR_TABLE) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

}  // namespace

void library_start() {
    if (!state.started) {
        std::memset(state.text_buffer, 0, TEXT_BUFFER_SIZE);
        state.started = true;
    }
    // Runs on each call, while the buffer is cleared only on the first.
    state.reporter = report_error;
}

void library_error(int code) { state.reporter(code, find_entry(code)); }

void set_library_exit_hook(void (*hook)()) { state.exit_hook = hook; }

char* text_buffer() { return state.text_buffer; }

void* new_storage(std::size_t size) {
    void* block = platform::program_alloc(size);
    if (block == nullptr) {
        library_error(ERR_OUT_OF_MEMORY);
        platform::dos_exit(100 + ERR_OUT_OF_MEMORY);  // the reporter never returns for this code
    }
    ++state.live_allocations;
    return block;
}

void* new_object(std::size_t size) { return new_storage(size); }

void free_storage(void* block) {
    // Returns before the count is touched, since nullptr was never counted as a block.
    if (block == nullptr) return;
    --state.live_allocations;
    platform::program_free(block);
}

std::size_t live_allocations() { return state.live_allocations; }

// Puts the defaults back, the hook and the count included; it does not free blocks still in use.
void reset_library_state() { state = LibraryState{}; }
const platform::RegisteredReset registered_reset{reset_library_state};

}  // namespace config
