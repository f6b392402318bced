# DOS programs assembled at build time with nasm from sources in the tree:
# the demo drive's own and the tests'. Without nasm they are not built, and
# the tests that run them say so and are skipped.
find_program(NASM_PROGRAM nasm)
if(NOT NASM_PROGRAM)
  message(STATUS "nasm not found: the DOS programs of the demo and the tests are not built")
endif()

# quolex_dos_program(OUTPUT SOURCE): OUTPUT, a .COM or an MZ .EXE that
# SOURCE makes as a flat binary.
function(quolex_dos_program output source)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${NASM_PROGRAM} -f bin -o ${output} ${source}
    DEPENDS ${source}
    COMMENT "Assembling ${output}")
endfunction()
