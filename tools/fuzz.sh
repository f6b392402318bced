#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, replays their seed corpora and
# kept regression inputs (CTest), then runs each target for a short while.
# Usage: tools/fuzz.sh [BUILD_FOLDER] [SECONDS_PER_TARGET] [SOURCE_FOLDER]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${1:-}"
seconds="${2:-20}"
source_dir="${3:-$root}"
jobs="$(nproc)"

# The settings of the fuzz build in CMakePresets.json (clang, libFuzzer).
settings=()
mapfile -t settings < <(python3 "$root/tools/preset_args.py" args fuzz "$source_dir")
folder="${folder:-${settings[0]}}"
if ! cmake -S "$source_dir" -B "$folder" "${settings[@]:1}" >/dev/null; then
  echo "The fuzz build could not be configured." >&2
  exit 1
fi
if ! cmake --build "$folder" -j "$jobs"; then
  echo "The fuzz build did not compile." >&2
  exit 1
fi
if ! ctest --test-dir "$folder" --output-on-failure -j "$jobs"; then
  echo "A fuzz replay failed." >&2
  exit 1
fi

dictionary() {
  case "$1" in
    config_reader | config_check) echo "$source_dir/fuzz/dict/config.dict" ;;
    batch_expansion | command_interpreter) echo "$source_dir/fuzz/dict/batch.dict" ;;
    key_script) echo "$source_dir/fuzz/dict/key_script.dict" ;;
    terminal_input_decoder) echo "$source_dir/fuzz/dict/terminal_keys.dict" ;;
    console_input_filter) echo "$source_dir/fuzz/dict/console_output.dict" ;;
    calendar_reader) echo "$source_dir/fuzz/dict/calendar.dict" ;;
  esac
}

# Per-input limits: a run of the command interpreter is bounded by its line
# limit, and the calendar reader's expansion by its window and step caps, so
# a slow or large one is a finding.
budget() {
  case "$1" in
    command_interpreter) echo "-timeout=5 -rss_limit_mb=512 -malloc_limit_mb=64" ;;
    # libical's caches and ASan's quarantine grow the process over a long
    # run; each input is held to its own 64 MB.
    calendar_reader) echo "-timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=64" ;;
    *) echo "-timeout=10 -rss_limit_mb=2048" ;;
  esac
}

status=0
for binary in "$folder"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  target="$(basename "$binary")"
  target="${target#fuzz_}"
  work="$folder/short-runs/$target"
  mkdir -p "$work/corpus" "$work/findings"
  read -r -a limits <<<"$(budget "$target")"
  options=(-max_total_time="$seconds" "${limits[@]}" -artifact_prefix="$work/findings/")
  dict="$(dictionary "$target")"
  [ -n "$dict" ] && options+=(-dict="$dict")
  echo "-- $target: ${seconds}s"
  if ! "$binary" "${options[@]}" "$work/corpus" "$source_dir/fuzz/corpus/$target" >"$work/log" 2>&1; then
    echo "FINDING in $target (see $work/log; the input is in $work/findings)" >&2
    tail -40 "$work/log" >&2
    status=1
  fi
done
exit "$status"
