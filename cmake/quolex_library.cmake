# Layers as libraries, each seeing only the layers it may use:
#   app -> launcher, frontends, machine
#   launcher -> launch -> config, toolkit -> platform -> machine (any lower one on that path)
#   frontends -> machine; each front end (frontends/terminal, frontends/window ...)
#   is a library of its own that may use frontends/kit and frontends/headless
#   (the key-script player), besides the parts it is built of.
# Sources keep their include paths ("machine/screen.h"): a target's include
# folder is a folder of links to the src/ subfolders it may use, so a header
# of any other layer is not found and the build stops at the line naming it.

# Made afresh at each configuration, so that no link outlives its arrow.
file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/layers)

# quolex_layer_view(TARGET DIR LAYERS...): TARGET sees src/DIR and src/LAYER...
# (DIR and LAYER are folders under src/, such as machine or frontends/kit).
function(quolex_layer_view target dir)
  string(REPLACE "/" "_" view_name ${dir})
  set(view ${PROJECT_BINARY_DIR}/layers/${view_name})
  file(REMOVE_RECURSE ${view})
  foreach(layer ${dir} ${ARGN})
    get_filename_component(parent ${view}/${layer} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${view}/${layer} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
  # For the test that reads every include line, headers included by no source too.
  list(JOIN ARGN "," allowed)
  set_property(GLOBAL APPEND PROPERTY QUOLEX_LAYERS "${dir}:${dir},${allowed}")
endfunction()

# quolex_library(NAME DIR [USES LAYER...] [LINKS LIBRARY...]): a static library
# of every .cpp under src/DIR, linked to the library of each layer it uses
# (quolex_ and the folder, '/' as '_': frontends/kit is quolex_frontends_kit).
function(quolex_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;LINKS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  quolex_layer_view(${name} ${dir} ${arg_USES})
  set(layer_libraries)
  foreach(layer ${arg_USES})
    string(REPLACE "/" "_" library ${layer})
    list(APPEND layer_libraries quolex_${library})
  endforeach()
  target_link_libraries(${name} PUBLIC ${layer_libraries} ${arg_LINKS})
endfunction()
