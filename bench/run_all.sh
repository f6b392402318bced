#!/usr/bin/env bash
# Builds Release with the benchmarks, runs them, the side-by-side session
# comparison and the idle measurements; everything goes to standard output
# and to OUT (default /tmp/quolex-bench).
#
# usage: bench/run_all.sh        (needs libbenchmark-dev hyperfine dialog whiptail time; xvfb x11-apps for the window)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$root/build-bench}"
out="${OUT:-/tmp/quolex-bench}"
mkdir -p "$out"

echo "== machine =="
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "nproc: $(nproc); cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== build (Release) =="
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUOLEX_BUILD_BENCH=ON -DQUOLEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quolex quolex_bench -j "$(nproc)" >/dev/null

echo "== benchmarks (median of 5) =="
"$build/bench/quolex_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.5 --benchmark_out="$out/benchmarks.json" --benchmark_out_format=json 2>/dev/null |
  grep -E '_median' | sed 's/_median//'

echo "== whole session against dialog and whiptail =="
OUT="$out/compare" "$root/bench/compare.sh" "$build/src/quolex"

echo "== idle =="
drive="$out/compare/drive"
python3 "$root/bench/idle.py" terminal "$build/src/quolex" "$drive" 10 || true
if command -v Xvfb >/dev/null && command -v xwd >/dev/null; then
  display=":$((90 + RANDOM % 9))"
  Xvfb "$display" -screen 0 2048x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 2
  DISPLAY="$display" python3 "$root/bench/idle.py" window "$build/src/quolex" "$drive" 10 || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
else
  echo "window: not measured (apt-get install xvfb x11-apps)"
fi
