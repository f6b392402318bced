#include "app/app_options.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "frontends/key_script.h"

namespace app {
namespace {

// What each option that takes a value expects, for messages.
struct ValueOption {
    std::string_view name;
    std::string_view takes;
};

constexpr ValueOption VALUE_OPTIONS[] = {
    {"--drive", "X=DIR: a drive letter and an existing folder"},
    {"--no-disk", "a drive letter A to Z"},
    {"--device-error", "a drive letter A to Z"},
    {"--host", "dos, sysmgr or maxdos"},
    {"--model", "0, 95, 100 or 200"},
    {"--program", "a DOS path such as C:\\QUOLEX.EXE"},
    {"--env", "NAME=VALUE"},
    {"--clock", "\"YYYY-MM-DD HH:MM:SS\" (years 1980 to 2099)"},
    {"--alarm", "\"YYYY-MM-DD HH:MM\" (years 1980 to 2099)"},
    {"--memory", "a whole number of kilobytes from 0 to 1024"},
    {"--disk-full", "a drive letter A to Z"},
    {"--disk-free", "X=BYTES: a drive letter and a whole number of bytes"},
    {"--read-fault", "X=BYTES: a drive letter and a whole number of bytes"},
    {"--display", "auto, window, terminal or none"},
    {"--keys", "a key script"},
    {"--keys-file", "a file holding a key script, or - for standard input"},
    {"--screenshot", "a file name ending in .pbm or .png"},
};

std::optional<std::string_view> value_option_takes(std::string_view name) {
    for (const ValueOption& option : VALUE_OPTIONS) {
        if (option.name == name) return option.takes;
    }
    return std::nullopt;
}

std::string bad_value(std::string_view option, std::string_view value) {
    std::string message(option);
    message += ": takes ";
    message.append(*value_option_takes(option));
    message += " (got \"";
    message.append(value);
    message += "\")";
    return message;
}

std::optional<char> drive_letter(std::string_view text) {
    if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

std::optional<int> whole_number(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : DAYS[month - 1];
}

// "YYYY-MM-DD HH:MM" with ":SS" when `with_seconds`; DOS dates run 1980..2099.
std::optional<machine::CalendarTime> calendar_time(std::string_view text, bool with_seconds) {
    std::string_view pattern = with_seconds ? "dddd-dd-dd dd:dd:dd" : "dddd-dd-dd dd:dd";
    if (text.size() != pattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return std::nullopt;
    }
    auto field = [&](std::size_t at, std::size_t length) { return *whole_number(text.substr(at, length)); };
    machine::CalendarTime time;
    time.year = field(0, 4);
    time.month = field(5, 2);
    time.day = field(8, 2);
    time.hour = field(11, 2);
    time.minute = field(14, 2);
    time.second = with_seconds ? field(17, 2) : 0;
    if (time.year < 1980 || time.year > 2099 || time.month < 1 || time.month > 12) return std::nullopt;
    if (time.day < 1 || time.day > days_in_month(time.year, time.month)) return std::nullopt;
    if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
    return time;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool has_control_character(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

class Parser {
public:
    OptionsParse run(const std::vector<std::string>& args) {
        std::size_t at = 0;
        while (at < args.size()) {
            std::string_view arg = args[at++];
            if (arg == "--") {
                result_.options.program_arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
                break;
            }
            std::string_view name = arg;
            std::optional<std::string_view> inline_value;
            if (auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
                name = arg.substr(0, equals);
                inline_value = arg.substr(equals + 1);
            }
            if (name == "--check") {
                result_.options.check = true;
                if (inline_value) {
                    result_.options.check_file = std::string(*inline_value);
                } else if (at < args.size() && !args[at].starts_with("-")) {
                    result_.options.check_file = args[at++];
                }
                continue;
            }
            if (value_option_takes(name)) {
                std::string_view value;
                if (inline_value) {
                    value = *inline_value;
                } else if (at < args.size()) {
                    value = args[at++];
                } else {
                    return fail(std::string(name) + ": needs a value: " + std::string(*value_option_takes(name)));
                }
                if (!take_value(name, value)) return result_;
                continue;
            }
            if (inline_value) return fail(std::string(name) + ": takes no value");
            if (!take_flag(arg)) return result_;
        }
        finish_drives();
        result_.ok = true;
        return result_;
    }

private:
    OptionsParse& fail(std::string message) {
        result_.ok = false;
        result_.error = std::move(message);
        return result_;
    }

    bool refuse(std::string message) {
        fail(std::move(message));
        return false;
    }

    bool take_flag(std::string_view arg) {
        AppOptions& options = result_.options;
        if (arg == "--no-graphics-services") options.machine.graphics_services = false;
        else if (arg == "--once") options.once = true;
        else if (arg == "--quiet") options.quiet = true;
        else if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--version") options.version = true;
        else if (arg.starts_with("-")) return refuse(std::string(arg) + ": unknown option (see --help)");
        else return refuse("unexpected argument \"" + std::string(arg) + "\": the program's own arguments go after --");
        return true;
    }

    bool take_value(std::string_view name, std::string_view value) {
        AppOptions& options = result_.options;
        machine::MachineConfig& config = options.machine;
        if (name == "--drive") return take_drive(value);
        if (name == "--no-disk" || name == "--device-error") {
            auto letter = drive_letter(value);
            if (!letter) return refuse(bad_value(name, value));
            std::string& list = name == "--no-disk" ? failing_disks_ : config.device_error_drives;
            if (list.find(*letter) == std::string::npos) list += *letter;
            return true;
        }
        if (name == "--host") {
            if (value == "dos") config.host = machine::HostPicture::dos;
            else if (value == "sysmgr") config.host = machine::HostPicture::sysmgr;
            else if (value == "maxdos") config.host = machine::HostPicture::maxdos;
            else return refuse(bad_value(name, value));
            return true;
        }
        if (name == "--model") {
            auto model = whole_number(value);
            if (!model || (*model != 0 && *model != 95 && *model != 100 && *model != 200) ||
                (value.size() > 1 && value[0] == '0'))
                return refuse(bad_value(name, value));
            config.model = *model;
            return true;
        }
        if (name == "--program") {
            if (value.empty() || value.size() > 127 || has_control_character(value) ||
                value.find(' ') != std::string_view::npos)
                return refuse(bad_value(name, value));
            config.program_path = std::string(value);
            return true;
        }
        if (name == "--env") return take_environment(value);
        if (name == "--clock" || name == "--alarm") {
            auto time = calendar_time(value, name == "--clock");
            if (!time) return refuse(bad_value(name, value));
            (name == "--clock" ? config.clock_start : config.alarm) = *time;
            return true;
        }
        if (name == "--memory") {
            auto kb = whole_number(value);
            if (!kb || *kb > 1024) return refuse(bad_value(name, value));
            config.memory_kb = static_cast<std::uint32_t>(*kb);
            return true;
        }
        if (name == "--disk-full") {
            auto letter = drive_letter(value);
            if (!letter) return refuse(bad_value(name, value));
            config.drive_space.push_back({*letter, 0});
            return true;
        }
        if (name == "--disk-free" || name == "--read-fault") {
            std::size_t equals = value.find('=');
            auto letter = equals == std::string_view::npos ? std::nullopt : drive_letter(value.substr(0, equals));
            auto bytes = letter ? whole_number(value.substr(equals + 1)) : std::nullopt;
            if (!bytes) return refuse(bad_value(name, value));
            if (name == "--disk-free") config.drive_space.push_back({*letter, static_cast<std::uint64_t>(*bytes)});
            else config.read_faults.push_back({*letter, static_cast<std::uint64_t>(*bytes)});
            return true;
        }
        if (name == "--display") {
            if (value == "auto") options.display = DisplayKind::auto_choice;
            else if (value == "window") options.display = DisplayKind::window;
            else if (value == "terminal") options.display = DisplayKind::terminal;
            else if (value == "none") options.display = DisplayKind::none;
            else return refuse(bad_value(name, value));
            return true;
        }
        if (name == "--keys" || name == "--keys-file") {
            if (options.key_source != KeySource::none)
                return refuse(std::string(name) + ": only one key script may be given (--keys or --keys-file, once)");
            if (name == "--keys") {
                options.key_source = KeySource::text;
            } else {
                if (value.empty()) return refuse(bad_value(name, value));
                options.key_source = value == "-" ? KeySource::standard_input : KeySource::file;
            }
            options.keys = std::string(value);
            return true;
        }
        // --screenshot
        if (!frontends::is_screenshot_file_name(value)) return refuse(bad_value(name, value));
        options.screenshot_file = std::string(value);
        return true;
    }

    bool take_drive(std::string_view value) {
        std::size_t equals = value.find('=');
        if (equals != 1) return refuse(bad_value("--drive", value));
        auto letter = drive_letter(value.substr(0, 1));
        std::filesystem::path folder(value.substr(2));
        std::error_code error;
        if (!letter || folder.empty() || !std::filesystem::is_directory(folder, error))
            return refuse(bad_value("--drive", value));
        auto& drives = result_.options.machine.drives;
        for (const auto& drive : drives) {
            if (drive.letter == *letter)
                return refuse("--drive: drive " + std::string(1, *letter) + ": is given more than once");
        }
        drives.push_back(machine::DriveMapping{*letter, std::filesystem::absolute(folder, error)});
        if (*letter == 'C') result_.options.drive_c_given = true;
        return true;
    }

    bool take_environment(std::string_view value) {
        std::size_t equals = value.find('=');
        if (equals == 0 || equals == std::string_view::npos || has_control_character(value))
            return refuse(bad_value("--env", value));
        std::string name = upper(value.substr(0, equals));
        std::string setting(value.substr(equals + 1));
        // A given name replaces the default of the same name; the others stay.
        auto& environment = result_.options.machine.environment;
        for (auto& [existing, existing_value] : environment) {
            if (existing == name) {
                existing_value = setting;
                return true;
            }
        }
        environment.emplace_back(name, setting);
        return true;
    }

    // A: has no disk unless it is mapped or given with --device-error (whose
    // error would otherwise never show); letters given with --no-disk join it.
    void finish_drives() {
        machine::MachineConfig& config = result_.options.machine;
        std::string no_disk;
        bool a_given = config.device_error_drives.find('A') != std::string::npos;
        for (const auto& drive : config.drives) a_given = a_given || drive.letter == 'A';
        if (!a_given) no_disk = "A";
        for (char letter : failing_disks_) {
            if (no_disk.find(letter) == std::string::npos) no_disk += letter;
        }
        config.no_disk_drives = no_disk;
    }

    OptionsParse result_;
    std::string failing_disks_;
};

}  // namespace

OptionsParse parse_options(const std::vector<std::string>& args) { return Parser().run(args); }

}  // namespace app
