#pragma once
// How every binding enters the machine: through its service-call boundary,
// where due timer ticks are delivered before the service answers.

#include "machine/machine.h"

namespace platform {

inline machine::Machine& enter_service() {
    machine::Machine& m = machine::current();
    m.service_call();
    return m;
}

}  // namespace platform
