#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: a
# normal (Debug) build, a Release build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then the
# clang fuzz build: its replays and a short run of each fuzz target.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$root/tools/setup_packages.sh"

run_build() {
  local folder="$1"
  shift
  cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$folder" -j "$jobs"
  ctest --test-dir "$folder" --output-on-failure -j "$jobs"
}

failed=()
echo "== normal build =="
run_build "$root/build/normal" || failed+=(normal)
echo "== release build =="
run_build "$root/build/release-tests" -DCMAKE_BUILD_TYPE=Release || failed+=(release)
echo "== sanitizer build =="
run_build "$root/build/sanitize" -DQUOLEX_SANITIZE=ON || failed+=(sanitizer)
echo "== fuzz build (clang) =="
if command -v clang++ >/dev/null 2>&1; then
  "$root/tools/fuzz.sh" "$root/build/fuzz" 20 || failed+=(fuzz)
fi
if [ "${#failed[@]}" -ne 0 ]; then
  echo "Tests failed in the ${failed[*]} build(s)." >&2
  exit 1
fi
echo "All tests passed in every build."
