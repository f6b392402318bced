#pragma once
// Names for parameterised test cases that say what the case is and stay the
// same from build to build: without them gtest prints a case's raw bytes,
// padding and pointers included, into the test's name.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace test_support {

// `text` as a gtest name: letters and digits kept, every run of anything
// else one '_', none at either end.
std::string case_name(std::string_view text);

// A name generator for INSTANTIATE_TEST_SUITE_P: the case's PrintTo text as
// a name, so that the name and the printed parameter say the same.
struct PrintedName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return case_name(::testing::PrintToString(info.param));
    }
};

}  // namespace test_support
