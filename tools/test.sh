#!/usr/bin/env bash
# Installs what is missing, then configures, builds and tests each build of
# CMakePresets.json in turn: a normal (Debug) build, a Release build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build run every test; the
# clang fuzz build (tools/fuzz.sh) replays its inputs and runs each fuzz
# target for a short while.
# A test that fails is run once more; the summary names it either way.
# Every step runs even when an earlier build failed; the script ends non-zero
# and names each step that failed, and the tests that left files in TMPDIR. A
# build that does not compile skips its tests, which would otherwise run the
# binaries of the last good build.
# Usage: tools/test.sh [--source DIR] [--builds normal,release,sanitizer,fuzz] [--no-setup]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source_dir="$root"
builds=""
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

# First the packages: reading the presets takes Python, one of them.
if [ "$setup" -eq 1 ]; then
  "$root/tools/setup_packages.sh"
fi

# The builds are the presets, all of them unless --builds names some.
mapfile -t presets < <(python3 "$root/tools/preset_args.py" names)
if [ -z "$builds" ]; then
  builds="$(IFS=,; echo "${presets[*]}")"
fi
IFS=, read -r -a asked <<<"$builds"
for build in "${asked[@]}"; do
  case " ${presets[*]} " in
    *" $build "*) ;;
    *) echo "tools/test.sh: no build named \"$build\" in CMakePresets.json (there are: ${presets[*]})" >&2; exit 2 ;;
  esac
done

failed=()
retried=()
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

# run_tests FOLDER TMPDIR LOG: the build's tests, each failing one run once
# more, into LOG as well as the screen.
run_tests() {
  local status=0
  env TMPDIR="$2" ctest --test-dir "$1" --output-on-failure -j "$jobs" --repeat until-pass:2 2>&1 | tee "$3" \
    || status=$?
  return "$status"
}

# build_and_test NAME: configures the build by its preset, compiles it and
# runs its tests.
build_and_test() {
  local name="$1" folder
  local settings=()
  mapfile -t settings < <(python3 "$root/tools/preset_args.py" args "$name" "$source_dir")
  folder="${settings[0]}"
  echo "== $name build =="
  step "$name build (configure)" cmake -S "$source_dir" -B "$folder" "${settings[@]:1}" >/dev/null \
    || return 0
  step "$name build (compile)" cmake --build "$folder" -j "$jobs" || return 0
  # The tests run with a TMPDIR of their own, which they must leave empty.
  local scratch
  scratch="$(mktemp -d)"
  # A test that fails is run once more, so that one slow moment on a loaded
  # machine does not fail the whole run; each such test is still named below.
  local log="$folder/Testing/test-run.log"
  mkdir -p "$folder/Testing"
  if ! step "$name tests" run_tests "$folder" "$scratch" "$log"; then
    # The summary at the end names them, since a log's tail may be all that
    # is read of a long run.
    local list="$folder/Testing/Temporary/LastTestsFailed.log"
    if [ -s "$list" ]; then
      failed[${#failed[@]}-1]+=": $(cut -d: -f2- "$list" | paste -sd' ')"
    fi
  fi
  local again
  again="$(sed -n 's/.*Test *#[0-9]*: \(.*[^ .]\) *\.* *\*\*\*.*/\1/p' "$log" | sort -u | paste -sd' ')"
  if [ -n "$again" ]; then
    retried+=("$name tests: $again")
  fi
  if [ -n "$(ls -A "$scratch")" ]; then
    echo "Left in TMPDIR by the $name tests:" >&2
    ls -A "$scratch" >&2
    failed+=("$name tests (files left in TMPDIR)")
  fi
  rm -rf "$scratch"
}

# fuzz_build NAME: the fuzz build, its replays and short runs (tools/fuzz.sh).
fuzz_build() {
  local name="$1" folder
  folder="$(python3 "$root/tools/preset_args.py" args "$name" "$source_dir" | head -n 1)"
  echo "== $name build (clang) =="
  if command -v clang++ >/dev/null 2>&1; then
    step "$name build, replays or short runs" "$root/tools/fuzz.sh" "$folder" 20 "$source_dir" || true
  else
    echo "clang++ is not installed: no $name build."
  fi
}

wanted() {
  case ",$builds," in *",$1,"*) return 0 ;; esac
  return 1
}

for build in "${presets[@]}"; do
  wanted "$build" || continue
  case "$build" in
    fuzz) fuzz_build "$build" ;;
    *) build_and_test "$build" ;;
  esac
done

if [ "${#retried[@]}" -ne 0 ]; then
  echo "Failed once, then run again:" >&2
  printf '  %s\n' "${retried[@]}" >&2
fi
if [ "${#failed[@]}" -ne 0 ]; then
  echo "Failed:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "All tests passed in every build."
