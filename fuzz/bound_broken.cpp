/*
 * Reports a broken bound on stderr and aborts, so the fuzzer records a crash.
 */
#include <stdio.h>
#include <stdlib.h>

#include "fuzz/fuzz_machine.h"

namespace fuzz {

void bound_broken(const char* what) {
    fprintf(stderr, "bound broken: %s\n", what);
    abort();
}

}  // namespace fuzz
