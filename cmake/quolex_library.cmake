# quolex_library(NAME DIR DEPS...): a static library of every .cpp in DIR.
# Layers link one way only: machine <- platform <- config <- toolkit <- launch <- launcher.
function(quolex_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
