#include "launcher/options.h"

#include "config/char_class.h"
#include "config/ini_file.h"
#include "config/string_object.h"
#include "launch/launch_state.h"
#include "launcher/launcher_state.h"

namespace launcher {
namespace {

constexpr const char* OPTIONS_SECTION = "Options";

// A copy of the value, or nullptr when the key is absent.
config::String* copy_value(config::IniFile& file, const char* key) {
    config::Object& value = file.find_value(OPTIONS_SECTION, key);
    if (config::is_nothing(value)) return nullptr;
    return new config::String(static_cast<const config::String&>(value));
}

const char* alarm_key_for(launch::HostMode mode) {
    if (mode == launch::HOST_PLAIN_DOS) return "DosAlarms";
    if (mode == launch::HOST_MAXDOS) return "MaxDosAlarms";
    return nullptr;
}

}  // namespace

std::int16_t parse_decimal(const char* text) {
    while (config::is_space(*text)) ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    std::uint16_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
    }
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

void read_options() {
    LauncherState& state = launcher_state();
    config::IniFile& file = *state.config_file;
    state.field_separators = copy_value(file, "separator");
    if (state.field_separators == nullptr) state.field_separators = new config::String(DEFAULT_SEPARATOR);
    launch::launch_state().field_separators = state.field_separators->text();
    state.sysmgr_command = copy_value(file, "SysMgr");
    config::Object& remember = file.find_value(OPTIONS_SECTION, "Remember");
    state.remember_place =
        !config::is_nothing(remember) && parse_decimal(static_cast<const config::String&>(remember).text()) != 0;

    state.alarm_watch = 0;
    const char* alarm_key = alarm_key_for(launch::launch_state().host_mode);
    if (alarm_key == nullptr) return;
    config::Object& value = file.find_value(OPTIONS_SECTION, alarm_key);
    if (config::is_nothing(value)) return;
    state.alarm_watch = parse_decimal(static_cast<const config::String&>(value).text());
}

}  // namespace launcher
