# Layers as libraries, each seeing only the layers it may use:
#   app -> launcher, frontends, machine
#   launcher -> launch -> config, toolkit -> platform -> machine (any lower one on that path)
#   frontends -> machine
# Sources keep their include paths ("machine/screen.h"): a target's include
# folder is a folder of links to the src/ subfolders it may use, so a header
# of any other layer is not found and the build stops at the line naming it.

# quolex_layer_view(TARGET DIR LAYERS...): TARGET sees src/DIR and src/LAYER...
function(quolex_layer_view target dir)
  set(view ${PROJECT_BINARY_DIR}/layers/${dir})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(layer ${dir} ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${view}/${layer} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
  # For the test that reads every include line, headers included by no source too.
  list(JOIN ARGN "," allowed)
  set_property(GLOBAL APPEND PROPERTY QUOLEX_LAYERS "${dir}:${dir},${allowed}")
endfunction()

# quolex_library(NAME DIR [USES LAYER...] [LINKS LIBRARY...]): a static library
# of every .cpp under src/DIR, linked to quolex_LAYER for each layer it uses.
function(quolex_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;LINKS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  quolex_layer_view(${name} ${dir} ${arg_USES})
  list(TRANSFORM arg_USES PREPEND quolex_ OUTPUT_VARIABLE layer_libraries)
  target_link_libraries(${name} PUBLIC ${layer_libraries} ${arg_LINKS})
endfunction()
