#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/quolex_command.h"
#include "launcher/program_main.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUOLEX_LEAK_CHECKED_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOLEX_LEAK_CHECKED_EXIT 1
#endif
#endif

int main(int argc, char** argv) {
    // The program's heap takes its first 64 KB chunk, aligned to its size,
    // at the settings' load: above malloc's usual threshold that is a
    // mapping of its own, mapped and unmapped again in every run. From the
    // heap, and with the heap's top kept when blocks are freed at the end,
    // a run makes neither call.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    int status = 0;
    {
        const std::vector<std::string> args(argv + 1, argv + argc);
        status = app::run_quolex_command(args, launcher::program_main);
    }
#ifndef QUOLEX_LEAK_CHECKED_EXIT
    // The run has closed what it opened and restored the terminal; what the
    // exit handlers would still do is free memory that the kernel takes back
    // anyway, after paging in their code: a tenth of a millisecond of a short
    // session. (Under the sanitizers the whole exit runs, for the leak check.)
    std::fflush(nullptr);
    std::_Exit(status);
#else
    return status;
#endif
}
