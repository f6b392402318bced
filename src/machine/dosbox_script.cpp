#include "machine/dosbox_script.h"

namespace machine {

namespace {

constexpr int HIGHEST_LEVEL = 255;
constexpr const char* LEVEL_VARIABLE = "QXLEVEL";

// Why DOSBox's command line cannot carry `word` unchanged, or nothing.
std::optional<std::string> refusal(const std::string& word) {
    for (char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return std::string("a control character");
        if (c == '<' || c == '>' || c == '|') return std::string("\"") + c + "\", which DOSBox takes as a redirection";
    }
    return std::nullopt;
}

// In a batch file "%%" stands for one "%"; SET takes its value through
// that once more (`times` 2).
std::string escape_percent(const std::string& text, int times = 1) {
    std::string out;
    for (char c : text) {
        if (c == '%') out.append(static_cast<std::size_t>(1) << times, '%');
        else out += c;
    }
    return out;
}

Status refuse_unsafe(const std::string& what, const std::string& word) {
    if (auto why = refusal(word))
        return HostError{"DOSBox cannot be given " + what + " \"" + word + "\": it holds " + *why};
    return Done{};
}

Status check_words(const DosboxPlan& plan) {
    for (const std::string& word : plan.arguments) {
        if (Status s = refuse_unsafe("the argument", word); !s.ok()) return s;
    }
    for (const auto& [name, value] : plan.environment) {
        if (Status s = refuse_unsafe("the variable", name + "=" + value); !s.ok()) return s;
        if (name.empty() || name.find_first_of(" =") != std::string::npos)
            return HostError{"DOSBox cannot be given the variable \"" + name + "\""};
    }
    std::vector<DosboxMount> drives = plan.mounts;
    drives.push_back(plan.result);
    for (const DosboxMount& drive : drives) {
        if (drive.folder.find('"') != std::string::npos)
            return HostError{"DOSBox cannot mount \"" + drive.folder + "\""};
    }
    return Done{};
}

void mount(std::string& out, const DosboxMount& drive, bool unmount_first, const char* line_end) {
    const std::string letter(1, drive.letter);
    if (unmount_first) out += "MOUNT -u " + letter + " >NUL" + line_end;
    // The [autoexec] is a batch file too: a "%" in the folder's name would start a variable.
    out += "MOUNT " + letter + " \"" + escape_percent(drive.folder) + "\" >NUL" + line_end;
}

}  // namespace

Expected<DosboxFiles> dosbox_files(const DosboxPlan& plan) {
    if (Status checked = check_words(plan); !checked.ok()) return HostError{checked.error()};
    const std::string private_drive = std::string(1, plan.result.letter) + ":\\";
    DosboxFiles files;
    files.configuration = "[autoexec]\n@ECHO OFF\n";
    mount(files.configuration, plan.result, plan.unmount_first, "\n");
    files.configuration += private_drive + DOSBOX_BATCH_FILE + "\n";

    const char* crlf = "\r\n";
    std::string& out = files.batch;
    out = std::string("@ECHO OFF") + crlf;
    for (const DosboxMount& drive : plan.mounts) mount(out, drive, plan.unmount_first, crlf);
    for (const auto& [letter, directory] : plan.directories) {
        out += std::string(1, letter) + ":" + crlf;
        out += "CD " + escape_percent(directory) + crlf;
    }
    for (const auto& [name, value] : plan.environment) {
        out += "SET " + escape_percent(name, 2) + "=" + escape_percent(value, 2) + crlf;
    }

    // A program DOSBox cannot see (a name it shortens differently) would
    // leave the level at 0 as if it had run: DOSBox ends with no level instead.
    out += "IF NOT EXIST " + escape_percent(plan.program) + " EXIT" + crlf;
    std::string line = escape_percent(plan.program);
    for (const std::string& word : plan.arguments) line += " " + escape_percent(word);
    if (plan.capture_output) line += " >" + private_drive + DOSBOX_OUTPUT_FILE;
    out += line + crlf;

    // IF ERRORLEVEL n holds for every level from n up: the last SET that
    // happens is the level's own. (A redirection on these lines would
    // empty the file whether or not the IF holds.)
    for (int level = 0; level <= HIGHEST_LEVEL; ++level) {
        out += "IF ERRORLEVEL " + std::to_string(level) + " SET " + LEVEL_VARIABLE + "=" + std::to_string(level) + crlf;
    }
    out += std::string("ECHO %") + LEVEL_VARIABLE + "%>" + private_drive + DOSBOX_LEVEL_FILE + crlf;
    out += std::string("EXIT") + crlf;
    return files;
}

std::optional<int> parse_dosbox_level(const std::string& text) {
    int level = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        level = level * 10 + (c - '0');
        if (++digits > 3) return std::nullopt;
    }
    if (digits == 0 || level > HIGHEST_LEVEL) return std::nullopt;
    return level;
}

}  // namespace machine
