#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: a
# normal (Debug) build, a Release build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then the
# clang fuzz build: its replays and a short run of each fuzz target.
# Every step runs even when an earlier build failed; the script ends non-zero
# and names each step that failed, and the tests that left files in TMPDIR. A build that does not compile skips its
# tests, which would otherwise run the binaries of the last good build.
# Usage: tools/test.sh [--source DIR] [--builds normal,release,sanitizer,fuzz] [--no-setup]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source_dir="$root"
builds="normal,release,sanitizer,fuzz"
setup=1
while [ "$#" -gt 0 ]; do
  case "$1" in
    --source) source_dir="$(cd "$2" && pwd)"; shift 2 ;;
    --builds) builds="$2"; shift 2 ;;
    --no-setup) setup=0; shift ;;
    *) echo "Usage: tools/test.sh [--source DIR] [--builds normal,release,sanitizer,fuzz] [--no-setup]" >&2; exit 2 ;;
  esac
done
jobs="$(nproc)"

if [ "$setup" -eq 1 ]; then
  "$root/tools/setup_packages.sh"
fi

failed=()
# step NAME COMMAND...: runs one command; a failure is noted under NAME.
step() {
  local name="$1"
  shift
  if "$@"; then
    return 0
  fi
  echo "FAILED: $name" >&2
  failed+=("$name")
  return 1
}

# build_and_test NAME FOLDER CMAKE_ARGS...
build_and_test() {
  local name="$1" folder="$2"
  shift 2
  echo "== $name build =="
  step "$name build (configure)" cmake -S "$source_dir" -B "$folder" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null \
    || return 0
  step "$name build (compile)" cmake --build "$folder" -j "$jobs" || return 0
  # The tests run with a TMPDIR of their own, which they must leave empty.
  local scratch
  scratch="$(mktemp -d)"
  step "$name tests" env TMPDIR="$scratch" ctest --test-dir "$folder" --output-on-failure -j "$jobs" || true
  if [ -n "$(ls -A "$scratch")" ]; then
    echo "Left in TMPDIR by the $name tests:" >&2
    ls -A "$scratch" >&2
    failed+=("$name tests (files left in TMPDIR)")
  fi
  rm -rf "$scratch"
}

wanted() {
  case ",$builds," in *",$1,"*) return 0 ;; esac
  return 1
}

if wanted normal; then
  build_and_test normal "$source_dir/build/normal"
fi
if wanted release; then
  build_and_test release "$source_dir/build/release-tests" -DCMAKE_BUILD_TYPE=Release
fi
if wanted sanitizer; then
  build_and_test sanitizer "$source_dir/build/sanitize" -DQUOLEX_SANITIZE=ON
fi
if wanted fuzz; then
  echo "== fuzz build (clang) =="
  if command -v clang++ >/dev/null 2>&1; then
    step "fuzz build, replays or short runs" "$root/tools/fuzz.sh" "$source_dir/build/fuzz" 20 "$source_dir" || true
  else
    echo "clang++ is not installed: no fuzz build."
  fi
fi

if [ "${#failed[@]}" -ne 0 ]; then
  echo "Failed:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "All tests passed in every build."
