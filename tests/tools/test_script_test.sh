#!/usr/bin/env bash
# tools/test.sh on a small project of its own: zero when everything passes;
# non-zero, naming the step, when a source stops compiling after a good build
# (whose binaries are still there to be run), when a test fails, when a
# test leaves a file in TMPDIR or when a build asked for is no preset; the
# closing summary names the tests that failed, and those that passed only
# when run again.
# Usage: test_script_test.sh TOOLS_TEST_SH
set -euo pipefail

script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES CXX)
add_executable(probe probe.cpp)
enable_testing()
add_test(NAME probe COMMAND probe)
CMAKE

failures=0
# expect CASE WANTED_STATUS TEXT_IN_OUTPUT SOURCE BUILDS
expect() {
  local name="$1" wanted="$2" text="$3" source="$4" builds="$5"
  printf '%s\n' "$source" >"$work/probe.cpp"
  local status=0
  "$script" --source "$work" --builds "$builds" --no-setup >"$work/out" 2>&1 || status=$?
  if [ "$wanted" = zero ] && [ "$status" -ne 0 ]; then
    echo "$name: ended $status, wanted 0" >&2
    failures=$((failures + 1))
  elif [ "$wanted" = nonzero ] && [ "$status" -eq 0 ]; then
    echo "$name: ended 0, wanted non-zero" >&2
    failures=$((failures + 1))
  fi
  if ! grep -qF -- "$text" "$work/out"; then
    echo "$name: output lacks \"$text\":" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
  fi
}

expect "all pass" zero "All tests passed in every build." 'int main() { return 0; }' normal
expect "broken source after a good build" nonzero "FAILED: normal build (compile)" \
  '#error broken on purpose' normal
expect "failing test" nonzero "FAILED: normal tests" 'int main() { return 1; }' normal
expect "failing test named in the summary" nonzero "  normal tests: probe" 'int main() { return 1; }' normal
expect "a test that fails once is run again and named" zero "  normal tests: probe" \
  '#include <cstdio>
int main() {
  if (std::FILE* seen = std::fopen("probe-ran-once", "r")) { std::fclose(seen); return 0; }
  std::FILE* mark = std::fopen("probe-ran-once", "w");
  return mark && std::fclose(mark) == 0 ? 1 : 2;
}' normal
expect "a test leaving a file" nonzero "Left in TMPDIR by the normal tests:" \
  '#include <cstdio>
#include <cstdlib>
#include <string>
int main() { return std::fopen((std::string(std::getenv("TMPDIR")) + "/left").c_str(), "w") ? 0 : 1; }' normal
expect "every build runs" nonzero "FAILED: sanitizer build (compile)" '#error broken on purpose' normal,sanitizer
expect "a build that is no preset" nonzero 'no build named "nonsense"' 'int main() { return 0; }' normal,nonsense
exit "$failures"
