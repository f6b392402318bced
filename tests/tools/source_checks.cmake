# The house's habits as tests: shell scripts pass shellcheck, the sources
# pass .clang-tidy (QUOLEX_TIDY_CHECK, the normal build) and keep to
# .clang-format (QUOLEX_FORMAT_CHECK).

find_program(QUOLEX_SHELLCHECK shellcheck)
if(QUOLEX_SHELLCHECK)
  add_test(NAME shell_scripts_pass_shellcheck
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/shellcheck_test.sh ${PROJECT_SOURCE_DIR} ${QUOLEX_SHELLCHECK})
  set_tests_properties(shell_scripts_pass_shellcheck PROPERTIES TIMEOUT 120)
else()
  message(STATUS "shellcheck is not installed: no test of the shell scripts")
endif()

if(QUOLEX_TIDY_CHECK)
  find_program(QUOLEX_CLANG_TIDY NAMES clang-tidy-14 clang-tidy)
  find_program(QUOLEX_RUN_CLANG_TIDY NAMES run-clang-tidy-14 run-clang-tidy)
  find_program(QUOLEX_CLANG_FORMAT NAMES clang-format-14 clang-format)
endif()
if(QUOLEX_TIDY_CHECK AND (NOT QUOLEX_CLANG_TIDY OR NOT QUOLEX_RUN_CLANG_TIDY))
  message(WARNING "clang-tidy or run-clang-tidy is not installed (tools/setup_packages.sh installs them): "
    "no clang-tidy test")
elseif(QUOLEX_TIDY_CHECK)
  # Half the machine's cores, which CTest counts as taken while it runs.
  cmake_host_system_information(RESULT quolex_cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR quolex_tidy_jobs "(${quolex_cores} + 1) / 2")
  add_test(NAME sources_pass_clang_tidy
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/clang_tidy_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
      ${quolex_tidy_jobs} ${QUOLEX_RUN_CLANG_TIDY} ${QUOLEX_CLANG_TIDY})
  # Started first, as the longest test, while the others share the rest.
  set_tests_properties(sources_pass_clang_tidy PROPERTIES TIMEOUT 600 PROCESSORS ${quolex_tidy_jobs} COST 10000)

  # Both checks fail on a violation (on a small tree of their own).
  if(QUOLEX_CLANG_FORMAT)
    add_test(NAME source_checks_fail_on_a_violation
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/source_checks_test.sh ${PROJECT_SOURCE_DIR} ${QUOLEX_CLANG_FORMAT}
        ${QUOLEX_RUN_CLANG_TIDY} ${QUOLEX_CLANG_TIDY})
    set_tests_properties(source_checks_fail_on_a_violation PROPERTIES TIMEOUT 120)
  endif()
endif()

if(QUOLEX_FORMAT_CHECK)
  find_program(QUOLEX_CLANG_FORMAT NAMES clang-format-14 clang-format)
  if(NOT QUOLEX_CLANG_FORMAT)
    message(FATAL_ERROR "QUOLEX_FORMAT_CHECK needs clang-format (tools/setup_packages.sh installs it)")
  endif()
  add_test(NAME sources_keep_to_clang_format
    COMMAND ${PROJECT_SOURCE_DIR}/tools/format.sh --check --source ${PROJECT_SOURCE_DIR}
      --clang-format ${QUOLEX_CLANG_FORMAT})
  set_tests_properties(sources_keep_to_clang_format PROPERTIES TIMEOUT 120)
endif()
