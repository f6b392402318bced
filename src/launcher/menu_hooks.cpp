/*
 * Supplies the menu's key reader and its handling of application keys. While no key is waiting,
 * program_read_key watches the tick count, updates the clock and turns a due alarm into a key.
 * program_unhandled_key stores an application key's code in the launch state and returns
 * MENU_APP_KEY, on which the main loop runs the SysMgr command.
 */
#include "launcher/menu_hooks.h"

#include "launch/launch_state.h"
#include "launcher/launcher_state.h"
#include "platform/alarm_time.h"
#include "platform/title_bar.h"
#include "toolkit/key_queue.h"

namespace launcher {
namespace {

constexpr int APPLICATION_KEY_COUNT = 8;
// The codes cannot collide: modulo 400h the plain ones leave 0, those with '-' 300h and those with
// '+' 200h. For "q" they are A400h, A700h and AA00h.
constexpr KeyCode FIRST_BASE_CODE = 0xA400;
constexpr KeyCode BASE_CODE_STEP = 0x0400;
constexpr KeyCode MINUS_OFFSET = 0x0300;
constexpr KeyCode PLUS_OFFSET = 0x0600;

// "q".."x" alone, after '-', after '+': each code text is two characters
// and a NUL, the one-letter codes keeping their blank second place.
struct KeyCodeTexts {
    char plain[APPLICATION_KEY_COUNT][3];
    char minus[APPLICATION_KEY_COUNT][3];
    char plus[APPLICATION_KEY_COUNT][3];
};

constexpr KeyCodeTexts make_code_texts() {
    // Zero-filling supplies every terminator, so the loop writes only the visible characters.
    KeyCodeTexts texts{};
    for (int k = 0; k < APPLICATION_KEY_COUNT; ++k) {
        const char letter = static_cast<char>('q' + k);
        texts.plain[k][0] = letter;
        texts.minus[k][0] = '-';
        texts.minus[k][1] = letter;
        texts.plus[k][0] = '+';
        texts.plus[k][1] = letter;
    }
    return texts;
}

constexpr KeyCodeTexts CODE_TEXTS = make_code_texts();

void store_code(const char* code) {
    char* target = launch::launch_state().app_key_code;
    target[0] = code[0];
    // A one-letter code leaves the second place as it was, relying on the main loop to have
    // blanked it.
    if (code[1] != '\0') target[1] = code[1];
}

}  // namespace

// ALARM_KEY gives "t": (B000h - A400h) / 400h = 3, the fourth letter from 'q'. The returned text
// is static and stays valid.
const char* application_key_code(KeyCode key) {
    for (int k = 0; k < APPLICATION_KEY_COUNT; ++k) {
        const auto base = static_cast<KeyCode>(FIRST_BASE_CODE + k * BASE_CODE_STEP);
        if (key == base) return CODE_TEXTS.plain[k];
        if (key == base + MINUS_OFFSET) return CODE_TEXTS.minus[k];
        if (key == base + PLUS_OFFSET) return CODE_TEXTS.plus[k];
    }
    return nullptr;
}

KeyCode program_read_key() {
    LauncherState& state = launcher_state();
    for (;;) {
        if (toolkit::key_waiting()) return toolkit::get_key();
        // Lets the clock be read at ticks 2, 20, 38 and so on, about once a second. Without the
        // tick hook the count would stay at 0 and this point would never come.
        if (state.tick_count % TICKS_PER_CHECK != CLOCK_PHASE) continue;
        const auto changes = platform::update_clock(false);
        // The alarm is looked at only when the minute changes, so a due alarm is not raised again
        // on each check.
        if ((changes & platform::CHANGED_MINUTE) == 0) continue;
        state.tick_count = 0;
        if (state.alarm_set == 0 || state.alarm_watch == 0) continue;
        if (platform::compare_times(state.next_alarm, platform::last_clock_time()) > 0) continue;
        const launch::HostMode mode = launch::launch_state().host_mode;
        if (mode == launch::HOST_PLAIN_DOS) {
            state.alarm_key_returned = true;
            return ALARM_KEY;
        }
        // Under the System Manager a due alarm returns no key and the wait goes on.
        if (mode == launch::HOST_MAXDOS) return toolkit::KEY_CTRL_C;
    }
}

MenuResult program_unhandled_key(KeyCode key) {
    if (launch::launch_state().host_mode != launch::HOST_PLAIN_DOS) return toolkit::MENU_CONTINUE;
    const char* code = application_key_code(key);
    if (code == nullptr) return toolkit::MENU_CONTINUE;
    // Without a SysMgr command there is nothing to run: the key is ignored.
    if (launcher_state().sysmgr_command == nullptr) return toolkit::MENU_CONTINUE;
    store_code(code);
    return MENU_APP_KEY;
}

}  // namespace launcher
