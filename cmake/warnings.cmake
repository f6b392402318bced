# Every target of the project compiles with these warnings, as errors.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

# GCC 12, inlining at -O2 and above, reports overlaps inside libstdc++'s own
# string code ("x" + std::string) that cannot happen (GCC bug 105651). The
# check only runs on optimised code, which the Debug build does not make, so
# every build keeps the warnings that the Debug build gives.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
