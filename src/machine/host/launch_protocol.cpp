/*
 * Turns a launch status into its batch file's upper-case name.
 */
#include "machine/host/launch_protocol.h"

#include <cctype>

namespace machine {

std::string launch_batch_file(int status) {
    std::string name = PROGRAM_LAUNCH_BATCH_FILE;
    name[LAUNCH_BATCH_DIGIT_INDEX] = launch_batch_digit(status - LAUNCH_STATUS_BASE);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::vector<std::string> launch_batch_files() {
    // Statuses 52 and 53 both give C:\-2.BAT, so two names cover all three.
    return {launch_batch_file(LAUNCH_STATUS_BASE), launch_batch_file(LAST_LAUNCH_STATUS)};
}

}  // namespace machine
