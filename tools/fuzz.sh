#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, replays their seed corpora and
# kept regression inputs (CTest), then runs each target for a short while.
# Usage: tools/fuzz.sh [BUILD_FOLDER] [SECONDS_PER_TARGET]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${1:-$root/build/fuzz}"
seconds="${2:-20}"
jobs="$(nproc)"

CC=clang CXX=clang++ cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUOLEX_FUZZ=ON -DQUOLEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$folder" -j "$jobs"
ctest --test-dir "$folder" --output-on-failure -j "$jobs"

dictionary() {
  case "$1" in
    config_reader) echo "$root/fuzz/dict/config.dict" ;;
    batch_expansion) echo "$root/fuzz/dict/batch.dict" ;;
    key_script) echo "$root/fuzz/dict/key_script.dict" ;;
    terminal_key_decoder) echo "$root/fuzz/dict/terminal_keys.dict" ;;
  esac
}

status=0
for binary in "$folder"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  target="$(basename "$binary")"
  target="${target#fuzz_}"
  work="$folder/short-runs/$target"
  mkdir -p "$work/corpus" "$work/findings"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/findings/")
  dict="$(dictionary "$target")"
  [ -n "$dict" ] && options+=(-dict="$dict")
  echo "-- $target: ${seconds}s"
  if ! "$binary" "${options[@]}" "$work/corpus" "$root/fuzz/corpus/$target" >"$work/log" 2>&1; then
    echo "FINDING in $target (see $work/log; the input is in $work/findings)" >&2
    tail -40 "$work/log" >&2
    status=1
  fi
done
exit "$status"
