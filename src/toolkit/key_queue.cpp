#include "toolkit/key_queue.h"

#include "platform/fatal_error.h"
#include "platform/graphics_mode.h"
#include "platform/palmtop_bios.h"
#include "platform/program_state.h"

namespace toolkit {
namespace {

struct KeyQueueState {
    KeySequence sequences[KEY_QUEUE_SIZE] = {};
    int last = -1;      // index of the last sequence, -1 when empty
    int position = -1;  // last key taken from the front sequence
};

KeyQueueState state;

void drop_front() {
    for (int i = 0; i < state.last; ++i) state.sequences[i] = state.sequences[i + 1];
    state.sequences[state.last] = nullptr;
    --state.last;
    state.position = -1;
}

// The next queued key without taking it; drops used-up sequences on the way.
KeyCode peek_queued() {
    while (state.last >= 0) {
        KeyCode key = state.sequences[0][state.position + 1];
        if (key != 0) return key;
        drop_front();
    }
    return 0;
}

}  // namespace

int push_keys(KeySequence sequence) {
    if (sequence == nullptr || sequence[0] == 0) return 0;
    if (state.last >= KEY_QUEUE_SIZE - 1) return 0;
    state.sequences[++state.last] = sequence;
    // A fatal error's key wait must see queued keys first, like every reader.
    platform::set_fatal_key_reader(get_key);
    return 1;
}

KeyCode get_key() {
    if (peek_queued() != 0) {
        ++state.position;
        return state.sequences[0][state.position];
    }
    while (!platform::key_available()) {
    }
    return platform::bios_read_key(platform::use_enhanced_keyboard());
}

bool key_waiting() {
    if (peek_queued() != 0) return true;
    return platform::key_available();
}

void flush_keys() {
    while (key_waiting()) get_key();
}

void reset_key_queue_state() {
    state = KeyQueueState{};
    platform::set_fatal_key_reader(get_key);
}
// After the fatal error module is back at its start: it ties the two.
const platform::RegisteredReset registered_reset{reset_key_queue_state, platform::ResetOrder::after_states};

}  // namespace toolkit
