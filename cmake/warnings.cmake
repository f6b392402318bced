# Every target of the project compiles with these warnings; QUOLEX_WERROR
# (which tools/test.sh and CI turn on) makes them errors. A packager's build
# leaves it off, so that a newer compiler's new warning does not stop it.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(QUOLEX_WERROR)
  add_compile_options(-Werror)
endif()

# GCC 12, inlining at -O2 and above, reports overlaps inside libstdc++'s own
# string code ("x" + std::string) that cannot happen (GCC bug 105651). The
# check only runs on optimised code, which the Debug build does not make, so
# every build keeps the warnings that the Debug build gives.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
