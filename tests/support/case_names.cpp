/*
 * Builds a test name by holding back each '_' until another letter or digit follows.
 */
#include "support/case_names.h"

#include <cctype>

namespace test_support {

std::string case_name(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            // Still false before the first kept character, so "-a, b!" gives "a_b".
            gap = !name.empty();
            continue;
        }
        if (gap) name += '_';
        gap = false;
        name += c;
    }
    return name;
}

}  // namespace test_support
