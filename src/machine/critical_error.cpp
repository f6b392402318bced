/*
 * Carries a drive's failure to the running program and brings back a decision. One function packs
 * the drive and the kind of failure into AX, another passes that through interrupt 24h and acts on
 * the answer, and the console prompt turns such an AX back into text and a key into an answer.
 */
#include "machine/critical_error.h"

#include <string>

#include "machine/dos.h"
#include "machine/interrupts.h"
#include "machine/keyboard_service.h"
#include "machine/machine.h"
#include "machine/program_end.h"

namespace machine {

// The low byte is the drive number, A being 0; a letter outside A to Z also gives 0. A failed
// write to disk drive C gives 0x3C00 | 2 | 0x0100 = 0x3D02.
std::uint16_t critical_error_ax(char drive_letter, bool not_a_disk, bool writing) {
    auto drive = static_cast<std::uint16_t>(drive_letter >= 'A' && drive_letter <= 'Z' ? drive_letter - 'A' : 0);
    std::uint16_t ax = CRITICAL_ALLOWED | drive;
    if (not_a_disk) ax |= CRITICAL_NOT_A_DISK;
    if (writing) ax |= CRITICAL_WRITING;
    return ax;
}

std::uint8_t dos_critical_prompt(Machine& machine, std::uint16_t ax) {
    Dos& dos = machine.dos();
    const char* action = (ax & CRITICAL_WRITING) != 0 ? "writing" : "reading";
    std::string message;
    if ((ax & CRITICAL_NOT_A_DISK) != 0) {
        message = std::string("\r\nGeneral failure ") + action + " device\r\n";
    } else {
        char drive = static_cast<char>('A' + (ax & 0xFF));
        message = std::string("\r\nNot ready ") + action + " drive " + drive + "\r\n";
    }
    message += "Abort, Retry, Fail?";
    dos.write_stderr(message.data(), message.size());
    // Other keys are dropped without an echo and the wait goes on.
    for (;;) {
        auto key = static_cast<char>(wait_for_key(machine) & 0xFF);
        std::uint8_t answer = 0xFF;
        if (key == 'a' || key == 'A') answer = CRITICAL_ANSWER_ABORT;
        if (key == 'r' || key == 'R') answer = CRITICAL_ANSWER_RETRY;
        if (key == 'f' || key == 'F') answer = CRITICAL_ANSWER_FAIL;
        if (answer != 0xFF) {
            std::string echo = std::string(1, key) + "\r\n";
            dos.write_stderr(echo.data(), echo.size());
            return answer;
        }
    }
}

void raise_critical_error(Machine& machine, std::uint16_t ax) {
    // The first raise is not a retry, so a limit of 3 allows four raises; if the fourth still
    // answers retry, the loop ends and the request fails.
    for (int attempt = 0; attempt <= CRITICAL_RETRY_LIMIT; ++attempt) {
        std::uint8_t answer = raise_interrupt(machine, 0x24, ax);
        if (answer == CRITICAL_ANSWER_ABORT) machine.terminate_program(CRITICAL_ABORT_STATUS);
        // Ignore would hand back data that was never read: it fails as well.
        if (answer != CRITICAL_ANSWER_RETRY) return;
    }
}

}  // namespace machine
