#include "machine/unfinished_files.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace machine::unfinished_files {
namespace {

// A few at a time: a recording and a screenshot being written.
constexpr int SLOTS = 8;

enum State : int { FREE = 0, FILLING = 1, NOTED = 2 };

struct Slot {
    std::atomic<int> state{FREE};
    char path[PATH_MAX]{};
};

Slot g_slots[SLOTS];

static_assert(std::atomic<int>::is_always_lock_free, "read by signal handlers");

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

void on_ending_signal(int signal_number) {
    remove_all();
    // Then end of the same signal, as without us.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// Where an ending signal would end Quolex at once (no front end or wait
// took it), it removes the unfinished files first. Handlers installed
// later keep their own way, and call remove_all() where they end Quolex.
void watch_ending_signals() {
    static std::atomic<bool> watching{false};
    if (watching.exchange(true)) return;
    for (const int signal_number : ENDING_SIGNALS) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = on_ending_signal;
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

int note(const char* path) noexcept {
    if (std::strlen(path) >= PATH_MAX) return -1;
    watch_ending_signals();
    for (int i = 0; i < SLOTS; ++i) {
        int expected = FREE;
        if (!g_slots[i].state.compare_exchange_strong(expected, FILLING)) continue;
        std::strcpy(g_slots[i].path, path);
        g_slots[i].state.store(NOTED);
        return i;
    }
    return -1;
}

void forget(int slot) noexcept {
    if (slot >= 0 && slot < SLOTS) g_slots[slot].state.store(FREE);
}

void remove_all() noexcept {
    for (Slot& slot : g_slots) {
        if (slot.state.load() == NOTED) ::unlink(slot.path);
    }
}

}  // namespace machine::unfinished_files
