#!/usr/bin/env bash
# The sources of src/ and tests/, and the headers they include, pass the
# checks of .clang-tidy, compiled as the build compiles them
# (compile_commands.json). Every finding is an error.
# Usage: clang_tidy_test.sh SOURCE_DIR BUILD_DIR JOBS RUN_CLANG_TIDY CLANG_TIDY
set -euo pipefail

source_dir="$1" build_dir="$2" jobs="$3" run_clang_tidy="$4" clang_tidy="$5"
if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "no $build_dir/compile_commands.json (CMAKE_EXPORT_COMPILE_COMMANDS is off?)" >&2
  exit 1
fi
# run-clang-tidy asks for colours, which a log shows as escape codes: they
# are taken out, and so are the counts of warnings each file prints.
# Headers are reached through the layers' include folders of links
# (build/*/layers), so those paths count as the tree's own too.
"$run_clang_tidy" -quiet -j "$jobs" -p "$build_dir" -clang-tidy-binary "$clang_tidy" \
  -header-filter "^($source_dir/(src|tests)|$build_dir/layers)/" \
  "^$source_dir/(src|tests)/" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | { grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter=|^Enabled checks:|^ +[a-z-]+(\.[a-zA-Z-]+)*$' || true; }
