#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build and an AddressSanitizer + UndefinedBehaviorSanitizer build.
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

echo "== normal build =="
run_build "$root/build/normal"
echo "== sanitizer build =="
run_build "$root/build/sanitize" -DQUOLEX_SANITIZE=ON
echo "All tests passed in both builds."
