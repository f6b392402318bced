#!/usr/bin/env bash
# The layer views of cmake/quolex_library.cmake on a small tree of their own:
# a lower layer that includes a higher one's header does not build, and the
# compiler names the line; the same include the other way round builds.
# Usage: layer_view_test.sh SOURCE_ROOT
set -euo pipefail

root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/src/low" "$work/src/high"
cat >"$work/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layers LANGUAGES CXX)
include($root/cmake/quolex_library.cmake)
add_subdirectory(src)
CMAKE
cat >"$work/src/CMakeLists.txt" <<'CMAKE'
quolex_library(quolex_low low)
quolex_library(quolex_high high USES low)
CMAKE
printf '#pragma once\ninline int low_value() { return 1; }\n' >"$work/src/low/low.h"
printf '#pragma once\ninline int high_value() { return 2; }\n' >"$work/src/high/high.h"
printf '#include "high/high.h"\nint high() { return high_value(); }\n' >"$work/src/high/high.cpp"

failures=0
# build CASE LOW_SOURCE WANTED(builds|refused)
build() {
  local name="$1" source="$2" wanted="$3"
  printf '%s\n' "$source" >"$work/src/low/low.cpp"
  local status=0
  { cmake -S "$work" -B "$work/build" && cmake --build "$work/build"; } >"$work/out" 2>&1 || status=$?
  if [ "$wanted" = builds ] && [ "$status" -ne 0 ]; then
    echo "$name: did not build:" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
  fi
  if [ "$wanted" = refused ] && { [ "$status" -eq 0 ] || ! grep -q 'low/low.cpp:1:.*high/high.h' "$work/out"; }; then
    echo "$name: not refused at the include line:" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
  fi
}

build "its own header" '#include "low/low.h"
int low() { return low_value(); }' builds
build "a higher layer's header" '#include "high/high.h"
int low() { return high_value(); }' refused
printf '#include "low/low.h"\n#include "high/high.h"\nint high() { return low_value() + high_value(); }\n' \
  >"$work/src/high/high.cpp"
build "a lower layer's header from above" '#include "low/low.h"
int low() { return low_value(); }' builds
exit "$failures"
