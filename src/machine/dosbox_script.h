#pragma once
// What starts one DOS program in DOSBox: a configuration file whose
// [autoexec] mounts a private drive and runs a batch file there, which
// mounts the machine's drives, selects the current drive and directories,
// sets the DOS environment, runs the program with the words of the batch
// line, writes its exit level to a file on the private drive and leaves
// DOSBox. (DOSBox keeps its [autoexec] in a few kilobytes; a batch file
// has no such bound.) Nothing here is ever read by a host shell; the words
// go onto DOS command lines, so those DOSBox's own command line would
// take apart (redirections, pipes) are refused rather than changed.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/expected.h"

namespace machine {

struct DosboxMount {
    char letter = 'C';
    std::string folder;  // the host folder, as DOSBox's mount reads it
};

struct DosboxPlan {
    std::vector<DosboxMount> mounts;
    // Each drive's current directory ("\" or "\GAMES"), the current drive last.
    std::vector<std::pair<char, std::string>> directories;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string program;                 // its DOS path
    std::vector<std::string> arguments;  // the words after it
    DosboxMount result;                  // the private drive the level (and output) go to
    bool capture_output = false;         // standard output to OUTPUT.TXT on the private drive
    bool unmount_first = false;          // another configuration may have mounted the letters
};

inline constexpr const char* DOSBOX_BATCH_FILE = "RUN.BAT";
inline constexpr const char* DOSBOX_LEVEL_FILE = "LEVEL.TXT";
inline constexpr const char* DOSBOX_OUTPUT_FILE = "OUTPUT.TXT";

struct DosboxFiles {
    std::string configuration;  // given to DOSBox with -conf
    std::string batch;          // DOSBOX_BATCH_FILE on the private drive
};

// Both files, or an error naming what DOSBox's command line cannot carry.
Expected<DosboxFiles> dosbox_files(const DosboxPlan& plan);

// The level written to LEVEL.TXT ("7" and a line end): nothing when the
// text holds none.
std::optional<int> parse_dosbox_level(const std::string& text);

}  // namespace machine
